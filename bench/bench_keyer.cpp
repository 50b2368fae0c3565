// SPDX-License-Identifier: GPL-3.0-or-later
// What an F-key costs the pages' thread: the real entry page with a keyer, F2 pressed in STATION
// (the message filled in from the row and handed to the keyer's thread) and everything the event
// loop does after it, then Esc; against a real cwdaemon on the loopback (null device, no sound),
// and against a port where none listens, as a keyer that does not answer. The sending itself
// happens on the keyer's thread.
#include "page_bench.h"
#include "session/log_session.h"
#include "support/slow_radio.h"
#include "ui/entry_page.h"
#include "ui/keyer_control.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <benchmark/benchmark.h>

using namespace tessarin;

namespace {

int FreeUdpPort() {
    // A TCP port free on the loopback is as good as any for a UDP one nobody uses.
    return testing::FreeLoopbackPort();
}

int gCwdaemonPort = 0;

void RunEventsFor(int ms) {
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < ms)
        RunUntilIdle();
}

void PressKeys(benchmark::State& state, int port) {
    LogSession session;
    {
        EntryPage page(session, QStringLiteral("tessarin"));
        KeyerOptions options;
        options.cwdaemon = {"127.0.0.1", port};
        options.wpm = 60;
        KeyerControl keyer(options);
        AttachKeyer(page, keyer, false, QStringLiteral("tessarin"));
        EntrantHeader header;
        header.values[EntrantHeader::kCallSignSent] = "LZ1JH";
        header.values[EntrantHeader::kGridSquareSent] = "KN12PQ";
        page.startLog(header);
        auto* station = page.findChild<QLineEdit*>(QStringLiteral("Edit4"));
        auto* line = page.findChild<QLabel*>(QStringLiteral("KeyerLine"));
        station->setFocus();
        station->setText(QStringLiteral("YT0B"));
        RunEventsFor(1500);
        for (auto _ : state) {
            QTest::keyClick(station, Qt::Key_F2);
            RunUntilIdle();
            QTest::keyClick(station, Qt::Key_Escape);
            RunUntilIdle();
        }
        // The keys reached the keyer: the last F2 is on the line.
        QTest::keyClick(station, Qt::Key_F2);
        QElapsedTimer waited;
        waited.start();
        while (!line->toolTip().contains("YT0B 599 001 KN12PQ") &&
               !line->toolTip().contains("not answering") && waited.elapsed() < 3000)
            RunUntilIdle();
        state.SetLabel(line->toolTip().toStdString());
        if (!line->toolTip().contains("YT0B") && !line->toolTip().contains("not answering"))
            state.SkipWithError("the F-key did not reach the keyer");
    }
    session.leave();
}

void BM_FKeyWithCwdaemon(benchmark::State& state) {
    PressKeys(state, gCwdaemonPort);
}
BENCHMARK(BM_FKeyWithCwdaemon)->Unit(benchmark::kMicrosecond);

void BM_FKeyWithKeyerNotAnswering(benchmark::State& state) {
    PressKeys(state, FreeUdpPort());
}
BENCHMARK(BM_FKeyWithKeyerNotAnswering)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QTemporaryDir folder;
    if (!folder.isValid() || !QDir::setCurrent(folder.path()))
        return 1;
    gCwdaemonPort = FreeUdpPort();
    QProcess cwdaemon;
    // In /usr/sbin, which a user's PATH may lack.
    QString program = QStandardPaths::findExecutable(QStringLiteral("cwdaemon"));
    if (program.isEmpty())
        program = QStandardPaths::findExecutable(QStringLiteral("cwdaemon"),
                                                 {QStringLiteral("/usr/sbin")});
    cwdaemon.start(
        program, {"-n", "-d", "null", "-x", "n", "-y", "n", "-p", QString::number(gCwdaemonPort)});
    if (!cwdaemon.waitForStarted())
        return 1;
    RunEventsFor(300);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    cwdaemon.kill();
    cwdaemon.waitForFinished();
    return 0;
}
