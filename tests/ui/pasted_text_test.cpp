// SPDX-License-Identifier: GPL-3.0-or-later
// Text that reaches the fields of both pages other than key by key (pasted, dropped or put there
// by the program), on the real widgets: no field ever holds a line break or another control
// character but TAB, and a text beyond the length limit is cut with a notice, never silently.
// Runs on the offscreen platform.
#include "support/page_test_fixture.h"
#include "support/program_pages.h"
#include "ui/field_text.h"

#include <QClipboard>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QToolTip>
#include <algorithm>
#include <memory>

using namespace tessarin;
using namespace tessarin::testing;

namespace {

enum class Way { CtrlV, ShiftInsert, ContextMenu, Drop, SetText };

// Brings the text into the field at its cursor as the operator (or, for SetText, the program)
// does.
void bringInto(QLineEdit* field, const QString& text, Way way) {
    QGuiApplication::clipboard()->setText(text);
    switch (way) {
    case Way::CtrlV:
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        break;
    case Way::ShiftInsert:
        QTest::keyClick(field, Qt::Key_Insert, Qt::ShiftModifier);
        break;
    case Way::ContextMenu: {
        const std::unique_ptr<QMenu> menu(field->createStandardContextMenu());
        const QList<QAction*> entries = menu->actions();
        const auto paste = std::find_if(entries.begin(), entries.end(), [](const QAction* entry) {
            return entry->text().startsWith(QStringLiteral("&Paste"));
        });
        if (paste == entries.end())
            qFatal("the context menu has no Paste");
        (*paste)->trigger();
        break;
    }
    case Way::Drop: {
        QMimeData dragged;
        dragged.setText(text);
        const QPointF at(field->rect().center()); // into an empty field
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &dragged, Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(field, &enter);
        QDropEvent drop(at, Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(field, &drop);
        break;
    }
    case Way::SetText:
        field->setText(text);
        break;
    }
}

void pasteInto(QLineEdit* field, const QString& text) {
    QTest::mouseClick(field, Qt::LeftButton);
    bringInto(field, text, Way::CtrlV);
}

// ENTER CONTACT on the row as it stands; true unless a dialog appeared.
bool enterRowAsItStands(ProgramPages& pages) {
    return !answerDialog(pressKey(Qt::Key_Return), [&pages] {
                pages.click(pages.entry, "Button2");
            }).appeared;
}

QList<QLineEdit*> everyField(ProgramPages& pages) {
    return pages.setup.findChildren<QLineEdit*>() + pages.entry.findChildren<QLineEdit*>();
}

} // namespace

Q_DECLARE_METATYPE(Way)

class PastedTextTest : public PageTest {
    Q_OBJECT

private Q_SLOTS:
    // The rule's cases are tabled in field_content_test; here the field applies it to what is
    // pasted, the cursor (counted in UTF-16 code units) included.
    void pasteKeepsOneLine_data() {
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("kept");

        QTest::newRow("CR LF becomes one space") << "line1\r\nline2"
                                                 << "line1 line2";
        QTest::newRow("letters beyond ASCII and an emoji around a dropped NUL")
            << QStringLiteral("\U0001F600 Gr\u00FC\u00DFe") + QChar(0) + QStringLiteral("73")
            << QStringLiteral("\U0001F600 Gr\u00FC\u00DFe73");
        QTest::newRow("nothing but line breaks") << "\r\n\n"
                                                 << "  ";
    }
    // Pasted with Ctrl+V between two characters already typed: the cursor ends after the
    // pasted text, as it does after a paste without line breaks.
    void pasteKeepsOneLine() {
        QFETCH(QString, pasted);
        QFETCH(QString, kept);
        QLineEdit* address = pages_->setupEdit("Edit24");
        pages_->typeInto(address, QStringLiteral("<>"));
        address->setCursorPosition(1);

        bringInto(address, pasted, Way::CtrlV);
        QCOMPARE(address->text(), u'<' + kept + u'>');
        QCOMPARE(address->cursorPosition(), 1 + kept.size());
    }

    void everyWayIntoEveryField_data() {
        QTest::addColumn<Way>("way");
        QTest::newRow("Ctrl+V") << Way::CtrlV;
        QTest::newRow("Shift+Insert") << Way::ShiftInsert;
        QTest::newRow("context menu") << Way::ContextMenu;
        QTest::newRow("dropped") << Way::Drop;
        QTest::newRow("put there by the program") << Way::SetText;
    }
    void everyWayIntoEveryField() {
        QFETCH(Way, way);
        const QString pasted = QStringLiteral("a\r\nb") + QChar(0) + QStringLiteral("c\td\n");
        const QList<QLineEdit*> fields = everyField(*pages_);
        QCOMPARE(fields.size(), 8 + 18);
        for (QLineEdit* field : fields) {
            field->clear();
            bringInto(field, pasted, way);
            QVERIFY2(field->text() == QStringLiteral("a bc\td "),
                     qPrintable(field->objectName() + ": " +
                                field->text().toUtf8().toPercentEncoding()));
        }
    }

