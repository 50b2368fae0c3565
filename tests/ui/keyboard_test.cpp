// SPDX-License-Identifier: GPL-3.0-or-later
// The pages driven from the keyboard alone, as a contest operator drives them for hours: Return
// in the entry row, Return on a focused button, the shortcuts, the cursor after a refused
// duplicate, and a whole contest logged by key strokes, compared with the same one by mouse.
#include "support/page_test_fixture.h"
#include "support/program_pages.h"

#include <QKeyEvent>
#include <memory>

using namespace tessarin;
using namespace tessarin::testing;

namespace {

const QString kDuplicate = QStringLiteral("DUPLICATE CONTACT");
const QString kSaved = QStringLiteral("log is saved in conlog.txt");
const QString kLeaveQuestion = QStringLiteral("ARE YOU SURE, You will lose your contacts !!");

QWidget* focused() {
    return QApplication::focusWidget();
}

void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(focused(), key, modifiers);
}

void type(const QString& text) {
    typeText(focused(), text);
}

// Stamps every contact a minute after the one before, whichever way it is entered.
Clock minuteByMinute() {
    return [minute = 0]() mutable { return ClockReading{"15/12/2026", 14, minute++, ":"}; };
}

// Runs the action; once its modal dialog is up, Tabs to the button with this caption and
// presses the key on it. True when that closed the dialog.
bool answerOnButton(const QString& caption, Qt::Key key, Qt::KeyboardModifiers modifiers,
                    const std::function<void()>& action) {
    bool answered = false;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog || !dialog->isVisible())
            return;
        poll.stop();
        for (int tabs = 0; tabs < 4; ++tabs) {
            const auto* button = qobject_cast<QAbstractButton*>(dialog->focusWidget());
            if (button && withoutMnemonic(button->text()) == caption)
                break;
            QTest::keyClick(dialog->focusWidget(), Qt::Key_Tab);
        }
        QTest::keyClick(dialog->focusWidget(), key, modifiers);
        answered = !dialog->isVisible();
        if (!answered)
            dialog->close();
    });
    poll.start();
    action();
    return answered;
}

} // namespace

class KeyboardTest : public PageTest {
    Q_OBJECT

private:
    void freshPages() {
        pages_.reset();
        removeLogFile();
        pages_ = std::make_unique<ProgramPages>();
        pages_->entry.setClock(minuteByMinute());
        QVERIFY(QTest::qWaitForWindowActive(&pages_->setup));
    }

    void focus(QWidget* widget) {
        widget->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(focused(), widget);
    }

    // One Return that logs the row: no dialog, one more contact.
    void returnLogs() {
        const std::size_t before = pages_->session.log().contacts().size();
        const SeenDialog seen =
            answerDialog(pressKey(Qt::Key_Escape), [] { press(Qt::Key_Return); });
        QVERIFY2(!seen.appeared, qPrintable("unexpected dialog: " + seen.text));
        QCOMPARE(pages_->session.log().contacts().size(), before + 1);
    }

    void keyboardContest();
    void mouseContest();

private Q_SLOTS:
    void init() { freshPages(); }

    void returnInTheEntryRowEntersTheContact_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("enters");

