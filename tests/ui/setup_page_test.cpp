// SPDX-License-Identifier: GPL-3.0-or-later
// The set-up page on its real widgets, driven as an operator drives it: its look, BEGIN and the
// two ways of ending the program (its layout and tab order: page_layout_test). Runs on the
// offscreen platform.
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
