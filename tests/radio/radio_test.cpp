// SPDX-License-Identifier: GPL-3.0-or-later
// The radio's rules without a radio: the frequency as FREQ shows it, the report offered for a
// mode, which of the radio's answers is change to the entry row, the pause between tries, what is
// told about a serial device that cannot be used, Hamlib loaded or not and Hamlib's reason for a
// radio that does not answer; and the poller's end, which a radio answering a byte at a time
// must not hold up.
#include "radio/hamlib_library.h"
#include "radio/radio_poller.h"
#include "radio/radio_rules.h"
#include "radio/radio_state.h"
#include "support/file_fixtures.h"
#include "support/other_user_main.h"
#include "support/slow_radio.h"

#include <QTest>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <hamlib/rig.h>
#include <limits>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

using tessarin::testing::runAsNobody;
using namespace std::chrono_literals;

namespace tessarin {

// An change as a failed comparison prints it.
std::string Describe(const RadioChange& change) {
    std::string text = "{";
    if (change.frequency)
        text += " frequency " + *change.frequency;
    if (change.report)
        text += " report " + std::string(change.report->replaced) + " -> " +
                std::string(change.report->offered);
    if (change.status)
        text += std::string(" status ") + (change.status->answering ? "answering" : "silent") +
                " '" + change.status->text + "'";
    return text + " }";
}

char* toString(const RadioChange& change) {
    return qstrdup(Describe(change).c_str());
}

} // namespace tessarin

namespace {

using tessarin::RadioAnswer;
using tessarin::RadioChange;
using tessarin::RadioMode;
using tessarin::RadioStatus;

RadioAnswer Answering(const std::string& frequency, RadioMode mode) {
    return {{true, "radio answering"}, tessarin::RadioReading{frequency, mode}};
}

RadioAnswer Silent(const std::string& reason) {
    return {{false, "radio not answering: " + reason}, std::nullopt};
}

struct Step {
    const char* what;
    RadioAnswer answer;
    RadioChange change;
};

const RadioStatus kAnswering{true, "radio answering"};
constexpr RadioChange::ReportOffer kToCw{"59", "599"};
constexpr RadioChange::ReportOffer kFromCw{"599", "59"};

} // namespace

Q_DECLARE_METATYPE(std::vector<tessarin::RadioAnswer>)
Q_DECLARE_METATYPE(tessarin::RadioChange)

class RadioTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void frequencyText_data() {
        QTest::addColumn<double>("hertz");
        QTest::addColumn<QString>("text");
        QTest::newRow("2 m") << 144300000.0 << "144.300";
        QTest::newRow("70 cm") << 432200000.0 << "432.200";
        QTest::newRow("23 cm, four digits of MHz") << 1296200000.0 << "1296.200";
        QTest::newRow("6 m") << 50150000.0 << "50.150";
        QTest::newRow("3 cm") << 10368100000.0 << "10368.100";
        QTest::newRow("below 1 MHz") << 475000.0 << "0.475";
        QTest::newRow("rounded up to the kHz") << 144299600.0 << "144.300";
        QTest::newRow("rounded down to the kHz") << 144300499.0 << "144.300";
        QTest::newRow("rounding carries into the MHz") << 144999700.0 << "145.000";
        QTest::newRow("zero") << 0.0 << "";
        QTest::newRow("negative") << -144300000.0 << "";
        QTest::newRow("not a number") << std::nan("") << "";
        QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << "";
        QTest::newRow("beyond any band") << 1e15 << "";
    }
    void frequencyText() {
        QFETCH(double, hertz);
        QFETCH(QString, text);
        const std::optional<std::string> shown = tessarin::FrequencyText(hertz);
        QCOMPARE(shown ? QString::fromStdString(*shown) : QString(), text);
    }

    void offeredReport_data() {
        QTest::addColumn<quint64>("hamlibMode");
        QTest::addColumn<QString>("report");
        QTest::newRow("CW") << quint64(RIG_MODE_CW) << "599";
        QTest::newRow("CW reverse") << quint64(RIG_MODE_CWR) << "599";
        QTest::newRow("USB") << quint64(RIG_MODE_USB) << "59";
        QTest::newRow("LSB") << quint64(RIG_MODE_LSB) << "59";
        QTest::newRow("FM") << quint64(RIG_MODE_FM) << "59";
        QTest::newRow("AM") << quint64(RIG_MODE_AM) << "59";
        QTest::newRow("RTTY") << quint64(RIG_MODE_RTTY) << "59";
        QTest::newRow("data on USB") << quint64(RIG_MODE_PKTUSB) << "59";
        QTest::newRow("no mode") << quint64(RIG_MODE_NONE) << "59";
    }
    void offeredReport() {
        QFETCH(quint64, hamlibMode);
        QFETCH(QString, report);
        QCOMPARE(QString::fromStdString(
                     std::string(tessarin::OfferedReport(tessarin::ModeOf(hamlibMode)))),
                 report);
    }

    void retryPauseGrowsToAFewSeconds() {
        using std::chrono::milliseconds;
        QCOMPARE(tessarin::RetryPause(1), milliseconds(500));
        QCOMPARE(tessarin::RetryPause(2), milliseconds(1000));
        QCOMPARE(tessarin::RetryPause(3), milliseconds(2000));
        QCOMPARE(tessarin::RetryPause(4), milliseconds(4000));
        // A radio away for the whole contest: no overflow, no pause longer than the last.
        for (int failures : {5, 31, 32, 100000, std::numeric_limits<int>::max()})
            QCOMPARE(tessarin::RetryPause(failures), milliseconds(4000));
        // Asked with no failure at all, the shortest pause.
        QCOMPARE(tessarin::RetryPause(0), milliseconds(500));
    }

    // The dial is read quickly while it moves and less often once it has been still a while.
    void readPaceFollowsTheDial() {
        using std::chrono::milliseconds;
        QCOMPARE(tessarin::ReadPause(milliseconds(0)), milliseconds(40));
        QCOMPARE(tessarin::ReadPause(milliseconds(1499)), milliseconds(40));
        QCOMPARE(tessarin::ReadPause(milliseconds(1500)), milliseconds(100));
        QCOMPARE(tessarin::ReadPause(std::chrono::hours(5)), milliseconds(100));
    }

    // A radio on a missing port or a port of a group the operator is not in is named with the
    // reason, so the operator knows what to do; a network address is left to Hamlib.
    void deviceProblems() {
        QCOMPARE(tessarin::DeviceProblem(""), std::nullopt);
        QCOMPARE(tessarin::DeviceProblem("localhost:4532"), std::nullopt);
        const std::optional<std::string> missing = tessarin::DeviceProblem("/dev/ttyNoSuchPort");
        QVERIFY(missing);
        QCOMPARE(QString::fromStdString(*missing),
                 "no device /dev/ttyNoSuchPort (is the radio plugged in?)");
    }

    // A library that is not there is told with the dynamic linker's reason; the library the
    // program was built against has every function the radio code calls.
    void hamlibLibrary() {
        const tessarin::HamlibLibrary missing = tessarin::LoadHamlib("libhamlib-absent.so.4");
        QVERIFY(!missing.functions);
        QCOMPARE(QString::fromStdString(missing.problem),
                 "Hamlib, the library that drives radios and rotators, cannot be loaded: "
                 "libhamlib-absent.so.4: cannot "
                 "open shared object file: No such file or directory");

        const tessarin::HamlibLibrary& installed = tessarin::Hamlib();
        QVERIFY2(installed.functions, installed.problem.c_str());
        QCOMPARE(tessarin::HamlibProblem(), std::nullopt);
        QCOMPARE(&tessarin::Hamlib(), &installed);
    }

    // The change in each answer of a radio that is tuned, switched between modes, goes silent
    // and comes back: only what changes reaches the row, every 300 ms of a still dial nothing.
    void changesOfAnswers() {
        tessarin::RadioState state;
        const Step steps[] = {
            {"first reading",
             Answering("144.300", RadioMode::Other),
             {.frequency = "144.300", .status = kAnswering}},
            {"the same again", Answering("144.300", RadioMode::Other), {}},
            {"dial turned", Answering("144.310", RadioMode::Other), {.frequency = "144.310"}},
            {"switched to CW", Answering("144.310", RadioMode::Cw), {.report = kToCw}},
            {"CW again", Answering("144.310", RadioMode::Cw), {}},
            {"dial and mode at once",
             Answering("144.050", RadioMode::Other),
             {.frequency = "144.050", .report = kFromCw}},
            {"mode not known: the same offer", Answering("144.050", RadioMode::Unknown), {}},
            {"silent",
             Silent("IO error"),
             {.status = RadioStatus{false, "radio not answering: IO error"}}},
            {"still silent", Silent("IO error"), {}},
            {"silent for another reason",
             Silent("Communication timed out"),
             {.status = RadioStatus{false, "radio not answering: Communication timed out"}}},
            // The frequency the operator typed while the radio was away gives way to it.
            {"back on the same frequency",
             Answering("144.050", RadioMode::Unknown),
             {.frequency = "144.050", .status = kAnswering}},
            {"back and still", Answering("144.050", RadioMode::Unknown), {}},
            {"switched to CW after all", Answering("144.050", RadioMode::Cw), {.report = kToCw}},
        };
        for (const Step& step : steps) {
            const RadioChange change = state.hear(step.answer);
            QVERIFY2(change == step.change, (std::string(step.what) + ": " + Describe(change) +
                                             ", expected " + Describe(step.change))
                                                .c_str());
        }
    }

    // A row that starts following late is told the state at once, as if it had followed it;
    // a row made ready for the next contact takes the radio's report, and its frequency while
    // the radio answers.
    void stateSoFar_data() {
        QTest::addColumn<std::vector<RadioAnswer>>("answers");
        QTest::addColumn<RadioChange>("whole");
        QTest::addColumn<RadioChange>("nextContact");
        QTest::newRow("nothing heard")
            << std::vector<RadioAnswer>{} << RadioChange{} << RadioChange{};
        QTest::newRow("never answered")
            << std::vector<RadioAnswer>{Silent("IO error")}
            << RadioChange{.status = RadioStatus{false, "radio not answering: IO error"}}
            << RadioChange{};
        QTest::newRow("answering in CW")
            << std::vector<RadioAnswer>{Answering("144.300", RadioMode::Other),
                                        Answering("432.200", RadioMode::Cw)}
            << RadioChange{.frequency = "432.200", .report = kToCw, .status = kAnswering}
            << RadioChange{.frequency = "432.200", .report = kToCw};
        // FREQ keeps the last frequency the radio gave, as it does on a row that followed.
        QTest::newRow("gone silent after a reading")
            << std::vector<RadioAnswer>{Answering("432.200", RadioMode::Other), Silent("IO error")}
            << RadioChange{.frequency = "432.200",
                           .status = RadioStatus{false, "radio not answering: IO error"}}
            << RadioChange{.report = RadioChange::ReportOffer{"59", "59"}};
    }
    void stateSoFar() {
        QFETCH(std::vector<RadioAnswer>, answers);
        QFETCH(RadioChange, whole);
        QFETCH(RadioChange, nextContact);
        tessarin::RadioState state;
        for (const RadioAnswer& answer : answers)
            state.hear(answer);
        QCOMPARE(state.asChange(), whole);
        QCOMPARE(state.forNextContact(), nextContact);
    }

    // What rigerror() gives is Hamlib's trace of its recent messages with the reason last.
    void hamlibReason_data() {
        QTest::addColumn<bool>("given");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("reason");
        QTest::newRow("after Hamlib's trace")
            << true
            << QByteArray("network_open: failed to connect to 127.0.0.1:1\n"
                          " 1:rig.c(1023):rig_open returning(-6) IO error\n\nIO error\n")
            << "IO error";
        QTest::newRow("alone") << true << QByteArray("Communication timed out\n")
                               << "Communication timed out";
        QTest::newRow("without a line end")
            << true << QByteArray("Protocol error") << "Protocol error";
        QTest::newRow("CR LF line ends")
            << true << QByteArray("trace\r\nProtocol error \r\n") << "Protocol error";
        QTest::newRow("only line ends") << true << QByteArray("\n\r\n") << "";
        QTest::newRow("empty") << true << QByteArray("") << "";
        QTest::newRow("none") << false << QByteArray() << "";
    }
    void hamlibReason() {
        QFETCH(bool, given);
        QFETCH(QByteArray, text);
        QFETCH(QString, reason);
        const std::string found = tessarin::HamlibReason(given ? text.constData() : nullptr);
        QCOMPARE(QString::fromStdString(found), reason);
    }

    // Where nothing listens, the operator hears Hamlib's reason.
    void radioThatCannotBeOpenedSaysWhy() {
        std::mutex mutex;
        std::condition_variable told;
        std::vector<std::string> statuses;
        const int port = tessarin::testing::FreeLoopbackPort();
        auto poller = std::make_unique<tessarin::RadioPoller>(
            tessarin::RigOptions{2, "127.0.0.1:" + std::to_string(port), {}},
            [&](const RadioAnswer& answer) {
                std::lock_guard lock(mutex);
                statuses.push_back(answer.status.text);
                told.notify_all();
            });
        std::unique_lock lock(mutex);
        QVERIFY(told.wait_for(lock, 30s, [&] { return !statuses.empty(); }));
        QCOMPARE(QString::fromStdString(statuses.front()),
                 QStringLiteral("radio not answering: IO error"));
    }

    // A radio that keeps Hamlib's open going for minutes, one byte every 0.3 s, does not hold
    // up the end of the poller (and so the program's exit); nor is anything heard from it
    // afterwards, when the thread left to finish with the radio at last gets its answer.
    void slowRadioDoesNotHoldTheEnd() {
        tessarin::testing::SlowRadio radio;
        QVERIFY(!radio.address().empty());
        const auto heard = std::make_shared<std::atomic<int>>(0);
        auto poller =
            std::make_unique<tessarin::RadioPoller>(tessarin::RigOptions{2, radio.address(), {}},
                                                    [heard](const RadioAnswer&) { ++*heard; });
        // Past Hamlib's time-out of a second, kept going by the bytes.
        QVERIFY(radio.waitUntilSent(5, 30s));
        const int heardBefore = heard->load();

        const auto stopping = std::chrono::steady_clock::now();
        poller.reset();
        const auto stopped = std::chrono::steady_clock::now() - stopping;
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(stopped).count();
        qInfo("the poller stopped in %lld ms", static_cast<long long>(ms));
        // The radio would have held it for 30 s; a busy machine gets ample room.
        QVERIFY2(stopped < 10s, qPrintable(QString::number(ms)));

        // The radio goes away, so Hamlib's open fails at last on the thread left behind.
        radio.switchOff();
        std::this_thread::sleep_for(1s);
        QCOMPARE(heard->load(), heardBefore);
    }
};

