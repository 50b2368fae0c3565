// SPDX-License-Identifier: GPL-3.0-or-later
// Randomized model test: seeded sequences of operator actions drive the log session and the
// log file, and after every step the result is checked against a small model kept here, built
// from the rules directly rather than from the code under test. A failing sequence is shrunk to
// the shortest one that still fails, and printed with its seed.
#include "conlog/log_file_format.h"
#include "durable_files/safe_replace.h"
#include "session/log_session.h"
#include "support/file_fixtures.h"

#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <vector>

using namespace tessarin;
using tessarin::testing::LoweredLimit;
using tessarin::testing::WorkingDirectory;
namespace fs = std::filesystem;

namespace {

enum class Action {
    Begin,
    ChooseRealTime,
    ChooseRetrospective,
    EnterContact,
    DupTest,
    Save,
    SaveFailing,
    LeaveYes,
    LeaveNo,
    StrikeOutOrRestore,
};

using Row = TypedRow;

struct Step {
    Action action = Action::Begin;
    Row row;                         // typed before EnterContact or DupTest
    std::vector<std::string> header; // typed before Begin
    std::size_t place = 0;           // the contact struck out or restored (modulo the log's)
};

std::string ActionName(Action action) {
    switch (action) {
    case Action::Begin:
        return "BEGIN";
    case Action::ChooseRealTime:
        return "Real Time Entry";
    case Action::ChooseRetrospective:
        return "Retrospective Entry";
    case Action::EnterContact:
        return "ENTER CONTACT";
    case Action::DupTest:
        return "DUP TEST";
    case Action::Save:
        return "FINISHED";
    case Action::SaveFailing:
        return "FINISHED (write fails)";
    case Action::LeaveYes:
        return "EXIT, Yes";
    case Action::LeaveNo:
        return "EXIT, No";
    case Action::StrikeOutOrRestore:
        return "Delete, Yes";
    }
    return "?";
}

std::string Shown(const std::string& text) {
    std::string shown = "\"";
    for (const unsigned char c : text.substr(0, 24)) {
        if (c == '\t')
            shown += "\\t";
        else if (c < 32 || c >= 127)
            shown += "\\x" + QByteArray(1, static_cast<char>(c)).toHex().toStdString();
        else
            shown += static_cast<char>(c);
    }
    return shown + (text.size() > 24 ? "...(" + std::to_string(text.size()) + " bytes)\"" : "\"");
}

std::string Describe(const Step& step) {
    std::string text = ActionName(step.action);
    if (step.action == Action::StrikeOutOrRestore)
        text += " on contact " + std::to_string(step.place) + " (modulo the log's)";
    if (step.action == Action::EnterContact || step.action == Action::DupTest)
        text += " station=" + Shown(step.row.station) + " date=" + Shown(step.row.date) +
                " time=" + Shown(step.row.time) + " notes=" + Shown(step.row.notes);
    return text;
}

// ---- Random operator input ----------------------------------------------------------------

class Generator {
public:
    explicit Generator(std::uint64_t seed) : random_(seed) {}

    std::vector<Step> sequence(std::size_t length) {
        std::vector<Step> steps{beginStep()};
        hugeFieldUsed_ = false;
        while (steps.size() < length)
            steps.push_back(step());
        return steps;
    }

private:
    std::size_t pick(std::size_t count) {
        return std::uniform_int_distribution<std::size_t>(0, count - 1)(random_);
    }
    bool chance(int percent) { return pick(100) < static_cast<std::size_t>(percent); }

    std::string field() {
        static const std::vector<std::string> plain{
            "",       "59",        "599",  "144.300", "JN94US", "0042",   "tnx",
            "KN04GL", "  spaced ", "a\tb", "end\t",   "ÖZ1ÄB",  "Жук 73", "€"};
        if (!hugeFieldUsed_ && pick(1000) == 0) {
            hugeFieldUsed_ = true;
            return std::string(1 << 20, 'x');
        }
        return plain[pick(plain.size())];
    }

    std::string station() {
        static const std::vector<std::string> calls{
            "E71W",   "LZ1JH",   "YO2LZA",     "9A3ST",  "S51A",  "DL1ABC/P", "",
            "yo2lza", "E71W   ", "YO2LZA/MM1", "lz1jh ", "ÖZ1ÄB", "S5\t1A",   "YU7ACO  "};
        if (chance(5))
            return field();
        return calls[pick(calls.size())];
    }

