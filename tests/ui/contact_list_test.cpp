// SPDX-License-Identifier: GPL-3.0-or-later
// The contacts list on its own, a real widget of the entry page's size and font: its lines and
// columns, one line selected by mouse or keyboard, sideways scrolling, a new line repainted only
// when it shows, and the list as a screen reader reads it. Runs on the offscreen platform.
#include "ui/contact_list.h"

#include <QAccessible>
#include <QApplication>
#include <QPaintEvent>
#include <QScrollBar>
#include <QTest>
#include <memory>

using namespace tessarin;

namespace {

// Collects what the list's viewport repaints.
class PaintWatcher : public QObject {
public:
    QRegion painted;
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++paints;
            painted += static_cast<QPaintEvent*>(event)->region();
        }
        return false;
    }
};

QString Line(int number) {
    return QStringLiteral("12:%1   S%2     59%3   0042   JN94US ")
        .arg(number % 60, 2, 10, QChar(u'0'))
        .arg(number)
        .arg(number, 3, 10, QChar(u'0'));
}

} // namespace

class ContactListTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ContactList> list_;
    PaintWatcher watcher_;

    void fill(int lines) {
        for (int i = 0; i < lines; ++i)
            list_->addLine(Line(list_->count()));
        // The scroll bar comes and goes from the event loop.
        QCoreApplication::processEvents();
    }
    int linesInView() const { return list_->linesPerColumn() * list_->columnCount(); }
    QPoint centreOf(int line) const { return list_->lineRect(line).center(); }