        const int enter = Qt::Key_Enter; // keypad Enter, sent with the keypad modifier
        for (const char* field :
             {"Edit17", "Edit18", "Edit3", "Edit4", "Edit5", "Edit6", "Edit7", "Edit8"}) {
            QTest::addRow("Return in %s", field) << field << int(Qt::Key_Return) << true;
        }
        QTest::newRow("keypad Enter in STATION") << "Edit4" << enter << true;
        QTest::newRow("keypad Enter in NOTES") << "Edit8" << enter << true;
        for (const char* field : {"Edit1", "Edit9", "Edit12", "Edit2", "Edit16"})
            QTest::addRow("Return in %s", field) << field << int(Qt::Key_Return) << false;
        QTest::newRow("keypad Enter in SER NO") << "Edit1" << enter << false;
    }
    void returnInTheEntryRowEntersTheContact() {
        QFETCH(QString, field);
        QFETCH(int, key);
        QFETCH(bool, enters);
        QVERIFY(pages_->begin());
        // Retrospective entry, so that DATE and TIME are there to press Return in.
        pages_->click(pages_->entry, "RadioButton2");
        pages_->typeInto(pages_->edit("Edit4"), QStringLiteral("YT0B"));
        pages_->typeInto(pages_->edit("Edit18"), QStringLiteral("1403"));
        QLineEdit* target = pages_->edit(qPrintable(field));
        focus(target);

        const Qt::KeyboardModifiers modifiers =
            key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
        const SeenDialog seen = answerDialog(
            pressKey(Qt::Key_Escape), [&] { QTest::keyClick(target, Qt::Key(key), modifiers); });
        QVERIFY(!seen.appeared);
        QCOMPARE(pages_->session.log().contacts().size(), std::size_t(enters ? 1 : 0));
        QCOMPARE(pages_->text("Edit12"), enters ? QStringLiteral("YT0B") : QString());
        QCOMPARE(pages_->text("Edit10"), enters ? QStringLiteral("1403\t") : QString());
    }

    void heldReturnEntersOneContact() {
        QVERIFY(pages_->begin());
        pages_->typeInto(pages_->edit("Edit4"), QStringLiteral("YT0B"));
        QLineEdit* station = pages_->edit("Edit4");
        const SeenDialog seen = answerDialog(pressKey(Qt::Key_Escape), [station] {
            QTest::keyPress(station, Qt::Key_Return);
            // The keyboard repeats a held key until it is released.
            for (int repeat = 0; repeat < 2; ++repeat) {
                QKeyEvent again(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier,
                                QStringLiteral("\r"), true);
                QApplication::sendEvent(station, &again);
            }
            QTest::keyRelease(station, Qt::Key_Return);
        });
        QVERIFY2(!seen.appeared, qPrintable(seen.text));
        QCOMPARE(pages_->session.log().contacts().size(), std::size_t{1});
    }

    void returnOnAFocusedButtonPressesIt_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("station");
        QTest::addColumn<QString>("dialogText"); // empty: no dialog
        QTest::addColumn<int>("contacts");

        const int keypadEnter = Qt::Key_Enter;
        QTest::newRow("Return on ENTER CONTACT")
            << "Button2" << int(Qt::Key_Return) << "YU4ZZ" << QString() << 2;
        QTest::newRow("keypad Enter on ENTER CONTACT")
            << "Button2" << keypadEnter << "YU4ZZ" << QString() << 2;
        QTest::newRow("Space on ENTER CONTACT, as before")
            << "Button2" << int(Qt::Key_Space) << "YU4ZZ" << QString() << 2;
        QTest::newRow("Return on DUP TEST")
            << "Button3" << int(Qt::Key_Return) << "YT0B" << kDuplicate << 1;
        QTest::newRow("keypad Enter on FINISHED")
            << "Button4" << keypadEnter << "YU4ZZ" << kSaved << 1;
        QTest::newRow("Return on EXIT")
            << "Button1" << int(Qt::Key_Return) << "YU4ZZ" << kLeaveQuestion << 1;
    }
    void returnOnAFocusedButtonPressesIt() {
        QFETCH(QString, button);
        QFETCH(int, key);
        QFETCH(QString, station);
        QFETCH(QString, dialogText);
        QFETCH(int, contacts);
        QVERIFY(pages_->begin());
        ENTER(*pages_, {"144300", "YT0B", {}, "001", "KN04GL", {}, {}, {}});
        pages_->typeInto(pages_->edit("Edit4"), station);
        QAbstractButton* pressed = pages_->button(pages_->entry, qPrintable(button));
        focus(pressed);

        const Qt::KeyboardModifiers modifiers =
            key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
        // Esc answers the leave question with No.
        const SeenDialog seen = answerDialog(
            pressKey(Qt::Key_Escape), [&] { QTest::keyClick(pressed, Qt::Key(key), modifiers); });
        QCOMPARE(seen.appeared ? seen.text : QString(), dialogText);
        QCOMPARE(pages_->session.log().contacts().size(), std::size_t(contacts));
        QVERIFY(pages_->entry.isVisible());
        // The page still has no default button, so no button is drawn as one.
        for (QWidget* page :
             {static_cast<QWidget*>(&pages_->setup), static_cast<QWidget*>(&pages_->entry)}) {
            for (const QPushButton* any : page->findChildren<QPushButton*>()) {
                QVERIFY2(!any->isDefault(), qPrintable(any->objectName()));
                QVERIFY2(!any->autoDefault(), qPrintable(any->objectName()));
            }
        }
    }

    void returnOnBeginBegins() {
        focus(pages_->button(pages_->setup, "Button4"));
        press(Qt::Key_Return);
        QVERIFY(QTest::qWaitForWindowActive(&pages_->entry));
        QVERIFY(!pages_->setup.isVisible());
    }

    void returnOnSetupExitEndsTheProgram() {
        focus(pages_->button(pages_->setup, "Button3"));
        QTimer::singleShot(0, &pages_->setup, [] { press(Qt::Key_Return); });
        QTimer stillRunning;
        stillRunning.setSingleShot(true);
        connect(&stillRunning, &QTimer::timeout, [] { QCoreApplication::exit(1); });
        stillRunning.start(kDialogWaitMs);
        QCOMPARE(QApplication::exec(), 0);
    }

    void leaveQuestionAnswersTheFocusedButton_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("leaves");
        QTest::newRow("Return on No") << "No" << int(Qt::Key_Return) << false;
        QTest::newRow("keypad Enter on No") << "No" << int(Qt::Key_Enter) << false;
        QTest::newRow("Return on Yes") << "Yes" << int(Qt::Key_Return) << true;
    }
    void leaveQuestionAnswersTheFocusedButton() {
        QFETCH(QString, button);
        QFETCH(int, key);
        QFETCH(bool, leaves);
        QVERIFY(pages_->begin());
        ENTER(*pages_, {"144300", "YT0B", {}, "001", "KN04GL", {}, {}, {}});
        const Qt::KeyboardModifiers modifiers =
            key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
        QVERIFY(answerOnButton(button, Qt::Key(key), modifiers,
                               [this] { pages_->click(pages_->entry, "Button1"); }));
        QCOMPARE(pages_->entry.isVisible(), !leaves);
        QCOMPARE(pages_->setup.isVisible(), leaves);
    }

    void refusedDuplicateLeavesTheCallSelectedInStation_data() {
        QTest::addColumn<QString>("way");
        QTest::addColumn<bool>("retrospective");
        QTest::newRow("click on ENTER CONTACT") << "click" << false;
        QTest::newRow("Space on ENTER CONTACT") << "space" << false;
        QTest::newRow("Return in STATION") << "Edit4" << false;
        QTest::newRow("Return in NOTES") << "Edit8" << false;
        QTest::newRow("Return in TIME, retrospective entry") << "Edit18" << true;
    }
    void refusedDuplicateLeavesTheCallSelectedInStation() {
        QFETCH(QString, way);
        QFETCH(bool, retrospective);
        QVERIFY(pages_->begin());
        if (retrospective)
            pages_->click(pages_->entry, "RadioButton2");
        ENTER(*pages_, {"144300", "YT0B", {}, "001", "KN04GL", {}, "151226", "1403"});
        pages_->type({"144300", "YT0B", {}, "012", "KN05AA", "again", {}, "1404"});

        ANSWER_DIALOG(seen, pressKey(Qt::Key_Return), [&] {
            QAbstractButton* enterContact = pages_->button(pages_->entry, "Button2");
            if (way == "click") {
                pages_->click(pages_->entry, "Button2");
            } else if (way == "space") {
                focus(enterContact);
                press(Qt::Key_Space);
            } else {
                focus(pages_->edit(qPrintable(way)));
                press(Qt::Key_Return);
            }
        });
        QCOMPARE(seen.text, kDuplicate);
        QTRY_COMPARE(focused(), pages_->edit("Edit4"));
        QCOMPARE(pages_->edit("Edit4")->selectedText(), QStringLiteral("YT0B"));

        // The corrected call types over the refused one, and Return logs the row as it stands.
        type(QStringLiteral("YT0C"));
        QCOMPARE(pages_->text("Edit4"), QStringLiteral("YT0C"));
        returnLogs();
        QCOMPARE(pages_->text("Edit12"), QStringLiteral("YT0C"));
        QCOMPARE(pages_->text("Edit16"), QStringLiteral("again"));
        QCOMPARE(pages_->text("Edit2"), QStringLiteral("002"));
    }

    void shortcutsWorkFromAnyField_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("dialogText");
        QTest::addColumn<int>("answer");
        for (const char* field : {"Edit17", "Edit3", "Edit4", "Edit8", "Edit1", "Edit12"}) {
            QTest::addRow("Ctrl+D in %s", field)
                << field << int(Qt::Key_D) << kDuplicate << int(Qt::Key_Return);
            QTest::addRow("Ctrl+S in %s", field)
                << field << int(Qt::Key_S) << kSaved << int(Qt::Key_Return);
            // On X11 a line edit takes Ctrl+E for the end of the line unless the page keeps it.
            QTest::addRow("Ctrl+E in %s", field)
                << field << int(Qt::Key_E) << QStringLiteral("Export the log")
                << int(Qt::Key_Escape);
        }
    }
    void shortcutsWorkFromAnyField() {
        QFETCH(QString, field);
        QFETCH(int, key);
        QFETCH(QString, dialogText);
        QFETCH(int, answer);
        QVERIFY(pages_->begin());
        pages_->click(pages_->entry, "RadioButton2");
        ENTER(*pages_, {"144300", "YT0B", {}, "001", "KN04GL", {}, "151226", "1403"});
        pages_->typeInto(pages_->edit("Edit4"), QStringLiteral("YT0B"));
        QLineEdit* target = pages_->edit(qPrintable(field));
        focus(target);

        ANSWER_DIALOG(seen, pressKey(Qt::Key(answer)),
                      [key] { press(Qt::Key(key), Qt::ControlModifier); });
        QCOMPARE(key == Qt::Key_E ? seen.caption : seen.text, dialogText);
        // Neither the test nor the save moves the cursor or changes what was typed.
        QTRY_COMPARE(focused(), target);
        QCOMPARE(pages_->text("Edit4"), QStringLiteral("YT0B"));
        QCOMPARE(pages_->session.log().contacts().size(), std::size_t{1});
        QCOMPARE(pages_->session.isSaved(), key == Qt::Key_S);
    }

    // The turn key from any field, even one that holds no text: the distance-and-bearing line
    // answers (here that there is no rotator), the cursor and the text stay, no dialog opens.
    void turnKeyWorksFromAnyField_data() {
        QTest::addColumn<QString>("field");
        for (const char* field : {"Edit17", "Edit3", "Edit4", "Edit7", "Edit8", "Edit1", "Edit12"})
            QTest::addRow("Ctrl+R in %s", field) << field;
    }
    void turnKeyWorksFromAnyField() {
        QFETCH(QString, field);
        QVERIFY(pages_->begin());
        pages_->click(pages_->entry, "RadioButton2");
        ENTER(*pages_, {"144300", "YT0B", {}, "001", "KN04GL", {}, "151226", "1403"});
        pages_->typeInto(pages_->edit("Edit4"), QStringLiteral("YU4ZZ"));
        QLineEdit* target = pages_->edit(qPrintable(field));
        focus(target);
        press(Qt::Key_R, Qt::ControlModifier);
        QCOMPARE(child<QLabel>(pages_->entry, "DistanceAndBearing")->text().section('\n', 1),
                 QStringLiteral("no rotator: start Tessarin with --rot-model"));
        QCOMPARE(focused(), target);
        QCOMPARE(pages_->text("Edit4"), QStringLiteral("YU4ZZ"));
        QVERIFY(!QApplication::activeModalWidget());
    }

    void shortcutsAreShownInTooltipsAndCaptionsStay() {
        QAbstractButton* dupTest = pages_->button(pages_->entry, "Button3");
        QAbstractButton* finished = pages_->button(pages_->entry, "Button4");
        QCOMPARE(dupTest->toolTip(), QStringLiteral("Ctrl+D"));
        QCOMPARE(finished->toolTip(), QStringLiteral("Ctrl+S"));
        QCOMPARE(pages_->button(pages_->entry, "Button5")->toolTip(), QStringLiteral("Ctrl+E"));
        QCOMPARE(dupTest->text(), QStringLiteral("DUP TEST"));
        QCOMPARE(finished->text(), QStringLiteral("FINISHED (Save File)"));
    }

    // The same contest, once by key strokes only and once by mouse, gives the same file.
    void wholeContestByKeyboardGivesWhatTheMouseGives() {
        keyboardContest();
        if (QTest::currentTestFailed())
            return;
        const QByteArray byKeyboard = pages_->logFile();

        freshPages();
        mouseContest();
        if (QTest::currentTestFailed())
            return;
        const QByteArray byMouse = pages_->logFile();

        const QByteArray expected =
            "VHF CONTEST\r\nE71W\r\nSINGLE OP\r\nZarko\r\n\r\n\r\n"
            "15-12-2026\r\nJN93GT\r\n\r\n"
            "15/12/2026\t14:00\t144.300\tYT0B    59001\t001\tKN04GL\t\r\n"
            "15/12/2026\t14:01\t144.300\tYU4ZZ   57002\t004\tJN94US\t\r\n"
            "15/12/2026\t14:03\t144.300\tYT0C    59003\t012\tKN05AA\t\r\n"
            "15/12/2026\t14:04\t144.300\t9A1N    59004\t007\tJN85LI\ttnx\r\n"
            "\r\n";
        QCOMPARE(byMouse, expected);
        QCOMPARE(byKeyboard, byMouse);
    }
};