    Row row() {
        return Row{.date = field(),
                   .time = field(),
                   .frequency = field(),
                   .station = station(),
                   .report = field(),
                   .received = field(),
                   .square = field(),
                   .notes = field()};
    }

    Step beginStep() {
        Step begin{Action::Begin, {}, {}};
        for (std::size_t i = 0; i < EntrantHeader::kValueCount; ++i)
            begin.header.push_back(field());
        return begin;
    }

    Step step() {
        static const std::vector<std::pair<Action, int>> weights{{Action::Begin, 3},
                                                                 {Action::ChooseRealTime, 4},
                                                                 {Action::ChooseRetrospective, 4},
                                                                 {Action::EnterContact, 45},
                                                                 {Action::DupTest, 10},
                                                                 {Action::Save, 12},
                                                                 {Action::SaveFailing, 8},
                                                                 {Action::LeaveYes, 6},
                                                                 {Action::LeaveNo, 4},
                                                                 {Action::StrikeOutOrRestore, 4}};
        std::size_t roll = pick(100);
        for (const auto& [action, weight] : weights) {
            if (roll < static_cast<std::size_t>(weight)) {
                if (action == Action::Begin)
                    return beginStep();
                return Step{action, row(), {}, pick(64)};
            }
            roll -= static_cast<std::size_t>(weight);
        }
        return Step{Action::EnterContact, row(), {}};
    }

    std::mt19937_64 random_;
    bool hugeFieldUsed_ = false;
};

// ---- The model ---------------------------------------------------------------------------

struct Model {
    bool onEntryPage = false;
    bool realTime = true;
    bool modeButtonsShown = true;
    bool saved = false;
    std::vector<std::string> header;
    std::vector<std::string> lines; // the committed contacts' file lines, struck-out ones too
    std::vector<std::string> keys;  // their stations' keys
    std::vector<bool> struckOut;
    std::set<std::string> workedKeys;
    std::optional<std::string> file; // what conlog.txt must hold
    bool ownsFile = false;           // conlog.txt is this log's own, from its last save
    std::size_t keptLogs = 0;        // earlier logs kept under dated names

    // Padded to eight characters; the model's texts are all well-formed UTF-8, so a character
    // is a byte that does not continue a sequence.
    static std::string key(const std::string& station) {
        const auto characters = static_cast<std::size_t>(std::count_if(
            station.begin(), station.end(), [](char byte) { return (byte & 0xC0) != 0x80; }));
        return characters >= 8 ? station : station + std::string(8 - characters, ' ');
    }
    static std::string serial(std::size_t number) {
        char digits[32];
        std::snprintf(digits, sizeof digits, "%03zu", number);
        return digits;
    }
    std::string fileBytes() const {
        std::string bytes;
        for (const std::string& value : header)
            bytes += value + "\r\n";
        bytes += "\r\n";
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (!struckOut[i])
                bytes += lines[i] + "\r\n";
        return bytes + "\r\n";
    }
};

const ClockReading kClock{"15.12.2026", 0, 5, ":"};

// ---- Running a sequence ------------------------------------------------------------------

std::optional<std::string> ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

class Run {
public:
    // The session saves in the folder it starts in, as the program does.
    explicit Run(const fs::path& directory) : inFolder_(directory), directory_(directory) {
        fs::remove(logPath());
        for (const fs::path& kept : keptLogs())
            fs::remove(kept);
    }
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;
    // As the program ends: no copy is left for the next sequence.
    ~Run() { session_.leave(); }

    // The first disagreement with the model, or nothing.
    std::optional<std::string> apply(const Step& step) {
        // BEGIN is on the set-up page, every other action on the entry page.
        if (model_.onEntryPage == (step.action == Action::Begin))
            return std::nullopt;
        switch (step.action) {
        case Action::Begin:
            begin(step);
            break;
        case Action::ChooseRealTime:
            chooseMode(true);
            break;
        case Action::ChooseRetrospective:
            chooseMode(false);
            break;
        case Action::EnterContact:
            enter(step.row);
            break;
        case Action::DupTest:
            dupTest(step.row);
            break;
        case Action::Save:
            save();
            break;
        case Action::SaveFailing:
            saveFailing();
            break;
        case Action::LeaveYes:
            leave(true);
            break;
        case Action::LeaveNo:
            leave(false);
            break;
        case Action::StrikeOutOrRestore:
            strikeOutOrRestore(step.place);
            break;
        }
        return error_ ? error_ : check();
    }

private:
    fs::path logPath() const { return directory_ / "conlog.txt"; }

