// SPDX-License-Identifier: GPL-3.0-or-later
// The entry page on its real widgets, driven as an operator drives it: typed keys, clicks on
// the buttons and answers to the dialogs (its layout and tab order: page_layout_test). Runs on
// the offscreen platform.
#include "support/page_test_fixture.h"
#include "support/program_pages.h"

using namespace tessarin;
using namespace tessarin::testing;

namespace {

Typed yt0b() {
    return {"144300", "YT0B", {}, "0002", "KN04GL", "first", "070516", "1403"};
}
Typed yu4zz() {
    return {"144300", "YU4ZZ", "57", "0007", "JN94US", {}, {}, "1407"};
}

} // namespace

class EntryPageTest : public PageTest {
    Q_OBJECT

private Q_SLOTS:
    void pageLooks() {
        QCOMPARE(pages_->edit("Edit1")->focusPolicy(), Qt::ClickFocus);
        const ContactList* contacts = pages_->list();
        QCOMPARE(contacts->columnCount(), 3);
        // The row height follows the list's font.
        QCOMPARE(contacts->lineHeight(), contacts->fontMetrics().height());
    }

    void realTimeContactIsStampedByTheClock() {
        QVERIFY(pages_->begin());
        const QDateTime before = QDateTime::currentDateTime();
        ENTER(*pages_, {"144300", "YT0B", "57", "0002", "KN04GL", "loud", {}, {}});
        const QDateTime after = QDateTime::currentDateTime();

        const QStringList dates = {
            QLocale::system().toString(before.date(), QLocale::ShortFormat) + u'\t',
            QLocale::system().toString(after.date(), QLocale::ShortFormat) + u'\t'};
        QVERIFY2(dates.contains(pages_->text("Edit9")), qPrintable(pages_->text("Edit9")));
        const QString stamped = pages_->text("Edit10");
        QVERIFY2(stamped.endsWith(u'\t'), qPrintable(stamped));
        const QTime time = QTime::fromString(stamped.chopped(1), QStringLiteral("HH:mm"));
        QVERIFY2(time.isValid(), qPrintable(stamped));
        QVERIFY(time >= QTime(before.time().hour(), before.time().minute()) ||
                before.date() != after.date());
        QVERIFY(time <= after.time());

        const QString line = pages_->list()->line(0);
        QCOMPARE(line, stamped.chopped(1) + QStringLiteral("   YT0B     57001   0002   KN04GL "));
        QCOMPARE(pages_->text("Edit11"), QStringLiteral("144300"));
        QCOMPARE(pages_->text("Edit3"), QStringLiteral("144300"));
        QCOMPARE(pages_->text("Edit12"), QStringLiteral("YT0B"));
        QCOMPARE(pages_->text("Edit13"), QStringLiteral("57"));
        QCOMPARE(pages_->text("Edit2"), QStringLiteral("001"));
        QCOMPARE(pages_->text("Edit14"), QStringLiteral("0002"));
        QCOMPARE(pages_->text("Edit15"), QStringLiteral("KN04GL"));
        QCOMPARE(pages_->text("Edit16"), QStringLiteral("loud"));
        for (const char* cleared : {"Edit4", "Edit6", "Edit7", "Edit8"})
            QVERIFY2(pages_->text(cleared).isEmpty(), cleared);
        QCOMPARE(pages_->text("Edit5"), QStringLiteral("59"));
        QCOMPARE(pages_->text("Edit1"), QStringLiteral("002"));
        QVERIFY(!child<QRadioButton>(pages_->entry, "RadioButton1")->isVisible());
        QVERIFY(!child<QRadioButton>(pages_->entry, "RadioButton2")->isVisible());
        QCOMPARE(QApplication::focusWidget(), pages_->edit("Edit4"));

        ENTER(*pages_, {"144300", "YU4ZZ", {}, "0007", "JN94US", {}, {}, {}});
        QCOMPARE(pages_->list()->count(), 2);
        QVERIFY(pages_->list()->line(1).contains(QStringLiteral("YU4ZZ    59002 ")));
        QCOMPARE(pages_->text("Edit1"), QStringLiteral("003"));
        QCOMPARE(pages_->session.log().contacts().size(), std::size_t{2});
    }
    // A FREQ on no band is told beside the row on the key that makes it so, and gone on the key
    // that mends it; an empty FREQ once the row has a call. No dialog, the cursor stays, and the
    // contact is still logged (the files leave it out, as the note says).
    void aFrequencyOnNoBandIsToldBesideTheRow() {
        QVERIFY(pages_->begin());
        QLabel* note = child<QLabel>(pages_->entry, "FrequencyNote");
        QCOMPARE(note->accessibleName(), QStringLiteral("frequency note"));
        QCOMPARE(note->text(), QString());
        QLineEdit* frequency = pages_->edit("Edit3");
        QTest::keyClick(frequency, Qt::Key_1);
        QCOMPARE(note->text(), QStringLiteral("FREQ on no band: not in the files"));
        QCOMPARE(note->toolTip(), QStringLiteral("FREQ '1' is on no amateur band, read as MHz, kHz "
                                                 "or Hz: the contact would be left out of the "
                                                 "contest files"));
        QCOMPARE(note->accessibleDescription(), note->toolTip());
        typeText(frequency, "44300");
        QCOMPARE(note->text(), QString());
        QCOMPARE(QApplication::focusWidget(), frequency);
        pages_->typeInto(frequency, "");
        QCOMPARE(note->text(), QString());
        pages_->typeInto(pages_->edit("Edit4"), "YT0B");
        QCOMPARE(note->text(), QStringLiteral("no FREQ: not in the files"));
        ENTER(*pages_, {"", "YT0B", {}, "0002", "KN04GL", {}, {}, {}});
        QCOMPARE(pages_->session.log().contacts().size(), std::size_t{1});
        QCOMPARE(note->text(), QString());
        QVERIFY(note->isVisible());
        QVERIFY(QFontMetrics(note->font()).horizontalAdvance("FREQ on no band: not in the files") <=
                note->width());
    }
    void retrospectiveContactTakesTheTypedDateAndTime() {
        QVERIFY(pages_->begin());
        pages_->click(pages_->entry, "RadioButton2");
        QVERIFY(pages_->edit("Edit17")->isVisible());
        QVERIFY(pages_->edit("Edit18")->isVisible());
        QCOMPARE(pages_->heading(), QStringLiteral("RETROSPECTIVE ENTRY"));
        QVERIFY(!child<QRadioButton>(pages_->entry, "RadioButton1")->isChecked());
        pages_->click(pages_->entry, "RadioButton1");
        QVERIFY(!pages_->edit("Edit17")->isVisible());
        QCOMPARE(pages_->heading(), QStringLiteral("REAL TIME ENTRY"));
        pages_->click(pages_->entry, "RadioButton2");

        ENTER(*pages_, yt0b());
        QCOMPARE(pages_->list()->line(0), QStringLiteral("1403   YT0B     59001   0002   KN04GL "));
        QCOMPARE(pages_->text("Edit9"), QStringLiteral("070516\t"));
        QCOMPARE(pages_->text("Edit10"), QStringLiteral("1403\t"));
        QCOMPARE(pages_->text("Edit17"), QStringLiteral("070516"));
        QVERIFY(pages_->text("Edit18").isEmpty());
        QCOMPARE(QApplication::focusWidget(), pages_->edit("Edit18"));
        // A text put into an edit is shown from its start.
        QCOMPARE(pages_->edit("Edit9")->cursorPosition(), 0);
    }
    void duplicateIsListedButRefused() {
        QVERIFY(pages_->begin());
        pages_->click(pages_->entry, "RadioButton2");
        ENTER(*pages_, yt0b());
        ENTER(*pages_, yu4zz());
        const Typed again = {"144310", "YT0B", "55", "0031", "JN95PE", "again", {}, "1410"};
        pages_->type(again);

        ANSWER_DIALOG(seen, pressKey(Qt::Key_Return),
                      [this] { pages_->click(pages_->entry, "Button2"); });
        QCOMPARE(seen.caption, kTitle);
        QCOMPARE(seen.text, QStringLiteral("DUPLICATE CONTACT"));
        QCOMPARE(seen.buttons, QStringList{"OK"});
        QCOMPARE(seen.defaultButton, QStringLiteral("OK"));
        QCOMPARE(seen.icon, QMessageBox::NoIcon);
        QCOMPARE(seen.modality, Qt::ApplicationModal);
        const QPoint screenCentre = QGuiApplication::primaryScreen()->availableGeometry().center();
        QVERIFY((seen.centre - screenCentre).manhattanLength() <= 2);

        QCOMPARE(pages_->list()->count(), 3);
        QVERIFY(pages_->list()->line(2).startsWith(QStringLiteral("1410   YT0B     55003 ")));
        QCOMPARE(pages_->text("Edit1"), QStringLiteral("003"));
        QCOMPARE(pages_->text("Edit4"), QStringLiteral("YT0B"));
        QCOMPARE(pages_->text("Edit6"), QStringLiteral("0031"));
        QCOMPARE(pages_->text("Edit18"), QStringLiteral("1410"));
        QCOMPARE(pages_->text("Edit12"), QStringLiteral("YU4ZZ"));
        QCOMPARE(pages_->session.log().contacts().size(), std::size_t{2});
        // The call is what needs mending: the cursor waits in STATION with the call selected.
        QTRY_COMPARE(QApplication::focusWidget(), pages_->edit("Edit4"));
        QCOMPARE(pages_->edit("Edit4")->selectedText(), QStringLiteral("YT0B"));

        // The next contact takes the serial the refused one would have had.
        pages_->typeInto(pages_->edit("Edit4"), QStringLiteral("YU7ZX"));
        QTest::mouseClick(pages_->button(pages_->entry, "Button2"), Qt::LeftButton);
        QCOMPARE(pages_->text("Edit2"), QStringLiteral("003"));
        QCOMPARE(pages_->text("Edit1"), QStringLiteral("004"));
    }
    void messageClosesAsTheOperatorChooses_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("key");
        QTest::newRow("Enter") << int(Answer::Key) << int(Qt::Key_Return);
        QTest::newRow("Esc") << int(Answer::Key) << int(Qt::Key_Escape);
        QTest::newRow("Space") << int(Answer::Key) << int(Qt::Key_Space);
        QTest::newRow("click on OK") << int(Answer::Click) << 0;
        QTest::newRow("close box") << int(Answer::CloseBox) << 0;
    }
    void messageClosesAsTheOperatorChooses() {
        QFETCH(int, kind);
        QFETCH(int, key);
        QVERIFY(pages_->begin());
        ENTER(*pages_, {"432200", "LZ2SQ", {}, "0014", "KN33GN", {}, {}, {}});
        pages_->typeInto(pages_->edit("Edit4"), QStringLiteral("LZ2SQ"));

        const Answer answer = {Answer::Kind(kind), Qt::Key(key), QStringLiteral("OK")};
        ANSWER_DIALOG(seen, answer, [this] { pages_->click(pages_->entry, "Button3"); });
        QCOMPARE(seen.text, QStringLiteral("DUPLICATE CONTACT"));
        // Closing the message starts no new log.
        QCOMPARE(pages_->list()->count(), 1);
        QCOMPARE(pages_->text("Edit1"), QStringLiteral("002"));
    }
    void dupTestChangesNothing_data() {
        QTest::addColumn<QString>("station");
        QTest::addColumn<bool>("duplicate");
        QTest::newRow("worked before") << "YT0B" << true;
        QTest::newRow("worked before, typed with trailing spaces") << "YT0B  " << true;
        QTest::newRow("not worked") << "YO2LZA" << false;
    }
    void dupTestChangesNothing() {
        QFETCH(QString, station);
        QFETCH(bool, duplicate);
        QVERIFY(pages_->begin());
        ENTER(*pages_, yt0b());
        pages_->typeInto(pages_->edit("Edit4"), station);

        const SeenDialog seen = answerDialog(pressKey(Qt::Key_Escape),
                                             [this] { pages_->click(pages_->entry, "Button3"); });
        QCOMPARE(seen.appeared, duplicate);
        if (duplicate)
            QCOMPARE(seen.text, QStringLiteral("DUPLICATE CONTACT"));
        QCOMPARE(pages_->text("Edit4"), station);
        QCOMPARE(pages_->list()->count(), 1);
        QCOMPARE(pages_->text("Edit1"), QStringLiteral("002"));
    }
    void finishedWritesTheLogFile() {
        QVERIFY(pages_->begin(
            {"DAY OF RADIO-2016", "E71W", "SINGLE", "Žarko", "", "", "07-05-2016", "JN93GT"}));
        pages_->click(pages_->entry, "RadioButton2");
        ENTER(*pages_, yt0b());
        ENTER(*pages_, yu4zz());

        ANSWER_DIALOG(seen, pressKey(Qt::Key_Return),
                      [this] { pages_->click(pages_->entry, "Button4"); });
        QCOMPARE(seen.caption, kTitle);
        QCOMPARE(seen.text, QStringLiteral("log is saved in conlog.txt"));
        QCOMPARE(seen.buttons, QStringList{"OK"});
        QCOMPARE(seen.icon, QMessageBox::NoIcon);
        QVERIFY(pages_->session.isSaved());

        const QByteArray expected = "DAY OF RADIO-2016\r\nE71W\r\nSINGLE\r\n"
                                    "\xC5\xBD"
                                    "arko\r\n\r\n\r\n07-05-2016\r\nJN93GT\r\n"
                                    "\r\n"
                                    "070516\t1403\t144300\tYT0B    59001\t0002\tKN04GL\tfirst\r\n"
                                    "070516\t1407\t144300\tYU4ZZ   57002\t0007\tJN94US\t\r\n"
                                    "\r\n";
        QCOMPARE(pages_->logFile(), expected);

        // A saved log is left without a question.
        const SeenDialog leaving =
            answerDialog(clickButton("No"), [this] { pages_->click(pages_->entry, "Button1"); });
        QVERIFY(!leaving.appeared);
        QVERIFY(pages_->setup.isVisible());
        QVERIFY(!pages_->entry.isVisible());
    }
    void leavingAnUnsavedLogAsks_data() {
        QTest::addColumn<bool>("byFrame");
        QTest::newRow("EXIT") << false;
        QTest::newRow("close box of the page") << true;
    }
    void leavingAnUnsavedLogAsks() {
        QFETCH(bool, byFrame);
        QVERIFY(pages_->begin());
        ENTER(*pages_, {"144300", "HG1W", {}, "0046", "JN87GF", {}, {}, {}});
        const auto leave = [this, byFrame] {
            if (byFrame)
                pages_->entry.close();
            else
                pages_->click(pages_->entry, "Button1");
        };

        ANSWER_DIALOG(question, clickButton("No"), leave);
        QCOMPARE(question.caption, QStringLiteral("morlent"));
        QCOMPARE(question.text, QStringLiteral("ARE YOU SURE, You will lose your contacts !!"));
        QCOMPARE(question.icon, QMessageBox::Critical);
        QCOMPARE(question.buttons, (QStringList{"No", "Yes"}));
        QCOMPARE(question.defaultButton, QStringLiteral("Yes"));
        QCOMPARE(question.modality, Qt::ApplicationModal);
        QVERIFY(pages_->entry.isVisible());
        QVERIFY(!pages_->setup.isVisible());

        // No starts no new log: the numbering goes on.
        ENTER(*pages_, {"144300", "LZ4PA", {}, "0006", "KN23QO", {}, {}, {}});
        QCOMPARE(pages_->text("Edit2"), QStringLiteral("002"));
        QCOMPARE(pages_->list()->count(), 2);

        ANSWER_DIALOG(yes, pressKey(Qt::Key_Return), leave);
        QCOMPARE(yes.caption, QStringLiteral("morlent"));
        QVERIFY(QTest::qWaitForWindowActive(&pages_->setup));
        QVERIFY(!pages_->entry.isVisible());
        QTRY_COMPARE(QApplication::focusWidget(), pages_->setupEdit("Edit20"));
    }
    void secondBeginStartsAFreshLog() {
        QVERIFY(pages_->begin({"Contest one"}));
        pages_->click(pages_->entry, "RadioButton2");
        ENTER(*pages_, yt0b());
        QVERIFY(pages_->leaveWithYes());

        pages_->typeInto(pages_->setupEdit("Edit20"), QStringLiteral("Contest two"));
        QVERIFY(pages_->begin());
        QCOMPARE(pages_->session.log().header().values[0], std::string("Contest two"));
        QCOMPARE(pages_->list()->count(), 0);
        QCOMPARE(pages_->text("Edit1"), QStringLiteral("001"));
        QCOMPARE(pages_->text("Edit5"), QStringLiteral("59"));
        QVERIFY(child<QRadioButton>(pages_->entry, "RadioButton1")->isVisible());
        QVERIFY(child<QRadioButton>(pages_->entry, "RadioButton2")->isVisible());
        QVERIFY(child<QRadioButton>(pages_->entry, "RadioButton1")->isChecked());
        QVERIFY(!pages_->edit("Edit17")->isVisible());
        QCOMPARE(pages_->heading(), QStringLiteral("REAL TIME ENTRY"));
        QVERIFY(pages_->session.log().contacts().size() == 0);
        QVERIFY(!pages_->session.isSaved());
        // The previous row still shows the last contact of the earlier log.
        QCOMPARE(pages_->text("Edit12"), QStringLiteral("YT0B"));
        // EXIT had the focus when the page was left; a Space would ask to leave the new log.
        QTRY_COMPARE(QApplication::focusWidget(), pages_->edit("Edit3"));
    }
    void laterBeginSelectsTheFocusedField_data() {
        QTest::addColumn<bool>("byFrame");
        QTest::addColumn<QString>("focused"); // when the page was left
        QTest::addColumn<QString>("refocused");
        QTest::newRow("left by EXIT: FREQ") << false << "Edit3"
                                            << "Edit3";
        QTest::newRow("left by the close box from FREQ") << true << "Edit3"
                                                         << "Edit3";
        QTest::newRow("left by the close box from NOTES") << true << "Edit8"
                                                          << "Edit8";
    }
    // What the operator types first in the new log replaces what the field held.
    void laterBeginSelectsTheFocusedField() {
        QFETCH(bool, byFrame);
        QFETCH(QString, focused);
        QFETCH(QString, refocused);
        QVERIFY(pages_->begin());
        ENTER(*pages_, {"144300", "YT0B", {}, "0002", "KN04GL", "tnx", {}, {}});
        pages_->typeInto(pages_->edit("Edit8"), QStringLiteral("tnx"));
        QLineEdit* hadFocus = pages_->edit(qPrintable(focused));
        QTest::mouseClick(hadFocus, Qt::LeftButton);
        const auto leave = [this, byFrame] {
            if (byFrame)
                pages_->entry.close();
            else
                pages_->click(pages_->entry, "Button1");
        };
        ANSWER_DIALOG(question, pressKey(Qt::Key_Return), leave);
        QVERIFY(QTest::qWaitForWindowActive(&pages_->setup));

        QVERIFY(pages_->begin());
        QLineEdit* field = pages_->edit(qPrintable(refocused));
        QTRY_COMPARE(QApplication::focusWidget(), field);
        QVERIFY(!field->text().isEmpty());
        QCOMPARE(field->selectedText(), field->text());
        typeText(field, QStringLiteral("144310"));
        QCOMPARE(field->text(), QStringLiteral("144310"));
    }
    void saveFailureIsReported() {
        {
            QFile existing(QStringLiteral("conlog.txt"));
            QVERIFY(existing.open(QIODevice::WriteOnly));
            existing.write("earlier log\r\n");
        }
        QVERIFY(QFile::setPermissions(QStringLiteral("conlog.txt"), QFileDevice::ReadOwner |
                                                                        QFileDevice::ReadGroup |
                                                                        QFileDevice::ReadOther));
        QVERIFY(pages_->begin());
        ENTER(*pages_, {"144300", "9A1N", {}, "0024", "JN85LI", {}, {}, {}});

        ANSWER_DIALOG(report, pressKey(Qt::Key_Return),
                      [this] { pages_->click(pages_->entry, "Button4"); });
        QCOMPARE(report.caption, kTitle);
        QCOMPARE(report.text, QStringLiteral("File access denied."));
        QCOMPARE(report.icon, QMessageBox::Critical);
        QCOMPARE(report.buttons, QStringList{"OK"});
        QCOMPARE(report.modality, Qt::ApplicationModal);
        QCOMPARE(pages_->logFile(), QByteArray("earlier log\r\n"));
        QVERIFY(!pages_->session.isSaved());
        QVERIFY(pages_->entry.isVisible());

        // The program carries on: EXIT asks, as the log is not saved.
        ANSWER_DIALOG(question, clickButton("No"),
                      [this] { pages_->click(pages_->entry, "Button1"); });
        QCOMPARE(question.caption, QStringLiteral("morlent"));
        QCOMPARE(pages_->list()->count(), 1);
    }
};

QTEST_MAIN(EntryPageTest)

#include "entry_page_test.moc"
