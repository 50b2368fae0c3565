// The real pages killed with SIGKILL at random moments (seeded) and started again: every contact
// whose ENTER CONTACT had returned comes back, as entered and in order, with at most the one in
// flight beyond it; "conlog.txt" is never torn; and the log carried on to its end and saved is
// byte for byte the one of a run never interrupted. The pages run in a separate program (the
// driver), so this one has no windows and no QApplication.
#include "recovery/recovery_copy.h"
#include "support/file_fixtures.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <numeric>
#include <optional>
#include <poll.h>
#include <random>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using std::chrono::microseconds;
using Moment = std::chrono::steady_clock::time_point;
using tessarin::testing::readBytes;

constexpr int kContacts = 20;
constexpr int kSaveEvery = 5;
// A driver that says nothing for this long is stuck (a dialog nobody answers, say).
constexpr int kSilenceLimitMs = 20'000;
// "Right after an acknowledgement": within the millisecond the driver holds still after one.
constexpr long kRightAfterUs = 300;

int roundsToRun() {
    if (const char* rounds = std::getenv("TESSARIN_PAGE_KILL_ROUNDS"))
        return std::max(1, std::atoi(rounds));
#ifdef TESSARIN_SANITIZE_BUILD
    return 90;
#else
    return 250;
#endif
}

unsigned seedToUse() {
    if (const char* seed = std::getenv("TESSARIN_PAGE_KILL_SEED"))
        return static_cast<unsigned>(std::strtoul(seed, nullptr, 10));
    return 20261215;
}

std::string serialText(int number) {
    char text[16];
    std::snprintf(text, sizeof text, "%03d", number);
    return text;
}

// ---- Running the driver ----

struct Line {
    std::string text;
    microseconds at; // after the start
};

// When to kill the driver: never, after a delay from its start, or after a delay from a line.
struct KillPlan {
    enum class From { Never, Start, Line } from = From::Never;
    std::string line;
    microseconds delay{0};

    std::string describe() const {
        const std::string after = from == From::Start ? "the start" : "\"" + line + "\"";
        return from == From::Never ? "no kill"
                                   : std::to_string(delay.count()) + " us after " + after;
    }
};

// One run of the driver as this program saw it.
struct DriverRun {
    std::vector<Line> lines;
    bool killed = false; // ended by the planned SIGKILL
    microseconds killedAt{0};
    bool exitedCleanly = false;
    bool fellSilent = false;
    std::string errorOutput;

    std::vector<std::string> words(const std::string& first) const {
        std::vector<std::string> found;
        for (const Line& line : lines)
            if (line.text.starts_with(first + " "))
                found.push_back(line.text.substr(first.size() + 1));
        return found;
    }
    bool said(const std::string& text) const {
        return std::any_of(lines.begin(), lines.end(),
                           [&](const Line& line) { return line.text == text; });
    }
    std::string last() const { return lines.empty() ? "" : lines.back().text; }
    // The contact lines that follow "<heading> <k>".
    std::optional<std::vector<std::string>> contactsAfter(const std::string& heading) const {
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (!lines[i].text.starts_with(heading + " ") || lines[i].text == heading + " none")
                continue;
            const std::size_t count = std::stoul(lines[i].text.substr(heading.size() + 1));
            std::vector<std::string> contacts;
            for (std::size_t j = i + 1; j < lines.size() && contacts.size() < count; ++j)
                contacts.push_back(lines[j].text);
            return contacts;
        }
        return std::nullopt;
    }
};

// Reads the driver's lines as they come, noting when each came.
class LineReader {
public:
    LineReader(int fd, Moment start) : fd_(fd), start_(start) {}

    // The next line; nothing at the end of the output or after a silence past the limit.
    std::optional<Line> next(bool& fellSilent) {
        for (;;) {
            if (const std::size_t end = buffer_.find('\n'); end != std::string::npos) {
                Line line{buffer_.substr(0, end), sinceStart()};
                buffer_.erase(0, end + 1);
                return line;
            }
            pollfd wait{fd_, POLLIN, 0};
            const int ready = ::poll(&wait, 1, kSilenceLimitMs);
            if (ready < 0 && errno == EINTR)
                continue;
            if (ready == 0) {
                fellSilent = true;
                return std::nullopt;
            }
            char chunk[4096];
            const ssize_t got = ::read(fd_, chunk, sizeof chunk);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                return std::nullopt;
            buffer_.append(chunk, static_cast<std::size_t>(got));
        }
    }

