// SPDX-License-Identifier: GPL-3.0-or-later
// Both pages' layout as data, on the real widgets: each control's place, caption and font, the
// names screen readers speak for the fields, and the order Tab goes round in. One table per
// check, the set-up page's rows and the entry page's together. Runs on the offscreen platform.
#include "support/page_checks.h"
#include "support/page_test_fixture.h"
#include "support/program_pages.h"

using namespace tessarin;
using namespace tessarin::testing;

class PageLayoutTest : public PageTest {
    Q_OBJECT

private Q_SLOTS:
    void layoutIsData_data() {
        QTest::addColumn<bool>("onSetupPage");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry"); // an empty size checks the position only
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("pointSize");
        QTest::addColumn<bool>("bold");

        const auto row = [](const char* tag, bool setupPage, const char* name, QRect geometry,
                            const char* caption, int pointSize, bool bold) {
            QTest::newRow(tag) << setupPage << QString::fromLatin1(name) << geometry
                               << QString::fromLatin1(caption) << pointSize << bold;
        };
        row("set-up window", true, "SetupPage", {227, 110, 870, 500}, "Tessarin V2.1", 8, false);
        row("set-up panel", true, "Panel1", {296, 8, 249, 41}, "VARNOK CONTEST ENTRY UTILITY ", 10,
            true);
        row("set-up EXIT", true, "Button3", {776, 0, 75, 25}, "EXIT", 8, false);
        row("BEGIN", true, "Button4", {416, 416, 75, 25}, "BEGIN", 8, false);
        row("contest title label", true, "Label2", {64, 136, 0, 0}, "ContestTitle", 10, true);
        row("grid square label", true, "Label9", {496, 304, 0, 0}, "Grid Square Sent", 10, true);
        row("contest title", true, "Edit20", {224, 128, 121, 21}, "", 8, false);
        row("address", true, "Edit24", {568, 136, 273, 21}, "", 8, false);
        row("grid square sent", true, "Edit27", {640, 304, 121, 21}, "", 8, false);
        row("entry window", false, "EntryPage", {231, 134, 964, 630}, "Entry Page", 8, false);
        row("real time entry", false, "RadioButton1", {288, 48, 113, 17}, "Real Time Entry", 8,
            false);
        row("retrospective entry", false, "RadioButton2", {592, 48, 0, 0}, "Retrospective Entry", 8,
            false);
        row("mode heading", false, "Label12", {432, 48, 0, 0}, "REAL TIME ENTRY", 8, true);
        row("entry EXIT", false, "Button1", {856, 0, 67, 25}, "EXIT", 8, false);
        row("DUP TEST", false, "Button3", {824, 88, 75, 25}, "DUP TEST", 8, false);
        row("ENTER CONTACT", false, "Button2", {808, 168, 105, 25}, "ENTER CONTACT", 8, false);
        row("FINISHED", false, "Button4", {800, 240, 121, 25}, "FINISHED (Save File)", 8, false);
        // Added in free space below FINISHED and below the list; nothing else moved.
        row("EXPORT", false, "Button5", {800, 268, 121, 25}, "EXPORT", 8, false);
        row("score line", false, "ScoreLine", {16, 592, 913, 21}, "", 8, false);
        row("SENT heading", false, "Label5", {496, 112, 0, 0}, "SENT", 8, false);
        row("NOTES heading", false, "Label8", {728, 137, 0, 0}, "NOTES", 8, false);
        row("PREVIOUS QSO heading", false, "Label9", {48, 240, 0, 0}, "PREVIOUS QSO", 8, false);
        row("typed date", false, "Edit17", {160, 168, 65, 21}, "", 8, false);
        row("next serial", false, "Edit1", {512, 168, 41, 21}, "", 8, false);
        row("notes", false, "Edit8", {720, 168, 57, 21}, "", 8, false);
        row("previous date", false, "Edit9", {152, 240, 73, 21}, "", 8, false);
        row("previous serial", false, "Edit2", {512, 240, 41, 21}, "", 8, false);
        row("contacts list", false, "ListBox2", {16, 296, 913, 289}, "", 8, true);
        row("FREQ's note", false, "FrequencyNote", {160, 196, 216, 16}, "", 8, false);
    }
    void layoutIsData() {
        QFETCH(bool, onSetupPage);
        QFETCH(QString, name);
        QFETCH(QRect, geometry);
        QFETCH(QString, caption);
        QFETCH(int, pointSize);
        QFETCH(bool, bold);
        CheckLayout(*pages_, onSetupPage, name, geometry, caption, pointSize, bold);
    }
    void everyFieldIsNamedForScreenReaders_data() {
        QTest::addColumn<bool>("onSetupPage");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("accessibleName");
        QTest::addColumn<QString>("label");

        QTest::newRow("contest title") << true << "Edit20"
                                       << "ContestTitle"
                                       << "Label2";
        QTest::newRow("e-mail") << true << "Edit25"
                                << "Email"
                                << "Label6";
        QTest::newRow("grid square sent") << true << "Edit27"
                                          << "Grid Square Sent"
                                          << "Label9";

        QTest::newRow("frequency") << false << "Edit3"
                                   << "FREQ"
                                   << "Label3";
        QTest::newRow("next serial") << false << "Edit1"
                                     << "SER NO"
                                     << "Label11";
        QTest::newRow("received") << false << "Edit6"
                                  << "RCVD"
                                  << "Label6";
        QTest::newRow("previous station") << false << "Edit12"
                                          << "PREVIOUS QSO STATION"
                                          << "";
        QTest::newRow("previous serial") << false << "Edit2"
                                         << "PREVIOUS QSO SER NO"
                                         << "";
    }
    void everyFieldIsNamedForScreenReaders() {
        QFETCH(bool, onSetupPage);
        QFETCH(QString, name);
        QFETCH(QString, accessibleName);
        QFETCH(QString, label);
        CheckNamedForScreenReaders(*pages_, onSetupPage, name, accessibleName, label);
    }
    void tabOrder_data() {
        QTest::addColumn<bool>("onSetupPage");
        QTest::addColumn<bool>("retrospective");
        QTest::addColumn<QStringList>("order"); // from the first, round to the first again

        QTest::newRow("set-up page")
            << true << false
            << QStringList{"Button3", "Edit20", "Edit21", "Edit22",  "Edit23", "Edit24",
                           "Edit25",  "Edit26", "Edit27", "Button4", "Button3"};

        const QStringList afterTypedTime = {"Edit3",  "Edit4",   "Edit5",   "Edit6",    "Edit7",
                                            "Edit8",  "Button1", "Button2", "Edit9",    "Edit10",
                                            "Edit11", "Edit12",  "Edit13",  "Edit14",   "Edit15",
                                            "Edit16", "Button4", "Button3", "ListBox2", "Edit2"};
        QTest::newRow("entry page, real-time entry")
            << false << false << afterTypedTime + QStringList{"RadioButton1", "Edit3"};
        QTest::newRow("entry page, retrospective entry")
            << false << true
            << QStringList{"Edit17", "Edit18"} + afterTypedTime +
                   QStringList{"RadioButton2", "Edit17"};
    }
    void tabOrder() {
        QFETCH(bool, onSetupPage);
        QFETCH(bool, retrospective);
        QFETCH(QStringList, order);
        CheckTabOrder(*pages_, onSetupPage, retrospective, order);
    }
};

QTEST_MAIN(PageLayoutTest)
#include "page_layout_test.moc"
