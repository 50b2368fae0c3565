// SPDX-License-Identifier: GPL-3.0-or-later
// What turning the antenna costs the pages' thread: Hamlib's simulated rotator behind a rotctld
// on the loopback, driven from the entry page's turn key as the program does with
// --rot-model 2, turned to a bearing about 60° away (some ten seconds at its 6° a second).
// While it turns, the longest time the pages' event loop went without running a 5 ms timer,
// less the time the system gave the processor to other programs; and the processor time of
// the pages' thread and of the rotator's thread.
#include "session/log_session.h"
#include "support/heartbeat.h"
#include "support/slow_radio.h"
#include "ui/entry_page.h"
#include "ui/rotator_link.h"
#include "ui/station_hints_row.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <ctime>

namespace {

void RunEventsFor(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

double ProcessCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

double ThreadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QTemporaryDir folder;
    if (!folder.isValid() || !QDir::setCurrent(folder.path()))
        return 1;
    const int port = tessarin::testing::FreeLoopbackPort();
    QProcess rotctld;
    rotctld.start(QStringLiteral("rotctld"),
                  {"-m", "1", "-T", "127.0.0.1", "-t", QString::number(port)});
    if (!rotctld.waitForStarted())
        return 1;
    RunEventsFor(500);
    int status = 0;
    {
        tessarin::LogSession session;
        tessarin::EntryPage page(session, QStringLiteral("tessarin"));
        tessarin::RotatorLink link(
            tessarin::RotatorOptions{2, "127.0.0.1:" + std::to_string(port), {}});
        tessarin::AttachRotator(page, link);
        tessarin::EntrantHeader header;
        header.values[tessarin::EntrantHeader::kGridSquareSent] = "KN12PQ";
        page.startLog(header);
        page.show();
        const QLabel& line = page.antennaLine();
        auto antenna = [&line] { return line.text().section('\n', 1); };
        for (int waited = 0; antenna() != QStringLiteral("antenna 0°") && waited < 50; ++waited)
            RunEventsFor(100);
        page.findChild<QLineEdit*>(QStringLiteral("Edit7"))->setText(QStringLiteral("KN23AA"));
        const double pagesBefore = ThreadCpuMs();
        const double allBefore = ProcessCpuMs();
        QElapsedTimer turning;
        turning.start();
        {
            tessarin::testing::Heartbeat heartbeat;
            page.turnAntenna();
            const QString said = antenna();
            while (antenna() != QStringLiteral("antenna 59°") && turning.elapsed() < 30000)
                RunEventsFor(20);
            std::printf("turn key said '%s'; ended at '%s' after %.1f s\n", qPrintable(said),
                        qPrintable(antenna()), turning.elapsed() / 1e3);
            std::printf("pages' thread held up at most %.2f ms while the antenna turned "
                        "(longest gap between two 5 ms ticks, other programs' turns included: "
                        "%lld ms)\n",
                        heartbeat.longestBlockMsExact(), heartbeat.longestGapMs());
        }
        const double seconds = turning.elapsed() / 1e3;
        const double pages = ThreadCpuMs() - pagesBefore;
        const double all = ProcessCpuMs() - allBefore;
        std::printf("processor while turning: pages' thread %.2f ms a second (the 5 ms timer "
                    "included), the rest (the rotator's thread) %.2f ms a second\n",
                    pages / seconds, (all - pages) / seconds);
        if (antenna() != QStringLiteral("antenna 59°"))
            status = 1;
    }
    rotctld.kill();
    rotctld.waitForFinished();
    return status;
}