    void fail(const std::string& what) {
        if (!error_)
            error_ = what;
    }

    void begin(const Step& step) {
        EntrantHeader header;
        for (std::size_t i = 0; i < EntrantHeader::kValueCount; ++i)
            header.values[i] = step.header[i];
        session_.setHeader(header);
        session_.start();
        model_.onEntryPage = true;
        model_.realTime = true;
        model_.modeButtonsShown = true;
        model_.saved = false;
        model_.header = step.header;
        model_.lines.clear();
        model_.keys.clear();
        model_.struckOut.clear();
        model_.workedKeys.clear();
        model_.ownsFile = false;
    }

    void chooseMode(bool realTime) {
        if (!model_.modeButtonsShown)
            return; // the buttons are gone: the operator cannot click them
        session_.chooseMode(realTime ? EntryMode::RealTime : EntryMode::Retrospective);
        model_.realTime = realTime;
    }

    void enter(const Row& row) {
        const EntryOutcome outcome = session_.enter(row, [] { return kClock; }).outcome;
        model_.modeButtonsShown = false;
        const std::string key = Model::key(row.station);
        const bool duplicate = model_.workedKeys.contains(key);
        if (outcome.refusedAsDuplicate != duplicate)
            fail("ENTER CONTACT refused " + Shown(row.station) + ": " +
                 (outcome.refusedAsDuplicate ? "yes" : "no"));
        if (outcome.nextSerial != Model::serial(model_.lines.size() + (duplicate ? 1 : 2)))
            fail("next serial after ENTER CONTACT is " + outcome.nextSerial);
        if (duplicate)
            return;
        const std::string date = model_.realTime ? kClock.shortDate : row.date;
        const std::string time = model_.realTime ? "00:05" : row.time;
        model_.lines.push_back(date + "\t" + time + "\t" + row.frequency + "\t" + key + row.report +
                               Model::serial(model_.lines.size() + 1) + "\t" + row.received + "\t" +
                               row.square + "\t" + row.notes);
        model_.keys.push_back(key);
        model_.struckOut.push_back(false);
        model_.workedKeys.insert(key);
        model_.saved = false;
    }

    // Delete on a contact, answered Yes: struck out, or restored unless its station was logged
    // again since.
    void strikeOutOrRestore(std::size_t place) {
        if (model_.lines.empty())
            return;
        place %= model_.lines.size();
        const bool struck = model_.struckOut[place];
        const bool refused = struck && model_.workedKeys.contains(model_.keys[place]);
        const SessionChange change = struck ? session_.restore(place) : session_.strikeOut(place);
        if (change.outcome.refusedAsDuplicate != refused)
            fail("Delete on contact " + std::to_string(place + 1) +
                 " refused: " + (change.outcome.refusedAsDuplicate ? "yes" : "no"));
        checkedLines_ = 0;
        if (refused)
            return;
        model_.struckOut[place] = !struck;
        if (struck)
            model_.workedKeys.insert(model_.keys[place]);
        else
            model_.workedKeys.erase(model_.keys[place]);
        model_.saved = false;
    }

    void dupTest(const Row& row) {
        if (session_.isDuplicate(row.station) !=
            model_.workedKeys.contains(Model::key(row.station)))
            fail("DUP TEST disagrees on " + Shown(row.station));
    }

    void save() {
        fileTouched_ = true;
        try {
            writeLogFile();
        } catch (const FileWriteError& error) {
            fail(std::string("save failed: ") + error.what());
            return;
        }
        // The first save of a log over another log's file keeps that file.
        if (model_.file && !model_.ownsFile && holdsAnotherLog(*model_.file))
            ++model_.keptLogs;
        model_.saved = true;
        model_.ownsFile = true;
        model_.file = model_.fileBytes();
    }