const QStringList kHeader = {"VHF CONTEST", "E71W",  "SINGLE OP", "Zarko", "", "",
                             "15-12-2026",  "JN93GT"};

void KeyboardTest::keyboardContest() {
    // The header, field after field, then Tab reaches BEGIN.
    for (const QString& value : kHeader) {
        type(value);
        press(Qt::Key_Tab);
    }
    QCOMPARE(focused(), pages_->button(pages_->setup, "Button4"));
    press(Qt::Key_Return);
    QVERIFY(QTest::qWaitForWindowActive(&pages_->entry));
    QTRY_COMPARE(focused(), pages_->edit("Edit3"));

    // The frequency stays; each contact starts in STATION; RPT keeps 59 unless typed over.
    type(QStringLiteral("144.300"));
    press(Qt::Key_Tab);
    type(QStringLiteral("YT0B"));
    press(Qt::Key_Tab);
    press(Qt::Key_Tab);
    type(QStringLiteral("001"));
    press(Qt::Key_Tab);
    type(QStringLiteral("KN04GL"));
    returnLogs();

    QCOMPARE(focused(), pages_->edit("Edit4"));
    type(QStringLiteral("YU4ZZ"));
    press(Qt::Key_Tab);
    type(QStringLiteral("57"));
    press(Qt::Key_Tab);
    type(QStringLiteral("004"));
    press(Qt::Key_Tab);
    type(QStringLiteral("JN94US"));
    returnLogs();

    // A station worked before is refused; the corrected call is typed straight over it.
    type(QStringLiteral("YT0B"));
    press(Qt::Key_Tab);
    press(Qt::Key_Tab);
    type(QStringLiteral("012"));
    press(Qt::Key_Tab);
    type(QStringLiteral("KN05AA"));
    ANSWER_DIALOG(refused, pressKey(Qt::Key_Return), [] { press(Qt::Key_Return); });
    QCOMPARE(refused.text, kDuplicate);
    QTRY_COMPARE(focused(), pages_->edit("Edit4"));
    type(QStringLiteral("YT0C"));
    returnLogs();

    // DUP TEST before logging: the call was worked, so another one is typed instead.
    type(QStringLiteral("YU4ZZ"));
    ANSWER_DIALOG(tested, pressKey(Qt::Key_Escape), [] { press(Qt::Key_D, Qt::ControlModifier); });
    QCOMPARE(tested.text, kDuplicate);
    QTRY_COMPARE(focused(), pages_->edit("Edit4"));
    press(Qt::Key_A, Qt::ControlModifier);
    type(QStringLiteral("9A1N"));
    press(Qt::Key_Tab);
    press(Qt::Key_Tab);
    type(QStringLiteral("007"));
    press(Qt::Key_Tab);
    type(QStringLiteral("JN85LI"));
    press(Qt::Key_Tab);
    type(QStringLiteral("tnx"));
    returnLogs();

    ANSWER_DIALOG(saved, pressKey(Qt::Key_Return), [] { press(Qt::Key_S, Qt::ControlModifier); });
    QCOMPARE(saved.text, kSaved);
}

