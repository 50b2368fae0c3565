// SPDX-License-Identifier: GPL-3.0-or-later
// How soon FREQ shows a turn of the dial, and what reading a still radio costs. Hamlib's
// simulated radio runs behind a rigctld on the loopback; the entry page follows it as the
// program does with --rig-model 2. The dial is turned through a connection of this program's
// own to rigctld, and each turn is timed from the request to rigctld to FREQ holding its text. Two
// ways of turning: steps 60 ms apart, as a dial turned across a band, and single steps a second and
// a half to two and a half apart, the dial still in between. Then, with the dial still for ten
// seconds, the processor time of the radio's thread and of the pages' thread.
//
//   bench_radio_latency [steps while turning] [single steps]    (default 300 and 40)
#include "session/log_session.h"
#include "support/slow_radio.h"
#include "ui/entry_page.h"
#include "ui/radio_link.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <arpa/inet.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <optional>
#include <random>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// How long each tune took rigctld to answer.
std::vector<double> tuneMs;

// A connection of our own to rigctld, as another program on the station that turns the dial.
class Dial {
public:
    bool connect(int port) {
        for (int tries = 0; tries < 50; ++tries) {
            socket_ = ::socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_port = htons(static_cast<uint16_t>(port));
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            if (::connect(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0)
                return true;
            ::close(socket_);
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }
    // True once rigctld has taken the frequency.
    bool tune(long long hertz) {
        const std::string command = "F " + std::to_string(hertz) + "\n";
        if (::write(socket_, command.data(), command.size()) !=
            static_cast<ssize_t>(command.size()))
            return false;
        std::string answer;
        char byte = 0;
        while (answer.find('\n') == std::string::npos && ::read(socket_, &byte, 1) == 1)
            answer += byte;
        return answer.rfind("RPRT 0", 0) == 0;
    }

private:
    int socket_ = -1;
};

// The event loop runs, idle but for what comes, for `length`.
void RunEventsFor(std::chrono::microseconds length) {
    if (length.count() <= 0)
        return;
    QEventLoop loop;
    QTimer::singleShot(std::chrono::duration_cast<std::chrono::milliseconds>(length),
                       Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

// Milliseconds from asking rigctld to set the frequency to FREQ showing it (rigctld's own time
// to take it included: an upper bound of the time from the radio holding it); nothing after
// 5 s.
std::optional<double> TimeOneStep(Dial& dial, QLineEdit& freq, long long hertz,
                                  const QString& text) {
    const auto tuned = Clock::now();
    if (!dial.tune(hertz))
        return std::nullopt;
    tuneMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - tuned).count());
    while (freq.text() != text) {
        if (Clock::now() - tuned > std::chrono::seconds(5))
            return std::nullopt;
        QAbstractEventDispatcher::instance()->processEvents(QEventLoop::WaitForMoreEvents);
        QCoreApplication::sendPostedEvents();
    }
    return std::chrono::duration<double, std::milli>(Clock::now() - tuned).count();
}

void Report(const char* what, std::vector<double> ms, int missed) {
    std::sort(ms.begin(), ms.end());
    auto at = [&](double share) {
        return ms.empty() ? 0.0 : ms[std::min(ms.size() - 1, std::size_t(share * ms.size()))];
    };
    std::printf("%-40s %4zu steps, missed %d: median %6.1f ms, 95th %6.1f ms, max %6.1f ms\n", what,
                ms.size(), missed, at(0.5), at(0.95), ms.empty() ? 0.0 : ms.back());
}

// Nanoseconds on a processor of each of this process's threads, the first being the main one.
std::vector<std::pair<int, long long>> ThreadTimes() {
    std::vector<std::pair<int, long long>> times;
    DIR* tasks = ::opendir("/proc/self/task");
    if (tasks == nullptr)
        return times;
    while (const dirent* entry = ::readdir(tasks)) {
        const int task = std::atoi(entry->d_name);
        if (task <= 0)
            continue;
        const std::string path = "/proc/self/task/" + std::to_string(task) + "/schedstat";
        if (std::FILE* file = std::fopen(path.c_str(), "r")) {
            long long ns = 0;
            if (std::fscanf(file, "%lld", &ns) == 1)
                times.emplace_back(task, ns);
            std::fclose(file);
        }
    }
    ::closedir(tasks);
    std::sort(times.begin(), times.end(), [](const auto& a, const auto& b) {
        return (a.first == ::getpid()) > (b.first == ::getpid()) ||
               ((a.first == ::getpid()) == (b.first == ::getpid()) && a.first < b.first);
    });
    return times;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const int turningSteps = argc > 1 ? std::atoi(argv[1]) : 300;
    const int singleSteps = argc > 2 ? std::atoi(argv[2]) : 40;
    QTemporaryDir folder;
    if (!folder.isValid() || !QDir::setCurrent(folder.path()))
        return 1;

    const int port = tessarin::testing::FreeLoopbackPort();
    QProcess rigctld;
    rigctld.start(QStringLiteral("rigctld"),
                  {"-m", "1", "-T", "127.0.0.1", "-t", QString::number(port)});
    Dial dial;
    if (!rigctld.waitForStarted() || !dial.connect(port) || !dial.tune(144300000)) {
        std::fprintf(stderr, "rigctld did not start\n");
        return 1;
    }
    {
        tessarin::LogSession session;
        tessarin::EntryPage page(session, QStringLiteral("tessarin"));
        tessarin::RadioLink link(tessarin::RigOptions{2, "127.0.0.1:" + std::to_string(port), {}});
        tessarin::AttachRadio(page, link);
        page.startLog({});
        page.show();
        QLineEdit& freq = page.frequencyField();
        RunEventsFor(std::chrono::seconds(2));
        if (freq.text() != QStringLiteral("144.300")) {
            std::fprintf(stderr, "FREQ does not follow the radio: '%s'\n", qPrintable(freq.text()));
            return 1;
        }

        long long kilohertz = 144301;
        std::vector<double> turning;
        int missed = 0;
        for (int step = 0; step < turningSteps; ++step, ++kilohertz) {
            const auto started = Clock::now();
            const auto ms =
                TimeOneStep(dial, freq, kilohertz * 1000,
                            QString::number(kilohertz / 1000) + "." +
                                QString::number(kilohertz % 1000).rightJustified(3, '0'));
            ms ? turning.push_back(*ms) : void(++missed);
            RunEventsFor(std::chrono::duration_cast<std::chrono::microseconds>(
                started + std::chrono::milliseconds(60) - Clock::now()));
        }
        Report("dial turning, a step every 60 ms", turning, missed);

        std::mt19937 random(29);
        std::uniform_int_distribution<int> stillMs(1500, 2500);
        std::vector<double> single;
        missed = 0;
        for (int step = 0; step < singleSteps; ++step, ++kilohertz) {
            RunEventsFor(std::chrono::milliseconds(stillMs(random)));
            const auto ms =
                TimeOneStep(dial, freq, kilohertz * 1000,
                            QString::number(kilohertz / 1000) + "." +
                                QString::number(kilohertz % 1000).rightJustified(3, '0'));
            ms ? single.push_back(*ms) : void(++missed);
        }
        Report("single steps, the dial still between", single, missed);
        Report("rigctld's answer to each step itself", tuneMs, 0);

        RunEventsFor(std::chrono::seconds(2));
        const auto before = ThreadTimes();
        QElapsedTimer still;
        still.start();
        RunEventsFor(std::chrono::seconds(10));
        const auto after = ThreadTimes();
        const double seconds = still.nsecsElapsed() / 1e9;
        for (const auto& [task, ns] : after) {
            const auto was = std::find_if(before.begin(), before.end(),
                                          [task = task](const auto& t) { return t.first == task; });
            const long long used = ns - (was != before.end() ? was->second : 0);
            std::printf(
                "dial still, %s thread %d: %.3f ms of processor a second (%.3f %% of a core)\n",
                task == ::getpid() ? "pages'" : "other", task, used / 1e6 / seconds,
                used / 1e7 / seconds);
        }
    }
    rigctld.kill();
    rigctld.waitForFinished();
    return 0;
}