    bool holdsAnotherLog(const std::string& file) const {
        const std::string ours = model_.fileBytes();
        const std::string head = ours.substr(0, ours.find("\r\n\r\n") + 4);
        if (!file.starts_with(head))
            return true;
        std::set<std::string> lines(model_.lines.begin(), model_.lines.end());
        std::istringstream earlier(file.substr(head.size()));
        for (std::string line; std::getline(earlier, line);) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            if (!line.empty() && !lines.contains(line))
                return true;
        }
        return false;
    }

    std::vector<fs::path> keptLogs() const {
        std::vector<fs::path> kept;
        for (const auto& entry : fs::directory_iterator(directory_)) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with("conlog-2") && name.ends_with(".txt"))
                kept.push_back(entry.path());
        }
        return kept;
    }

    void saveFailing() {
        fileTouched_ = true;
        const std::string before = model_.fileBytes();
        bool failed = false;
        {
            // The file system refuses to let the file grow past half its size.
            const LoweredLimit limit(RLIMIT_FSIZE, before.size() / 2);
            try {
                writeLogFile();
            } catch (const FileWriteError&) {
                failed = true;
            }
        }
        if (!failed)
            fail("a save past the file-size limit reported success");
    }

    // The save as FINISHED does it: the log counts as saved once the file is complete.
    void writeLogFile() { session_.save(); }

    void leave(bool yes) {
        // EXIT asks exactly while the log is unsaved.
        if (session_.asksBeforeLeaving() == model_.saved)
            fail(std::string("EXIT ") + (model_.saved ? "asked" : "did not ask"));
        if (model_.saved || yes) {
            session_.leave();
            model_.onEntryPage = false;
            fileTouched_ = true; // the recovery copy went
        }
    }

    std::optional<std::string> check() {
        const OpenLog& log = session_.log();
        const std::vector<Contact>& contacts = log.contacts().entries();
        if (contacts.size() != model_.lines.size())
            return "the log holds " + std::to_string(contacts.size()) + " contacts, expected " +
                   std::to_string(model_.lines.size());
        for (std::size_t n = checkedLines_; n < contacts.size(); ++n) {
            std::string line;
            AppendContactLine(line, contacts[n]);
            if (line != model_.lines[n])
                return "contact " + std::to_string(n + 1) + " is " + Shown(line) + ", expected " +
                       Shown(model_.lines[n]);
            if ((contacts[n].state == ContactState::StruckOut) != model_.struckOut[n])
                return "contact " + std::to_string(n + 1) + " is " +
                       (model_.struckOut[n] ? "not struck out" : "struck out");
        }
        checkedLines_ = contacts.size();
        if (log.nextSerial() != Model::serial(contacts.size() + 1))
            return "the next serial is " + log.nextSerial();
        if (session_.isSaved() != model_.saved)
            return std::string("the log counts as ") + (model_.saved ? "unsaved" : "saved");
        return fileTouched_ ? checkFile() : std::nullopt;
    }

    // Only a save and EXIT change the directory, so it is read back after those alone. The
    // recovery copy is there exactly while the log is open.
    std::optional<std::string> checkFile() {
        fileTouched_ = false;
        if (ReadFile(logPath()) != model_.file)
            return "conlog.txt does not hold what the last successful save wrote";
        if (fs::exists(directory_ / kRecoveryCopyName) != model_.onEntryPage)
            return std::string("the recovery copy is ") + (model_.onEntryPage ? "missing" : "left");
        const std::vector<fs::path> kept = keptLogs();
        if (kept.size() != model_.keptLogs)
            return "earlier logs kept: " + std::to_string(kept.size()) + " where " +
                   std::to_string(model_.keptLogs) + " were saved over";
        for (const auto& entry : fs::directory_iterator(directory_))
            if (entry.path().filename() != "conlog.txt" &&
                entry.path().filename() != kRecoveryCopyName &&
                std::find(kept.begin(), kept.end(), entry.path()) == kept.end())
                return "left behind in the directory: " + entry.path().filename().string();
        return std::nullopt;
    }

    WorkingDirectory inFolder_;
    fs::path directory_;
    LogSession session_;
    Model model_;
    std::size_t checkedLines_ = 0;
    bool fileTouched_ = false;
    std::optional<std::string> error_;
};