void KeyboardTest::mouseContest() {
    QVERIFY(pages_->begin(kHeader));
    ENTER(*pages_, {"144.300", "YT0B", {}, "001", "KN04GL", "", {}, {}});
    ENTER(*pages_, {"144.300", "YU4ZZ", "57", "004", "JN94US", "", {}, {}});

    pages_->type({"144.300", "YT0B", {}, "012", "KN05AA", "", {}, {}});
    ANSWER_DIALOG(refused, clickButton("OK"), [this] { pages_->click(pages_->entry, "Button2"); });
    QCOMPARE(refused.text, kDuplicate);
    pages_->typeInto(pages_->edit("Edit4"), QStringLiteral("YT0C"));
    pages_->click(pages_->entry, "Button2");

    pages_->typeInto(pages_->edit("Edit4"), QStringLiteral("YU4ZZ"));
    ANSWER_DIALOG(tested, clickButton("OK"), [this] { pages_->click(pages_->entry, "Button3"); });
    QCOMPARE(tested.text, kDuplicate);
    ENTER(*pages_, {"144.300", "9A1N", {}, "007", "JN85LI", "tnx", {}, {}});

    ANSWER_DIALOG(saved, clickButton("OK"), [this] { pages_->click(pages_->entry, "Button4"); });
    QCOMPARE(saved.text, kSaved);
}

// The platform, time zone and locale come from CTest (tests/CMakeLists.txt).
QTEST_MAIN(KeyboardTest)

#include "keyboard_test.moc"