    // A paste beyond the limit leaves the field full to the limit, the text around the cursor
    // kept, and a notice beside the field says how much was cut; the focus stays in the field
    // and no control moves.
    void longPasteIsCutWithANotice() {
        const auto limit = static_cast<qsizetype>(kFieldLengthLimit);
        const QString limitText = QLocale().toString(limit);
        for (QLineEdit* field : everyField(*pages_)) {
            QWidget* page = field->window();
            page->show();
            page->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(page));
            QToolTip::hideText();
            field->clear();
            field->setFocus();
            pages_->typeInto(field, QStringLiteral("<>"));
            field->setCursorPosition(1);
            const QRect placeBefore = field->geometry();
            bringInto(field, QString(limit + 39998, u'x'), Way::CtrlV);
            QVERIFY2(field->text().size() == limit, qPrintable(field->objectName()));
            QVERIFY(field->text().startsWith(u'<') && field->text().endsWith(u'>'));
            QCOMPARE(field->cursorPosition(), limit - 1);
            // DATE and TIME show only in retrospective entry.
            if (!field->isVisible())
                continue;
            QTRY_VERIFY2(QToolTip::isVisible(), qPrintable(field->objectName()));
            QCOMPARE(QToolTip::text(), FieldCutNotice(40000));
            QVERIFY(QToolTip::text().contains(limitText));
            QCOMPARE(QApplication::focusWidget(), field);
            QCOMPARE(field->geometry(), placeBefore);
        }
        QCOMPARE(FieldCutNotice(40000),
                 QStringLiteral("A field holds at most %1 characters: %2 characters were cut off.")
                     .arg(limitText, QLocale().toString(40000)));
    }

    // A key typed at the limit is the character cut; a paste of 1 MiB reaches the file as the
    // limit's worth of it.
    void limitHoldsToTheFile() {
        QVERIFY(pages_->begin());
        pages_->type({"144300", "G4ABC", {}, "001", "IO91", {}, {}, {}});
        const auto limit = static_cast<qsizetype>(kFieldLengthLimit);
        QLineEdit* notes = pages_->edit("Edit8");
        pasteInto(notes, QString(1 << 20, u'n'));
        QCOMPARE(notes->text().size(), limit);
        QTRY_COMPARE(QToolTip::text(), FieldCutNotice((1 << 20) - limit));
        QTest::keyClick(notes, Qt::Key_A);
        QCOMPARE(notes->text(), QString(limit, u'n'));
        QTRY_COMPARE(QToolTip::text(), FieldCutNotice(1));
        QVERIFY(enterRowAsItStands(*pages_));
        QCOMPARE(pages_->text("Edit16").size(), limit);
        ANSWER_DIALOG(saved, pressKey(Qt::Key_Return),
                      [this] { pages_->click(pages_->entry, "Button4"); });
        QVERIFY(pages_->logFile().contains("\tIO91\t" + QByteArray(limit, 'n') + "\r\n"));
    }

    // The file keeps its eight header lines and one line per contact.
    void pastedLineBreaksStayOutOfTheFile() {
        pasteInto(pages_->setupEdit("Edit20"), QStringLiteral("VHF\r\nContest"));
        pasteInto(pages_->setupEdit("Edit21"), QStringLiteral("G4ABC\n"));
        QVERIFY(pages_->begin());
        pages_->click(pages_->entry, "RadioButton2");
        pages_->type({"144300", "YT0B", {}, "0002", "KN04GL", {}, "070516", "1403"});
        pasteInto(pages_->edit("Edit8"), QStringLiteral("line1\nline2"));
        QVERIFY(enterRowAsItStands(*pages_));
        ANSWER_DIALOG(saved, pressKey(Qt::Key_Return),
                      [this] { pages_->click(pages_->entry, "Button4"); });

        QCOMPARE(pages_->logFile(),
                 QByteArray("VHF Contest\r\nG4ABC \r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n"
                            "070516\t1403\t144300\tYT0B    59001\t0002\tKN04GL\tline1 line2\r\n"
                            "\r\n"));
    }

    // The line break was invisible in the field; it no longer hides a station worked before.
    void pastedLineBreakDoesNotHideADuplicate() {
        QVERIFY(pages_->begin());
        ENTER(*pages_, {"144300", "G4ABC", {}, "001", "IO91", {}, {}, {}});
        pages_->type({"144300", {}, {}, "002", "IO91", {}, {}, {}});
        pasteInto(pages_->edit("Edit4"), QStringLiteral("G4ABC\r\n"));

        ANSWER_DIALOG(tested, pressKey(Qt::Key_Return),
                      [this] { pages_->click(pages_->entry, "Button3"); });
        QCOMPARE(tested.text, QStringLiteral("DUPLICATE CONTACT"));
        ANSWER_DIALOG(entered, pressKey(Qt::Key_Return),
                      [this] { pages_->click(pages_->entry, "Button2"); });
        QCOMPARE(entered.text, QStringLiteral("DUPLICATE CONTACT"));
        QCOMPARE(pages_->session.log().contacts().size(), std::size_t{1});
    }
};

QTEST_MAIN(PastedTextTest)

#include "pasted_text_test.moc"