// Runs the steps on a fresh log; the first disagreement, with the step it followed.
std::optional<std::string> RunSequence(const std::vector<Step>& steps, const fs::path& directory) {
    Run run(directory);
    for (std::size_t i = 0; i < steps.size(); ++i)
        if (auto error = run.apply(steps[i]))
            return "after step " + std::to_string(i + 1) + " (" + Describe(steps[i]) +
                   "): " + *error;
    return std::nullopt;
}

// Drops steps, then chunks of steps, while the sequence still fails.
template <typename Fails> std::vector<Step> Shrink(std::vector<Step> steps, const Fails& fails) {
    for (std::size_t chunk = steps.size() / 2; chunk >= 1; chunk /= 2) {
        bool shrunk = true;
        while (shrunk) {
            shrunk = false;
            for (std::size_t start = 0; start + chunk <= steps.size(); ++start) {
                std::vector<Step> shorter = steps;
                shorter.erase(shorter.begin() + static_cast<std::ptrdiff_t>(start),
                              shorter.begin() + static_cast<std::ptrdiff_t>(start + chunk));
                if (fails(shorter)) {
                    steps = std::move(shorter);
                    shrunk = true;
                    break;
                }
            }
        }
    }
    return steps;
}

std::string Report(std::uint64_t seed, const std::vector<Step>& steps, const std::string& error) {
    std::string text = "seed " + std::to_string(seed) + ": " + error + "\nshortest sequence:";
    for (std::size_t i = 0; i < steps.size(); ++i)
        text += "\n  " + std::to_string(i + 1) + ". " + Describe(steps[i]);
    return text;
}

fs::path ScratchBase() {
    // Saves flush to disk; memory-backed storage keeps thousands of them quick.
    const fs::path memory = "/dev/shm";
    std::error_code error;
    return fs::is_directory(memory, error) ? memory : fs::temp_directory_path();
}

std::uint64_t BaseSeed() {
    const QByteArray fromEnvironment = qgetenv("TESSARIN_MODEL_SEED");
    return fromEnvironment.isEmpty() ? 20261215 : fromEnvironment.toULongLong();
}

} // namespace

class ModelTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { std::signal(SIGXFSZ, SIG_IGN); }
    void randomSequencesAgreeWithTheModel();
    void shrinkFindsTheShortestFailingSequence();
};

void ModelTest::randomSequencesAgreeWithTheModel() {
    QTemporaryDir scratch(
        QString::fromStdString((ScratchBase() / "tessarin-model-XXXXXX").string()));
    QVERIFY(scratch.isValid());
    const fs::path directory = scratch.path().toStdString();
    const std::uint64_t baseSeed = BaseSeed();
    constexpr std::uint64_t kSequences = 2000;
    for (std::uint64_t n = 0; n < kSequences; ++n) {
        const std::uint64_t seed = baseSeed + n;
        const std::vector<Step> steps = Generator(seed).sequence(4 + seed % 40);
        const auto error = RunSequence(steps, directory);
        if (!error)
            continue;
        const auto fails = [&](const std::vector<Step>& candidate) {
            return !candidate.empty() && RunSequence(candidate, directory).has_value();
        };
        const std::vector<Step> shortest = Shrink(steps, fails);
        QFAIL(Report(seed, shortest, *RunSequence(shortest, directory)).c_str());
    }
}

void ModelTest::shrinkFindsTheShortestFailingSequence() {
    // A sequence "fails" when it enters a contact after a failing save: the shrinker must cut
    // a long random sequence down to those two steps.
    std::vector<Step> steps = Generator(7).sequence(60);
    steps.push_back(Step{Action::SaveFailing, {}, {}});
    steps.push_back(Step{Action::EnterContact, {}, {}});
    const auto fails = [](const std::vector<Step>& candidate) {
        bool failedSave = false;
        for (const Step& step : candidate) {
            failedSave = failedSave || step.action == Action::SaveFailing;
            if (failedSave && step.action == Action::EnterContact)
                return true;
        }
        return false;
    };
    const std::vector<Step> shortest = Shrink(steps, fails);
    QCOMPARE(shortest.size(), std::size_t{2});
    QCOMPARE(shortest[0].action, Action::SaveFailing);
    QCOMPARE(shortest[1].action, Action::EnterContact);
}

QTEST_GUILESS_MAIN(ModelTest)
#include "model_test.moc"
