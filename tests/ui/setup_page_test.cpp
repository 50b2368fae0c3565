// SPDX-License-Identifier: GPL-3.0-or-later
// The set-up page on its real widgets, driven as an operator drives it: its layout, its tab
// order, BEGIN and the two ways of ending the program. Runs on the offscreen platform.
#include "support/page_checks.h"
#include "support/page_test_fixture.h"
#include "support/program_pages.h"

using namespace tessarin;
using namespace tessarin::testing;

class SetupPageTest : public PageTest {
    Q_OBJECT

private Q_SLOTS:
    void pageLooks() {
        QCOMPARE(pages_->setup.palette().color(QPalette::Window), QColor(192, 192, 192));
        QVERIFY(pages_->setup.autoFillBackground());
        QCOMPARE(child<QLabel>(pages_->setup, "Panel1")->palette().color(QPalette::WindowText),
                 QColor(Qt::red));
    }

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
    }
    void tabOrder() {
        QFETCH(bool, onSetupPage);
        QFETCH(bool, retrospective);
        QFETCH(QStringList, order);
        CheckTabOrder(*pages_, onSetupPage, retrospective, order);
    }
    void beginTakesHeaderAndStartsLog() {
        QVERIFY(pages_->setup.isVisible());
        QVERIFY(!pages_->entry.isVisible());
        QCOMPARE(QApplication::focusWidget(), pages_->setupEdit("Edit20"));

        const QStringList header = {"VHF Day of Radio", "E71W",       "SINGLE OP 144",
                                    "Žarko Grüße",      "Main St. 5", "e71w@example.org",
                                    "20160507",         "JN93GT"};
        QVERIFY(pages_->begin(header));

        for (std::size_t i = 0; i < tessarin::EntrantHeader::kValueCount; ++i)
            QCOMPARE(pages_->session.log().header().values[i],
                     header[static_cast<qsizetype>(i)].toUtf8().toStdString());
        QVERIFY(!pages_->setup.isVisible());
        QVERIFY(pages_->entry.isVisible());
        QCOMPARE(pages_->text("Edit5"), QStringLiteral("59"));
        QCOMPARE(pages_->text("Edit1"), QStringLiteral("001"));
        QCOMPARE(pages_->list()->count(), 0);
        QVERIFY(child<QRadioButton>(pages_->entry, "RadioButton1")->isChecked());
        QVERIFY(!child<QRadioButton>(pages_->entry, "RadioButton2")->isChecked());
        QVERIFY(!pages_->edit("Edit17")->isVisible());
        QVERIFY(!pages_->edit("Edit18")->isVisible());
        QCOMPARE(pages_->heading(), QStringLiteral("REAL TIME ENTRY"));
        QTRY_COMPARE(QApplication::focusWidget(), pages_->edit("Edit3"));
    }
    // Back from the entry page, what the operator types replaces the contest title.
    void titleIsSelectedWhenThePageComesBack() {
        QVERIFY(pages_->begin({"Contest one"}));
        ENTER(*pages_, {"144300", "YT0B", {}, "0002", "KN04GL", {}, {}, {}});
        QVERIFY(pages_->leaveWithYes());

        QLineEdit* title = pages_->setupEdit("Edit20");
        QTRY_COMPARE(QApplication::focusWidget(), title);
        QCOMPARE(title->selectedText(), QStringLiteral("Contest one"));
        typeText(title, QStringLiteral("Contest two"));
        QCOMPARE(title->text(), QStringLiteral("Contest two"));
    }
    void setupPageEndsTheProgram_data() {
        QTest::addColumn<bool>("byFrame");
        QTest::addColumn<bool>("logOpen");
        QTest::newRow("EXIT") << false << false;
        QTest::newRow("close box of the set-up page") << true << false;
        // The main window closed from the task bar while an unsaved log is open: the program
        // still ends at once, with no question.
        QTest::newRow("main window closed with a log open") << true << true;
    }
    void setupPageEndsTheProgram() {
        QFETCH(bool, byFrame);
        QFETCH(bool, logOpen);
        if (logOpen) {
            QVERIFY(pages_->begin());
            ENTER(*pages_, {"144300", "YT0B", {}, "0002", "KN04GL", {}, {}, {}});
        }
        QTimer::singleShot(0, &pages_->setup, [this, byFrame] {
            if (byFrame)
                pages_->setup.close();
            else
                pages_->click(pages_->setup, "Button3");
        });
        QTimer stillRunning;
        stillRunning.setSingleShot(true);
        connect(&stillRunning, &QTimer::timeout, [] { QCoreApplication::exit(1); });
        stillRunning.start(kDialogWaitMs);
        QCOMPARE(QApplication::exec(), 0);
    }
};

QTEST_MAIN(SetupPageTest)

#include "setup_page_test.moc"
