// SPDX-License-Identifier: GPL-3.0-or-later
// The contacts list with a screen reader listening: each move of the arrows tells the screen
// reader the line reached, so that it reads that line, and the selected line has the focus again
// when the list gets it back. Runs on a real X server with the accessibility bus up, where Qt's
// bridge to screen readers is active.
#include "ui/contact_list.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <memory>
#include <vector>

using namespace tessarin;

namespace {

// What the list told screen readers: each event with the line it concerns and that line's text
// as the screen reader reads it then.
struct ToldEvent {
    QAccessible::Event type;
    int line;
    QString text;
    bool operator==(const ToldEvent&) const = default;
};
std::vector<ToldEvent> told;

void listen(QAccessibleEvent* event) {
    if (event->type() != QAccessible::Focus && event->type() != QAccessible::Selection)
        return;
    const QAccessibleInterface* concerned = event->accessibleInterface();
    told.push_back({event->type(), event->child(),
                    concerned ? concerned->text(QAccessible::Name) : QString()});
}

QString Line(int number) {
    return QStringLiteral("12:%1   S%2     59%3   0042   JN94US ")
        .arg(number % 60, 2, 10, QChar(u'0'))
        .arg(number)
        .arg(number, 3, 10, QChar(u'0'));
}

} // namespace

namespace QTest {
template <> char* toString(const std::vector<ToldEvent>& events) {
    QString text;
    for (const ToldEvent& event : events)
        text += QStringLiteral("(%1 %2 \"%3\") ").arg(event.type).arg(event.line).arg(event.text);
    return qstrdup(qPrintable(text));
}
} // namespace QTest

class ContactListScreenReaderTest : public QObject {
    Q_OBJECT

    QWidget window_;
    QLineEdit* before_ = nullptr;
    ContactList* list_ = nullptr;

    QPoint centreOf(int line) const { return list_->lineRect(line).center(); }

private Q_SLOTS:
    void initTestCase() {
        window_.resize(960, 400);
        before_ = new QLineEdit(&window_);
        before_->setGeometry(16, 8, 200, 24);
        list_ = new ContactList(&window_);
        list_->setGeometry(16, 48, 913, 289);
        list_->setColumnCount(3);
        for (int i = 0; i < 200; ++i)
            list_->addLine(Line(i));
        window_.show();
        window_.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window_));
        // The bridge turns on once it has found the accessibility bus.
        QTRY_VERIFY_WITH_TIMEOUT(QAccessible::isActive(), 10000);
        QAccessible::installUpdateHandler(listen);
    }

    void arrowsTellTheLineReached() {
        const int rows = list_->linesPerColumn();
        list_->setFocus(Qt::MouseFocusReason);
        QCoreApplication::processEvents();
        told.clear();
        QTest::mouseClick(list_->viewport(), Qt::LeftButton, {}, centreOf(5));
        QTest::keyClick(list_, Qt::Key_Down);
        QTest::keyClick(list_, Qt::Key_Right);
        QTest::keyClick(list_, Qt::Key_End);

        std::vector<ToldEvent> expected;
        for (const int line : {5, 6, rows + 6, 199}) {
            expected.push_back({QAccessible::Selection, line, Line(line)});
            expected.push_back({QAccessible::Focus, line, Line(line)});
        }
        QCOMPARE(told, expected);

        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(list_);
        QAccessibleInterface* focused = list->focusChild();
        QVERIFY(focused);
        QCOMPARE(focused->text(QAccessible::Name), Line(199));
        QVERIFY(focused->state().focused);
        QVERIFY(focused->state().selected);
        QVERIFY(!list->child(198)->state().selected);
    }

    // Tab back into the list: the screen reader is told the focus is on the selected line, after
    // the list's own focus news, so the line is what it reads.
    void focusComesBackToTheSelectedLine() {
        before_->setFocus(Qt::TabFocusReason);
        told.clear();
        QTest::keyClick(before_, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), list_);
        QTRY_VERIFY(!told.empty() && told.back().line >= 0);
        QCOMPARE(told.back(), (ToldEvent{QAccessible::Focus, 199, Line(199)}));
    }
};

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    ContactListScreenReaderTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "contact_list_screen_reader_test.moc"
