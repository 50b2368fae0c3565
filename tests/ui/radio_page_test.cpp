// SPDX-License-Identifier: GPL-3.0-or-later
// The entry page following a radio: Hamlib's simulated radio (model 1) behind a rigctld that
// each test starts on the loopback, the page reading it through Hamlib's network driver
// (model 2) as the program does with --rig-model 2, and the dial turned through a second
// rigctl client as another program on the station would.
#include "support/hamlib_daemon.h"
#include "support/heartbeat.h"
#include "support/page_test_fixture.h"
#include "support/slow_radio.h"
#include "ui/radio_link.h"

#include <QElapsedTimer>
#include <QTimer>
#include <chrono>
#include <filesystem>

namespace {

using namespace tessarin::testing;

// Hamlib's simulated radio behind rigctld, the dial and the mode knob turned by a second client.
class SimulatedRadio : public HamlibDaemon {
public:
    SimulatedRadio() : HamlibDaemon("rigctld", "rigctl", {"-m", "1"}, {"f"}) {}

    bool tune(qint64 hertz) const { return control({"F", QString::number(hertz)}); }
    bool setMode(const QString& mode) const { return control({"M", mode, "0"}); }
};

constexpr int kFollowMs = 1000;
// A failed read waits out Hamlib's time-out, the next try the pause after it.
constexpr int kNoticeMs = 8000;

} // namespace

class RadioPageTest : public PageTest {
    Q_OBJECT

    std::unique_ptr<SimulatedRadio> radio_;

    QLineEdit* freq() { return pages_->edit("Edit3"); }
    QLineEdit* report() { return pages_->edit("Edit5"); }

    // The page reads the radio and has begun a log; the radio answers on 144.300 MHz in USB.
    void beginWithRadio() {
        QVERIFY(radio_->tune(144300000));
        QVERIFY(radio_->setMode("USB"));
        // As the program starts with a radio named on its command line.
        pages_.reset();
        pages_ = std::make_unique<ProgramPages>(
            tessarin::RigOptions{2, radio_->address().toStdString(), {}});
        QVERIFY(pages_->begin({"CONTEST", "E71W"}));
        QTRY_COMPARE(freq()->toolTip(), QStringLiteral("radio answering"));
        QTRY_COMPARE(freq()->text(), QStringLiteral("144.300"));
    }

    // FREQ shows the frequency within a second of the dial's turn.
    void expectFollows(qint64 hertz, const QString& text) { expectFollowsOn(*freq(), hertz, text); }
    void expectFollowsOn(const QLineEdit& shownFrequency, qint64 hertz, const QString& text) {
        QVERIFY(radio_->tune(hertz));
        QTRY_COMPARE_WITH_TIMEOUT(shownFrequency.text(), text, kFollowMs);
    }

    void enterContact(const QString& station) {
        pages_->typeInto(pages_->edit("Edit4"), station);
        QTest::keyClick(pages_->edit("Edit4"), Qt::Key_Return);
        QTRY_COMPARE(pages_->text("Edit12"), station);
    }

private Q_SLOTS:
    void init() {
        removeLogFile();
        openPages();
        radio_ = std::make_unique<SimulatedRadio>();
        QVERIFY(radio_->start());
    }
    void cleanup() {
        // The radio goes on answering while the page stops reading it.
        pages_.reset();
        radio_.reset();
    }

    void freqFollowsTheDial() {
        beginWithRadio();
        QCOMPARE(freq()->accessibleDescription(), QStringLiteral("frequency, radio answering"));
        expectFollows(432200000, "432.200");
        expectFollows(1296200000, "1296.200");
        expectFollows(50150000, "50.150");
        // The cursor stays where the operator has it.
        QVERIFY(pages_->edit("Edit3")->hasFocus());
    }