// A port only root and its group may use, as /dev/ttyUSB0 is, looked at by another user, which
// only root can play (main() reports it skipped to CTest otherwise).
class RadioPortOfOtherUsersTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Another user is told to join the port's group.
    void aPortOfAGroupNotJoinedNamesTheGroup() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const std::string port = (dir.path() + "/ttyUSB0").toStdString();
        QVERIFY(QFile(QString::fromStdString(port)).open(QIODevice::WriteOnly));
        QCOMPARE(::chmod(dir.path().toLocal8Bit().constData(), 0755), 0);
        QCOMPARE(::chmod(port.c_str(), 0660), 0);
        QCOMPARE(tessarin::DeviceProblem(port), std::nullopt);
        const std::string expected =
            "no permission to use " + port + " (add your user to the group root and log in again)";
        QCOMPARE(runAsNobody([&] { return tessarin::DeviceProblem(port) == expected ? 0 : 1; }), 0);
    }
};

// radio_test [--as-other-user] [Qt Test options]: the rules any user can check, or with the
// option the port seen by another user, which exits 77 (CTest's skip) when not run as root.
int main(int argc, char** argv) {
    return tessarin::testing::RunWithOtherUserPart<RadioTest, RadioPortOfOtherUsersTest>(argc,
                                                                                         argv);
}
#include "radio_test.moc"