    microseconds sinceStart() const {
        return std::chrono::duration_cast<microseconds>(std::chrono::steady_clock::now() - start_);
    }

private:
    int fd_;
    Moment start_;
    std::string buffer_;
};

void sleepFor(microseconds delay) {
    const timespec pause{static_cast<time_t>(delay.count() / 1'000'000),
                         static_cast<long>(delay.count() % 1'000'000) * 1000};
    ::nanosleep(&pause, nullptr);
}

// Runs the driver in the folder, kills it as planned and collects what it said.
DriverRun runDriver(const char* mode, const fs::path& folder, const fs::path& errorFile,
                    const KillPlan& plan) {
    DriverRun run;
    int channel[2];
    if (::pipe2(channel, O_CLOEXEC) != 0)
        return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, channel[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorFile.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const std::string contacts = std::to_string(kContacts);
    const std::string folderText = folder.string();
    char* const arguments[] = {const_cast<char*>(TESSARIN_RECOVERY_DRIVER), const_cast<char*>(mode),
                               const_cast<char*>(folderText.c_str()),
                               const_cast<char*>(contacts.c_str()), nullptr};
    pid_t child = -1;
    const Moment start = std::chrono::steady_clock::now();
    const int spawned =
        ::posix_spawn(&child, TESSARIN_RECOVERY_DRIVER, &actions, nullptr, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(channel[1]);
    if (spawned != 0) {
        ::close(channel[0]);
        run.errorOutput = std::string("the driver could not be started: ") + std::strerror(spawned);
        return run;
    }

    LineReader reader(channel[0], start);
    bool killSent = false;
    if (plan.from == KillPlan::From::Start) {
        std::this_thread::sleep_until(start + plan.delay);
        run.killedAt = reader.sinceStart();
        killSent = ::kill(child, SIGKILL) == 0;
    }
    while (std::optional<Line> line = reader.next(run.fellSilent)) {
        run.lines.push_back(*line);
        if (!killSent && plan.from == KillPlan::From::Line && line->text == plan.line) {
            sleepFor(plan.delay);
            run.killedAt = reader.sinceStart();
            killSent = ::kill(child, SIGKILL) == 0;
        }
    }
    if (run.fellSilent)
        ::kill(child, SIGKILL);
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    run.killed = killSent && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    run.exitedCleanly = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    run.errorOutput = readBytes(errorFile).toStdString();
    return run;
}

// ---- What a run never interrupted gives ----

struct Reference {
    std::vector<std::string> contacts; // "contact ..." lines, in order
    std::map<int, QByteArray> saves;   // "conlog.txt" as saved after contact n
    QByteArray finalLog;
    microseconds runTime{0};
    microseconds enterTime{0}; // ENTER CONTACT pressed to returned, on average
    microseconds saveTime{0};  // FINISHED pressed to its message answered, on average
};

// The mean time from each line "<from> <x>" to the next line starting with `to`.
microseconds meanTime(const DriverRun& run, const std::string& from, const std::string& to) {
    std::vector<long> spans;
    for (std::size_t i = 0; i < run.lines.size(); ++i) {
        if (!run.lines[i].text.starts_with(from + " "))
            continue;
        for (std::size_t j = i + 1; j < run.lines.size(); ++j) {
            if (run.lines[j].text.starts_with(to + " ")) {
                spans.push_back((run.lines[j].at - run.lines[i].at).count());
                break;
            }
        }
    }
    return microseconds(
        spans.empty() ? 0 : std::accumulate(spans.begin(), spans.end(), 0L) / long(spans.size()));
}

// Where two lists of contact lines first differ; empty when they do not.
QString firstDifference(const std::vector<std::string>& got,
                        const std::vector<std::string>& expected) {
    for (std::size_t i = 0; i < std::max(got.size(), expected.size()); ++i) {
        const std::string none = "(none)";
        const std::string& one = i < got.size() ? got[i] : none;
        const std::string& other = i < expected.size() ? expected[i] : none;
        if (one != other)
            return QString::fromStdString("contact " + std::to_string(i + 1) + " is \"" + one +
                                          "\", not \"" + other + "\"");
    }
    return {};
}

// ---- How each kill fell ----

struct Tally {
    int rounds = 0;
    int killed = 0;
    int beforeReady = 0;       // in start-up or BEGIN, before the first contact could be typed
    int midContact = 0;        // between pressing ENTER CONTACT and its acknowledgement
    int inFlight = 0;          // ... with the contact already in the copy
    int midSave = 0;           // between pressing FINISHED and its message being answered
    int saveTemporaryLeft = 0; // ... with the new file still being written beside conlog.txt
    int newSaveInPlace = 0;    // ... with the new conlog.txt already in place
    int rightAfterAck = 0;     // after an acknowledgement, before the next step began
    int typing = 0;            // anywhere else: typing, answering a duplicate, between steps
    int cutShort = 0;          // the copy ended in a record cut short
};

class RoundCheck {
public:
    RoundCheck(const Reference& reference, const fs::path& folder, Tally& tally)
        : reference_(reference), folder_(folder), tally_(tally) {}

    // The killed run: what it acknowledged, and "conlog.txt" as the kill left it.
    QString checkKilled(const DriverRun& killed) {
        if ((!killed.killed && !killed.exitedCleanly) || !killed.words("error").empty())
            return "the logging run went wrong: " + lastWords(killed);
        const std::vector<std::string> acks = killed.words("ack");
        for (std::size_t i = 0; i < acks.size(); ++i)
            if (acks[i] != serialText(int(i) + 1))
                return QString::fromStdString("acknowledgement " + std::to_string(i + 1) +
                                              " was serial " + acks[i]);
        acknowledged_ = int(acks.size());
        classify(killed);
        return checkSavedLog(killed);
    }

    // The run that recovered: the offer, the reopened log, the end.
    QString checkRecovered(const DriverRun& killed, const DriverRun& recovery) {
        if (!recovery.exitedCleanly || recovery.last() != "done")
            return "the recovering run did not finish: " + lastWords(recovery);
        if (recovery.said("recovered none")) {
            if (killed.said("ready"))
                return "no copy was found after BEGIN had returned";
        } else if (const QString problem = checkReopened(recovery); !problem.isEmpty()) {
            return problem;
        }
        if (const QString differs = firstDifference(
                recovery.contactsAfter("final").value_or(std::vector<std::string>{}),
                reference_.contacts);
            !differs.isEmpty())
            return "the log carried on to its end differs from the uninterrupted one: " + differs;
        if (readBytes(folder_ / "conlog.txt") != reference_.finalLog)
            return "the final conlog.txt differs from the uninterrupted run's";
        for (const fs::directory_entry& entry : fs::directory_iterator(folder_))
            if (entry.path().filename().string().starts_with("conlog-recovery"))
                return QString::fromStdString("left after the normal end: " +
                                              entry.path().filename().string());
        return {};
    }

private:
    QString lastWords(const DriverRun& run) const {
        return QString::fromStdString(run.last() + (run.fellSilent ? " (then silent)" : "") + "\n" +
                                      run.errorOutput);
    }

    void classify(const DriverRun& killed) {
        ++tally_.rounds;
        if (!killed.killed)
            return;
        ++tally_.killed;
        lastLine_ = killed.last();
        if (!killed.said("ready"))
            ++tally_.beforeReady;
        else if (lastLine_.starts_with("press "))
            ++tally_.midContact;
        else if (lastLine_.starts_with("save "))
            ++tally_.midSave;
        else if (lastLine_.starts_with("ack ") &&
                 killed.killedAt - killed.lines.back().at < std::chrono::milliseconds(1))
            ++tally_.rightAfterAck;
        else
            ++tally_.typing;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder_))
            if (entry.path().filename().string().starts_with(".conlog.txt."))
                ++tally_.saveTemporaryLeft;
    }

    // Absent, or exactly the last save that completed, or the one under way.
    QString checkSavedLog(const DriverRun& killed) {
        int lastSaved = 0;
        int underWay = 0;
        for (const Line& line : killed.lines) {
            if (line.text.starts_with("save "))
                underWay = std::stoi(line.text.substr(5));
            if (line.text.starts_with("saved ")) {
                lastSaved = std::stoi(line.text.substr(6));
                underWay = 0;
            }
        }
        if (!fs::exists(folder_ / "conlog.txt"))
            return lastSaved == 0 ? QString() : "a completed save left no conlog.txt";
        const QByteArray saved = readBytes(folder_ / "conlog.txt");
        if (lastSaved != 0 && saved == reference_.saves.at(lastSaved))
            return {};
        if (underWay != 0 && saved == reference_.saves.at(underWay)) {
            tally_.newSaveInPlace += lastSaved == underWay ? 0 : 1;
            return {};
        }
        return QString("conlog.txt is not a complete save (%1 bytes, last save after contact %2, "
                       "one under way after contact %3)")
            .arg(saved.size())
            .arg(lastSaved)
            .arg(underWay);
    }

    QString checkReopened(const DriverRun& recovery) {
        const std::vector<std::string> offer = recovery.words("offer");
        const std::optional<std::vector<std::string>> reopened =
            recovery.contactsAfter("recovered");
        if (offer.size() != 1 || !reopened)
            return "the recovering run did not tell the offer and the reopened log";
        unsigned long dropped = 0;
        int someMissing = 0;
        std::size_t offered = 0;
        std::sscanf(offer[0].c_str(), "%lu %d %zu", &dropped, &someMissing, &offered);
        tally_.cutShort += dropped > 0 ? 1 : 0;
        if (someMissing != 0)
            return "the copy says contacts are missing";
        const int count = int(reopened->size());
        if (offered != reopened->size())
            return "the offer and the reopened log differ in their number of contacts";
        if (count < acknowledged_)
            return QString("%1 contacts acknowledged, %2 reopened").arg(acknowledged_).arg(count);
        if (count > acknowledged_ + 1)
            return QString("%1 contacts acknowledged, %2 reopened: more than the one in flight")
                .arg(acknowledged_)
                .arg(count);
        if (count == acknowledged_ + 1) {
            if (lastLine_ != "press " + std::to_string(count))
                return QString("contact %1 reopened though it was never pressed for").arg(count);
            ++tally_.inFlight;
        }
        const std::vector<std::string> entered(reference_.contacts.begin(),
                                               reference_.contacts.begin() + count);
        if (const QString differs = firstDifference(*reopened, entered); !differs.isEmpty())
            return "the reopened log differs from the one entered: " + differs;
        return {};
    }

    const Reference& reference_;
    fs::path folder_;
    Tally& tally_;
    int acknowledged_ = 0;
    std::string lastLine_;
};