    void reportFollowsTheMode() {
        beginWithRadio();
        QCOMPARE(report()->text(), QStringLiteral("59"));
        QVERIFY(radio_->setMode("CW"));
        QTRY_COMPARE_WITH_TIMEOUT(report()->text(), QStringLiteral("599"), kFollowMs);
        QVERIFY(radio_->setMode("FM"));
        QTRY_COMPARE_WITH_TIMEOUT(report()->text(), QStringLiteral("59"), kFollowMs);
        QVERIFY(radio_->setMode("CW"));
        QTRY_COMPARE_WITH_TIMEOUT(report()->text(), QStringLiteral("599"), kFollowMs);

        // A report the operator typed is kept when the mode changes...
        pages_->typeInto(report(), "579");
        pages_->typeInto(pages_->edit("Edit4"), "YT0B");
        QVERIFY(radio_->setMode("USB"));
        QTest::qWait(kFollowMs);
        QCOMPARE(report()->text(), QStringLiteral("579"));
        // ...and logged; the next contact is offered the mode's report again.
        QTest::keyClick(pages_->edit("Edit4"), Qt::Key_Return);
        QTRY_COMPARE(pages_->text("Edit13"), QStringLiteral("579"));
        QCOMPARE(report()->text(), QStringLiteral("59"));
        QVERIFY(radio_->setMode("CW"));
        QTRY_COMPARE_WITH_TIMEOUT(report()->text(), QStringLiteral("599"), kFollowMs);
        enterContact("YU4ZZ");
        QCOMPARE(pages_->text("Edit13"), QStringLiteral("599"));
        QCOMPARE(report()->text(), QStringLiteral("599"));

        // A new log starts with the report of the radio's mode.
        QVERIFY(pages_->leaveWithYes());
        QVERIFY(pages_->begin());
        QCOMPARE(report()->text(), QStringLiteral("599"));
    }

    void operatorTypingInFreqWins() {
        beginWithRadio();
        pages_->typeInto(freq(), "1296.2");
        QVERIFY(radio_->tune(432200000));
        QTest::qWait(kFollowMs);
        QCOMPARE(freq()->text(), QStringLiteral("1296.2"));
        // Typing on after the radio spoke: still the operator's text.
        QTest::keyClick(freq(), Qt::Key_0);
        QVERIFY(radio_->tune(432300000));
        QTest::qWait(kFollowMs);
        QCOMPARE(freq()->text(), QStringLiteral("1296.20"));

        // The contact takes what FREQ shows; then FREQ follows the radio again.
        pages_->typeInto(pages_->edit("Edit4"), "YT0B");
        QTest::keyClick(pages_->edit("Edit4"), Qt::Key_Return);
        QTRY_COMPARE(pages_->text("Edit11"), QStringLiteral("1296.20"));
        QCOMPARE(freq()->text(), QStringLiteral("432.300"));
        expectFollows(144310000, "144.310");

        // Left without a contact, the typed text stays until the dial turns.
        pages_->typeInto(freq(), "10368.1");
        QTest::mouseClick(pages_->edit("Edit6"), Qt::LeftButton);
        QTest::qWait(kFollowMs);
        QCOMPARE(freq()->text(), QStringLiteral("10368.1"));
        expectFollows(144320000, "144.320");

        // In FREQ without typing, the radio still writes it, selected as it was.
        QTest::mouseClick(pages_->edit("Edit4"), Qt::LeftButton);
        QTest::keyClick(pages_->edit("Edit4"), Qt::Key_Tab, Qt::ShiftModifier);
        QVERIFY(freq()->hasFocus());
        QVERIFY(freq()->hasSelectedText());
        expectFollows(144330000, "144.330");
        QCOMPARE(freq()->selectedText(), QStringLiteral("144.330"));
    }

    void contactTakesTheRadiosFrequency() {
        beginWithRadio();
        expectFollows(50150000, "50.150");
        QVERIFY(radio_->setMode("CW"));
        QTRY_COMPARE_WITH_TIMEOUT(report()->text(), QStringLiteral("599"), kFollowMs);
        pages_->typeInto(pages_->edit("Edit4"), "YT0B");
        pages_->typeInto(pages_->edit("Edit6"), "012");
        QTest::keyClick(pages_->edit("Edit6"), Qt::Key_Return);
        QTRY_COMPARE(pages_->text("Edit12"), QStringLiteral("YT0B"));
        expectFollows(432200000, "432.200");
        enterContact("YU4ZZ");
        ANSWER_DIALOG(seen, pressKey(Qt::Key_Return),
                      [this] { pages_->click(pages_->entry, "Button4"); });
        const QByteArray file = pages_->logFile();
        QVERIFY2(file.contains("\t50.150\tYT0B    599001\t012\t"), file.constData());
        QVERIFY2(file.contains("\t432.200\tYU4ZZ   599002\t"), file.constData());
    }