private Q_SLOTS:
    void init() {
        list_ = std::make_unique<ContactList>();
        list_->setGeometry(16, 296, 913, 289);
        QFont bold = list_->font();
        bold.setBold(true);
        list_->setFont(bold);
        list_->setColumnCount(3);
        list_->show();
        QVERIFY(QTest::qWaitForWindowActive(list_.get()));
        list_->viewport()->installEventFilter(&watcher_);
    }

    void cleanup() { list_.reset(); }

    void oneLineSelectedByMouseAndKeyboard() {
        fill(200);
        const int rows = list_->linesPerColumn();
        QCOMPARE(list_->currentLine(), -1);

        QTest::mouseClick(list_->viewport(), Qt::LeftButton, {}, centreOf(5));
        QCOMPARE(list_->currentLine(), 5);
        QTest::mouseClick(list_->viewport(), Qt::LeftButton, {}, centreOf(2 * rows + 3));
        QCOMPARE(list_->currentLine(), 2 * rows + 3);
        // Below the last line of a column nothing is hit; the selection stays.
        QTest::mouseClick(list_->viewport(), Qt::LeftButton, {},
                          QPoint(10, rows * list_->lineHeight() + 1));
        QCOMPARE(list_->currentLine(), 2 * rows + 3);

        QCOMPARE(QApplication::focusWidget(), list_.get());
        QTest::keyClick(list_.get(), Qt::Key_Down);
        QCOMPARE(list_->currentLine(), 2 * rows + 4);
        QTest::keyClick(list_.get(), Qt::Key_Left);
        QCOMPARE(list_->currentLine(), rows + 4);
        QTest::keyClick(list_.get(), Qt::Key_Up);
        QCOMPARE(list_->currentLine(), rows + 3);
        QCOMPARE(list_->firstVisibleColumn(), 0);

        // Moving out of view scrolls the selected line into it, by whole columns.
        QTest::keyClick(list_.get(), Qt::Key_Right);
        QTest::keyClick(list_.get(), Qt::Key_Right);
        QCOMPARE(list_->currentLine(), 3 * rows + 3);
        QCOMPARE(list_->firstVisibleColumn(), 1);
        QTest::keyClick(list_.get(), Qt::Key_End);
        QCOMPARE(list_->currentLine(), 199);
        QVERIFY(list_->viewport()->rect().contains(list_->lineRect(199)));
        QTest::keyClick(list_.get(), Qt::Key_Home);
        QCOMPARE(list_->currentLine(), 0);
        QCOMPARE(list_->firstVisibleColumn(), 0);
        QTest::keyClick(list_.get(), Qt::Key_Up);
        QCOMPARE(list_->currentLine(), 0);
    }

    // Adding a line repaints the line's place when it shows and nothing when it does not; the
    // view never moves towards it.
    void newLineRepaintedOnlyWhereItShows() {
        fill(3);
        watcher_.painted = QRegion();
        watcher_.paints = 0;
        list_->addLine(Line(3));
        QTRY_COMPARE(watcher_.paints, 1);
        QCOMPARE(watcher_.painted, QRegion(list_->lineRect(3)));

        fill(linesInView() * 2);
        QCOMPARE(list_->firstVisibleColumn(), 0);
        QTRY_VERIFY(watcher_.paints > 1); // the scroll bar came and the columns got shorter
        watcher_.paints = 0;
        for (int i = 0; i < 50; ++i) {
            list_->addLine(Line(list_->count()));
            QCoreApplication::processEvents();
        }
        QTest::qWait(20);
        QCOMPARE(watcher_.paints, 0);
        QCOMPARE(list_->firstVisibleColumn(), 0);
    }

    void wheelScrollsSideways() {
        fill(linesInView() * 3);
        QTRY_VERIFY(list_->horizontalScrollBar()->isVisible());
        const QPoint at = centreOf(0);
        QWheelEvent down(at, list_->viewport()->mapToGlobal(at), {}, QPoint(0, -240), Qt::NoButton,
                         Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(list_->viewport(), &down);
        QCOMPARE(list_->firstVisibleColumn(), 2);
        QCOMPARE(list_->lineAt(centreOf(2 * list_->linesPerColumn())), 2 * list_->linesPerColumn());
    }

    // One item per line, made only when asked for and the same each time it is asked for.
    void screenReadersSeeAListOfTheLines() {
        fill(200);
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(list_.get());
        QVERIFY(list);
        QCOMPARE(list->role(), QAccessible::List);
        QCOMPARE(list->childCount(), 200);
        QAccessibleTableInterface* table = list->tableInterface();
        QVERIFY(table);
        QCOMPARE(table->rowCount(), 200);
        QCOMPARE(table->columnCount(), 1);
        for (const int index : {0, 1, 57, 199}) {
            QAccessibleInterface* item = list->child(index);
            QVERIFY(item);
            QCOMPARE(item->role(), QAccessible::ListItem);
            QCOMPARE(item->text(QAccessible::Name), Line(index));
            QCOMPARE(item->parent(), list);
            QCOMPARE(list->indexOfChild(item), index);
            QCOMPARE(list->child(index), item);
            QCOMPARE(table->cellAt(index, 0), item);
        }
        QCOMPARE(list->child(200), nullptr);
        QCOMPARE(list->child(-1), nullptr);

        // Where a line is drawn, a screen reader finds it; one out of view says so.
        const int rows = list_->linesPerColumn();
        QAccessibleInterface* shown = list->child(rows + 2);
        QCOMPARE(list->childAt(shown->rect().center().x(), shown->rect().center().y()), shown);
        QVERIFY(!shown->state().offscreen);
        QVERIFY(list->child(199)->state().offscreen);

        // A line chosen by the screen reader is the list's selected line.
        QVERIFY(table->selectRow(rows + 2));
        QCOMPARE(list_->currentLine(), rows + 2);
        QVERIFY(shown->state().selected);
        QCOMPARE(table->selectedRows(), QList<int>{rows + 2});

        list_->clear();
        QCOMPARE(list->childCount(), 0);
        QVERIFY(!shown->isValid());
    }

    // The three columns fit the visible width, and each holds as many lines as the visible
    // height takes: no sideways scroll bar until the three columns are full.
    void columnsFitTheirArea() {
        const int lineHeight = list_->fontMetrics().height();
        const int linesThatFit = list_->contentsRect().height() / lineHeight;
        fill(3 * linesThatFit);
        QVERIFY(!list_->horizontalScrollBar()->isVisible());
        QCOMPARE(list_->linesPerColumn(), linesThatFit);
        for (int i = 0; i < list_->count(); ++i)
            QVERIFY(list_->viewport()->rect().contains(list_->lineRect(i)));
        QCOMPARE(list_->lineRect(linesThatFit).topLeft(), QPoint(list_->columnWidth(), 0));

        // One line more: the scroll bar comes, and each column holds what the height above it
        // takes.
        list_->addLine(QStringLiteral("12:00   ONE MORE"));
        QTRY_VERIFY(list_->horizontalScrollBar()->isVisible());
        QCOMPARE(list_->linesPerColumn(), list_->viewport()->height() / lineHeight);
        QVERIFY(list_->linesPerColumn() < linesThatFit);
        QCOMPARE(list_->firstVisibleColumn(), 0);
    }

    // Ten thousand lines laid out column after column, the view staying at the first.
    void showsColumnsWithoutFollowingNewLines() {
        constexpr int kLines = 10000;
        fill(kLines);
        QCOMPARE(list_->count(), kLines);
        QCOMPARE(list_->line(kLines - 1), Line(kLines - 1));
        QTRY_VERIFY(list_->horizontalScrollBar()->isVisible());

        const int rows = list_->linesPerColumn();
        const int width = list_->columnWidth();
        const int lineHeight = list_->lineHeight();
        QCOMPARE(list_->lineRect(0).topLeft(), QPoint(0, 0));
        QCOMPARE(list_->lineRect(rows - 1).topLeft(), QPoint(0, (rows - 1) * lineHeight));
        QCOMPARE(list_->lineRect(rows).topLeft(), QPoint(width, 0));
        QCOMPARE(list_->lineRect(2 * rows + 1).topLeft(), QPoint(2 * width, lineHeight));
        // Nothing scrolled towards the newest line: it lies far beyond the right edge.
        QCOMPARE(list_->horizontalScrollBar()->value(), 0);
        QVERIFY(list_->horizontalScrollBar()->maximum() > 0);
        QVERIFY(!list_->viewport()->rect().intersects(list_->lineRect(kLines - 1)));
    }

    void lineShowsEachTabAsOneSpace() {
        const Contact contact{"05/03/2019", "14\t07", "144.300", "E71W", "5\t9",
                              "001",        "012",    "JN\t94",  "notes"};
        QCOMPARE(ContactListLine(contact),
                 QStringLiteral("14 07   E71W     5 9001   012   JN 94 "));
    }

    void clearEmptiesAndScrollsBack() {
        fill(linesInView() * 2);
        QTest::mouseClick(list_->viewport(), Qt::LeftButton, {}, centreOf(1));
        list_->horizontalScrollBar()->setValue(2);
        list_->clear();
        QCOMPARE(list_->count(), 0);
        QCOMPARE(list_->currentLine(), -1);
        QCOMPARE(list_->firstVisibleColumn(), 0);
        QTRY_VERIFY(!list_->horizontalScrollBar()->isVisible());
        QCOMPARE(list_->lineAt(QPoint(10, 5)), -1);
    }
};

QTEST_MAIN(ContactListTest)

#include "contact_list_test.moc"