// A kill plan: a share over the whole run, the rest right after chosen lines (into ENTER
// CONTACT, into a save, right after an acknowledgement), where a uniform spread rarely falls.
KillPlan planKill(std::mt19937& random, const Reference& reference) {
    const auto uniform = [&](long high) {
        return microseconds(std::uniform_int_distribution<long>(0, std::max(0L, high))(random));
    };
    const auto contact = [&](int step) {
        return std::uniform_int_distribution<int>(1, kContacts / step)(random) * step;
    };
    const int choice = std::uniform_int_distribution<int>(0, 99)(random);
    if (choice < 30)
        return {KillPlan::From::Start, {}, uniform(reference.runTime.count())};
    if (choice < 50)
        return {KillPlan::From::Line, "ack " + serialText(contact(1)), uniform(kRightAfterUs)};
    if (choice < 75)
        return {KillPlan::From::Line, "press " + std::to_string(contact(1)),
                uniform(reference.enterTime.count() * 3 / 2)};
    return {KillPlan::From::Line, "save " + std::to_string(contact(kSaveEvery)),
            uniform(reference.saveTime.count() * 3 / 2)};
}

} // namespace

class RecoveryKillTest : public QObject {
    Q_OBJECT

    QTemporaryDir root_;
    Reference reference_;