    // A radio that stops answering (rigctld stopped, as a radio hung or switched off behind
    // it): the page answers keys at once, is told once, and hears when the radio is back.
    void silentRadioLeavesThePageResponsive() {
        beginWithRadio();
        QLineEdit* station = pages_->edit("Edit4");
        QTest::mouseClick(station, Qt::LeftButton);
        Heartbeat heartbeat;
        radio_->pause();
        QElapsedTimer waited;
        waited.start();
        QString typed;
        // Hamlib's reason: rigctld, stopped, takes the request and never answers.
        const QString silent = QStringLiteral("radio not answering: Communication timed out");
        while (freq()->toolTip() != silent && waited.elapsed() < kNoticeMs) {
            const char key = static_cast<char>('A' + typed.size() % 26);
            QTest::keyClick(station, key);
            typed += QLatin1Char(key);
            QCOMPARE(station->text(), typed);
            QTest::qWait(20);
        }
        QCOMPARE(freq()->toolTip(), silent);
        QCOMPARE(freq()->accessibleDescription(), "frequency, " + silent);
        QVERIFY(!freq()->isReadOnly() && freq()->isEnabled());
        QVERIFY(station->hasFocus());
        // Typing goes on through a few more failed tries.
        for (int more = 0; more < 100; ++more) {
            QTest::keyClick(station, Qt::Key_Backspace);
            QTest::qWait(20);
        }
        qInfo("while the radio was silent the page was held up at most %lld ms (longest gap "
              "between two 5 ms timer ticks, other programs' turns included: %lld ms)",
              heartbeat.longestBlockMs(), heartbeat.longestGapMs());
        // A page that waited for the silent radio would be held for the radio's whole timeout
        // (a second) at each try; half of it leaves a busy machine's hiccups (page faults, a
        // build beside the test, over 100 ms seen) room without letting such a wait through.
        QVERIFY2(heartbeat.longestBlockMs() < 500,
                 qPrintable(QString::number(heartbeat.longestBlockMs())));
        // The operator types the frequency by hand meanwhile; the radio's own replaces it when
        // the radio is back.
        pages_->typeInto(freq(), "144.305");
        QTest::mouseClick(station, Qt::LeftButton);
        radio_->resume();
        QTRY_COMPARE_WITH_TIMEOUT(freq()->toolTip(), QStringLiteral("radio answering"), kNoticeMs);
        QTRY_COMPARE(freq()->text(), QStringLiteral("144.300"));
        expectFollows(144250000, "144.250");
    }

    // The program reads a radio named on its command line from start-up on, while the entry
    // page does not exist yet: at BEGIN the page shows at once what the radio said meanwhile.
    void radioNamedAtStartUpIsShownAtTheFirstBegin_data() {
        QTest::addColumn<bool>("answering");
        QTest::addColumn<QString>("frequency");
        QTest::addColumn<QString>("offered");
        QTest::addColumn<QString>("status");
        QTest::newRow("answering") << true << "144.300"
                                   << "599"
                                   << "radio answering";
        QTest::newRow("not answering") << false << ""
                                       << "59"
                                       << "radio not answering: IO error";
    }
    void radioNamedAtStartUpIsShownAtTheFirstBegin() {
        QFETCH(bool, answering);
        QFETCH(QString, frequency);
        QFETCH(QString, offered);
        QFETCH(QString, status);
        QVERIFY(radio_->tune(144300000));
        QVERIFY(radio_->setMode("CW"));
        if (!answering)
            radio_->stop();
        pages_.reset();
        tessarin::Program program(kTitle,
                                  tessarin::RigOptions{2, radio_->address().toStdString(), {}});
        program.start();
        QVERIFY(QTest::qWaitForWindowActive(&program.setupPage()));
        // Time for the radio to answer, or to be found silent, with no page to show it.
        QTest::qWait(3 * kFollowMs);
        QTest::mouseClick(child<QAbstractButton>(program.setupPage(), "Button4"), Qt::LeftButton);
        // At once, not after the radio's next change: with the dial still, there is none.
        QLineEdit* shownFrequency = child<QLineEdit>(program.entryPage(), "Edit3");
        QCOMPARE(shownFrequency->text(), frequency);
        QCOMPARE(shownFrequency->toolTip(), status);
        QCOMPARE(shownFrequency->accessibleDescription(), "frequency, " + status);
        // And on the radio's line, without hovering.
        auto* line = child<QLabel>(program.entryPage(), "RadioLine");
        QVERIFY(line->isVisible());
        QCOMPARE(line->text(), status);
        QCOMPARE(line->accessibleName(), QStringLiteral("radio"));
        QCOMPARE(child<QLineEdit>(program.entryPage(), "Edit5")->text(), offered);
        if (answering)
            expectFollowsOn(*shownFrequency, 432200000, "432.200");
    }

    void restartedRadioIsFoundAgain() {
        beginWithRadio();
        radio_->stop();
        // Hamlib's reason: nothing listens on the port any more.
        QTRY_COMPARE_WITH_TIMEOUT(freq()->toolTip(),
                                  QStringLiteral("radio not answering: IO error"), kNoticeMs);
        auto* line = child<QLabel>(pages_->entry, "RadioLine");
        QCOMPARE(line->text(), QStringLiteral("radio not answering: IO error"));
        QVERIFY(radio_->start());
        QVERIFY(radio_->tune(144174000));
        QTRY_COMPARE_WITH_TIMEOUT(freq()->toolTip(), QStringLiteral("radio answering"), kNoticeMs);
        QCOMPARE(line->text(), QStringLiteral("radio answering"));
        QTRY_COMPARE_WITH_TIMEOUT(freq()->text(), QStringLiteral("144.174"), kNoticeMs);
        expectFollows(144175000, "144.175");
    }

    // The main window closed while a radio keeps Hamlib's open going for minutes (one byte
    // every 0.3 s): the program ends at once, and the open log's recovery copy goes as always.
    void slowRadioDoesNotHoldTheEnd() {
        using namespace std::chrono_literals;
        pages_.reset();
        SlowRadio slow;
        QVERIFY(!slow.address().empty());
        auto program = std::make_unique<tessarin::Program>(
            kTitle, tessarin::RigOptions{2, slow.address(), {}});
        program->start();
        QVERIFY(QTest::qWaitForWindowActive(&program->setupPage()));
        QTest::mouseClick(child<QAbstractButton>(program->setupPage(), "Button4"), Qt::LeftButton);
        QVERIFY(QTest::qWaitForWindowActive(&program->entryPage()));
        const std::filesystem::path copy = program->session().copyPath();
        QVERIFY(std::filesystem::exists(copy));
        // Past Hamlib's time-out of a second, kept going by the bytes.
        QVERIFY(slow.waitUntilSent(5, 30s));

        // As the window manager's Close of the program closes it from the entry page.
        QTimer::singleShot(0, &program->setupPage(), [&program] { program->setupPage().close(); });
        QTimer stillRunning;
        stillRunning.setSingleShot(true);
        connect(&stillRunning, &QTimer::timeout, [] { QCoreApplication::exit(1); });
        stillRunning.start(kDialogWaitMs);
        QCOMPARE(QApplication::exec(), 0);
        const auto ending = std::chrono::steady_clock::now();
        program.reset();
        const auto ended = std::chrono::steady_clock::now() - ending;
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(ended).count();
        qInfo("the program ended in %lld ms after its event loop", static_cast<long long>(ms));
        // The radio would have held it for 30 s; a busy machine gets ample room.
        QVERIFY2(ended < 10s, qPrintable(QString::number(ms)));
        QVERIFY(!std::filesystem::exists(copy));
    }
};

QTEST_MAIN(RadioPageTest)
#include "radio_page_test.moc"