    fs::path root() const { return fs::path(root_.path().toStdString()); }

    // Fails with what is needed to look into it; the folders stay.
    QString failure(const QString& problem, int round, const KillPlan& plan,
                    const std::vector<const DriverRun*>& runs) {
        root_.setAutoRemove(false);
        QString said;
        for (const DriverRun* run : runs) {
            said += QStringLiteral("\na run said:");
            for (const Line& line : run->lines)
                said += QString::fromStdString(" | " + line.text);
        }
        return QString("round %1 (seed %2, kill %3): %4\nfolder %5%6")
            .arg(round)
            .arg(seedToUse())
            .arg(QString::fromStdString(plan.describe()), problem,
                 QString::fromStdString((root() / ("round-" + std::to_string(round))).string()),
                 said);
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(root_.isValid());
        // Short delays stay short: no slack added to the timers that time the kills.
        ::prctl(PR_SET_TIMERSLACK, 1UL);
    }

    // Twice: the typed stamps make both the same, and the timings of the second are not
    // those of a cold start.
    void uninterruptedRunGivesTheReference() {
        for (int run = 1; run <= 2; ++run) {
            const fs::path folder = root() / ("straight-" + std::to_string(run));
            fs::create_directory(folder);
            const DriverRun straight = runDriver("straight", folder, folder.string() + ".err", {});
            QVERIFY2(straight.exitedCleanly && straight.last() == "done",
                     (straight.last() + "\n" + straight.errorOutput).c_str());
            const std::optional<std::vector<std::string>> contacts =
                straight.contactsAfter("final");
            QVERIFY(contacts);
            QCOMPARE(contacts->size(), std::size_t(kContacts));
            QVERIFY(!fs::exists(folder / "conlog-recovery.txt"));
            if (run == 2) {
                QCOMPARE(*contacts, reference_.contacts);
                QCOMPARE(readBytes(folder / "conlog.txt"), reference_.finalLog);
            }
            reference_.contacts = *contacts;
            reference_.finalLog = readBytes(folder / "conlog.txt");
            for (const std::string& n : straight.words("saved"))
                reference_.saves[std::stoi(n)] = readBytes(folder / ("saved-" + n + ".txt"));
            QCOMPARE(reference_.saves.at(kContacts), reference_.finalLog);
            reference_.runTime = straight.lines.back().at;
            reference_.enterTime = meanTime(straight, "press", "ack");
            reference_.saveTime = meanTime(straight, "save", "saved");
        }
        qInfo("uninterrupted run: %ld us; ENTER CONTACT %ld us, FINISHED %ld us on average",
              long(reference_.runTime.count()), long(reference_.enterTime.count()),
              long(reference_.saveTime.count()));
    }

    void acknowledgedContactsSurviveAKillOfThePages() {
        QVERIFY(!reference_.contacts.empty());
        std::mt19937 random(seedToUse());
        Tally tally;
        const int rounds = roundsToRun();
        for (int round = 0; round < rounds; ++round) {
            const fs::path folder = root() / ("round-" + std::to_string(round));
            fs::create_directory(folder);
            const KillPlan plan = planKill(random, reference_);
            RoundCheck check(reference_, folder, tally);

            const DriverRun killed = runDriver("log", folder, folder.string() + "-log.err", plan);
            if (const QString problem = check.checkKilled(killed); !problem.isEmpty())
                QFAIL(qPrintable(failure(problem, round, plan, {&killed})));

            const DriverRun recovery =
                runDriver("recover", folder, folder.string() + "-recover.err", {});
            if (const QString problem = check.checkRecovered(killed, recovery); !problem.isEmpty())
                QFAIL(qPrintable(failure(problem, round, plan, {&killed, &recovery})));
            fs::remove_all(folder);
        }
        qInfo("%d rounds, %d killed: %d before the first contact, %d in ENTER CONTACT (%d with "
              "the contact in the copy), %d in a save (%d with the new file half-written, %d "
              "with it in place), %d right after an acknowledgement, %d elsewhere; %d copies ended "
              "in a record cut short",
              tally.rounds, tally.killed, tally.beforeReady, tally.midContact, tally.inFlight,
              tally.midSave, tally.saveTemporaryLeft, tally.newSaveInPlace, tally.rightAfterAck,
              tally.typing, tally.cutShort);
    }

    // Killed right after an edit, and right after a strike-out, each told once its dialog has
    // closed: the copy the next start offers holds it, and the log it reopens is as corrected.
    void correctionsSurviveAKillOfThePages_data() {
        QTest::addColumn<QString>("killAfter");
        QTest::newRow("an edit") << "edited EDITED";
        QTest::newRow("a strike-out") << "struck 001";
    }
    void correctionsSurviveAKillOfThePages() {
        QFETCH(QString, killAfter);
        const fs::path folder = root() / ("correct-" + std::to_string(killAfter.size()));
        fs::create_directory(folder);
        const DriverRun killed = runDriver("correct", folder, folder.string() + ".err",
                                           {KillPlan::From::Line, killAfter.toStdString(), {}});
        QVERIFY2(killed.killed, (killed.last() + "\n" + killed.errorOutput).c_str());
        std::vector<tessarin::FoundCopy> found = tessarin::TakeOverLeftCopies(folder);
        QCOMPARE(found.size(), std::size_t{1});
        QVERIFY2(found[0].isReadable(), found[0].whyUnreadable().c_str());
        const std::vector<tessarin::Contact>& contacts = found[0].log().contacts;
        QCOMPARE(contacts.size(), std::size_t(kContacts));
        QCOMPARE(contacts[1].station, std::string("EDITED"));
        QCOMPARE(contacts[1].serial, std::string("002"));
        QCOMPARE(contacts[0].state, killAfter.startsWith("struck")
                                        ? tessarin::ContactState::StruckOut
                                        : tessarin::ContactState::Logged);
    }
};

QTEST_GUILESS_MAIN(RecoveryKillTest)
#include "recovery_kill_test.moc"
