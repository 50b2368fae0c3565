// SPDX-License-Identifier: GPL-3.0-or-later
// The entry row's rules without a widget, or even an application: each thing the operator does,
// and the view of the row the page is then to paint (what is filled and cleared, what is offered,
// where the focus goes, what a screen reader hears, which message shows), on a real log session
// in a folder of its own.
#include "durable_files/safe_replace.h"
#include "presentation/entry_row.h"
#include "support/file_fixtures.h"
#include "support/log_fixture.h"
#include "support/recovery_fixture.h"

#include <QTemporaryDir>
#include <QTest>
#include <map>
#include <memory>
#include <optional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace tessarin;
using namespace tessarin::testing;

using FieldTexts = std::map<tessarin::RowField, std::string>;
Q_DECLARE_METATYPE(FieldTexts)
Q_DECLARE_METATYPE(tessarin::RowField)
Q_DECLARE_METATYPE(tessarin::EntryMode)
Q_DECLARE_METATYPE(std::string)

namespace {

const Clock kClock = [] { return ClockReading{"05/03/2019", 9, 7, ":"}; };

// The fields a view fills, as a map; absent fields keep what they hold.
FieldTexts Filled(const RowView& view) {
    FieldTexts filled;
    for (const auto& [field, text] : view.texts)
        filled[field] = text;
    return filled;
}

TypedRow TypedFor(std::string station, std::string square = "KN22TK") {
    TypedRow row = Row(std::move(station), "001", std::move(square));
    row.frequency = "144300";
    return row;
}

// A folder in which no name can be removed while the guard lives: for an ordinary user one
// without write permission, for root (whom permissions do not stop) an immutable one.
class FolderKeepingItsNames {
public:
    explicit FolderKeepingItsNames(const fs::path& folder) : folder_(folder) {
        if (::geteuid() == 0) {
            immutable_.emplace(folder);
            applied_ = immutable_->applied();
        } else {
            applied_ = ::chmod(folder.c_str(), 0555) == 0;
        }
    }
    FolderKeepingItsNames(const FolderKeepingItsNames&) = delete;
    FolderKeepingItsNames& operator=(const FolderKeepingItsNames&) = delete;
    ~FolderKeepingItsNames() {
        if (!immutable_ && applied_)
            ::chmod(folder_.c_str(), 0700);
    }
    bool applied() const { return applied_; }

private:
    fs::path folder_;
    std::optional<ImmutableFolder> immutable_;
    bool applied_ = false;
};

} // namespace

class EntryRowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> folder_;
    std::unique_ptr<WorkingDirectory> inFolder_;
    std::unique_ptr<LogSession> session_;
    std::unique_ptr<EntryRow> row_;

    EntryRow& begun(const EntrantHeader& header = {{"VHF Contest", "E71W"}}) {
        row_->begin(header);
        return *row_;
    }

private Q_SLOTS:
    void initTestCase() { IgnoreFileSizeSignal(); }
    void init() {
        folder_ = std::make_unique<QTemporaryDir>();
        QVERIFY(folder_->isValid());
        inFolder_ = std::make_unique<WorkingDirectory>(folder_->path().toStdString());
        session_ = std::make_unique<LogSession>();
        row_ = std::make_unique<EntryRow>(*session_, kClock);
    }
    void cleanup() {
        row_.reset();
        if (session_)
            session_->leave();
        session_.reset();
        inFolder_.reset();
        folder_.reset();
    }

    // BEGIN: the list afresh, RPT offered, SER NO 001, the mode open, the focus back where it
    // was (FREQ the first time), nothing logged to tell.
    void beginOpensAnEmptyRow() {
        const RowView view = row_->begin({{"VHF Contest", "E71W", {}, {}, {}, {}, {}, "KN22TK"}});
        QCOMPARE(view.list, ListChange::Refill);
        QCOMPARE(Filled(view), FieldTexts({{RowField::Report, "59"}}));
        QCOMPARE(view.nextSerial, std::optional<std::string>("001"));
        QVERIFY(view.mode && view.mode->choosable && view.mode->mode == EntryMode::RealTime);
        QCOMPARE(view.focus, std::optional(RowField::Frequency));
        QVERIFY(view.focusReturnsToLastField);
        QCOMPARE(view.loggedNews, std::optional<std::string>(""));
        QCOMPARE(view.scoreLine, std::optional<std::string>("0 contacts · 0 points · 0 squares"));
        QVERIFY(view.messages.empty() && view.rowReady && !view.left);
    }

    // ENTER CONTACT, committed, in each mode: the previous row, the row cleared but for what
    // carries over, RPT offered again, the focus where the next contact starts.
    void aCommittedContactClearsTheRowForTheNext_data() {
        QTest::addColumn<EntryMode>("mode");
        QTest::addColumn<FieldTexts>("filled");
        QTest::addColumn<RowField>("focus");
        const FieldTexts cleared{{RowField::Report, "59"}, {RowField::Station, ""},
                                 {RowField::Received, ""}, {RowField::Square, ""},
                                 {RowField::Notes, ""},    {RowField::Time, ""}};
        QTest::newRow("real time: FREQ stays, STATION next")
            << EntryMode::RealTime << cleared << RowField::Station;
        auto withDate = cleared;
        withDate[RowField::Date] = "20160514";
        QTest::newRow("retrospective: the date stays, TIME next")
            << EntryMode::Retrospective << withDate << RowField::Time;
    }
    void aCommittedContactClearsTheRowForTheNext() {
        QFETCH(EntryMode, mode);
        QFETCH(FieldTexts, filled);
        QFETCH(RowField, focus);
        begun({{"VHF Contest", "E71W", {}, {}, {}, {}, {}, "KN12PQ"}});
        QVERIFY(row_->chooseMode(mode).messages.empty());
        TypedRow typed = TypedFor("LZ6Z", "KN13OL");
        typed.date = "20160514";
        typed.time = "1402";
        const RowView view = row_->enter(typed);

        QCOMPARE(Filled(view), filled);
        QVERIFY(view.previous);
        QCOMPARE(view.previous->station, std::string("LZ6Z"));
        QCOMPARE(view.previous->serial, std::string("001"));
        QCOMPARE(view.list, ListChange::Append);
        QCOMPARE(view.appended->station, std::string("LZ6Z"));
        QCOMPARE(view.nextSerial, std::optional<std::string>("002"));
        QCOMPARE(view.focus, std::optional(focus));
        QVERIFY(!view.focusReturnsToLastField);
        QVERIFY(view.loggedNews);
        QCOMPARE(QString::fromStdString(*view.loggedNews),
                 QStringLiteral("Logged: LZ6Z serial 001, 88 km. Next serial 002."));
        QVERIFY(view.scoreLine);
        QVERIFY2(view.scoreLine->starts_with("1 contact · 89 points"), view.scoreLine->c_str());
        QVERIFY(view.mode && !view.mode->choosable && view.mode->mode == mode);
        QVERIFY(view.messages.empty() && view.rowReady);
    }

    // The previous row shows the stamp as it stands in the file, its separator included, in
    // either mode, and the other fields as logged.
    void thePreviousRowShowsTheStampAsFiled_data() {
        QTest::addColumn<EntryMode>("mode");
        QTest::addColumn<std::string>("date");
        QTest::addColumn<std::string>("time");
        QTest::newRow("real time: the clock's stamp")
            << EntryMode::RealTime << std::string("05/03/2019\t") << std::string("09:07\t");
        QTest::newRow("retrospective: the stamp typed")
            << EntryMode::Retrospective << std::string("20160514\t") << std::string("1402\t");
    }
    void thePreviousRowShowsTheStampAsFiled() {
        QFETCH(EntryMode, mode);
        QFETCH(std::string, date);
        QFETCH(std::string, time);
        begun();
        QVERIFY(row_->chooseMode(mode).messages.empty());
        TypedRow typed = TypedFor("LZ6Z", "KN13OL");
        typed.date = "20160514";
        typed.time = "1402";
        typed.notes = "\tCW";
        const RowView view = row_->enter(typed);
        QVERIFY(view.previous);
        const PreviousRow& shown = *view.previous;
        const std::vector<std::string> fields{shown.date,     shown.time,   shown.frequency,
                                              shown.station,  shown.serial, shown.report,
                                              shown.received, shown.square, shown.notes};
        QCOMPARE(fields, (std::vector<std::string>{date, time, "144300", "LZ6Z", "001", "59", "001",
                                                   "KN13OL", "\tCW"}));
    }

    // BEGIN gives the focus back to the field of the page that had it last, never to a button:
    // a Space meant for the new log would press it. After a contact the focus goes where the
    // next one starts, whatever had it.
    void onlyAFieldTakesTheFocusBack() {
        const RowView begin = row_->begin({{"VHF Contest", "E71W"}});
        QVERIFY(begin.takesFocusBack(PageControl::Field));
        QVERIFY(!begin.takesFocusBack(PageControl::Button));
        QVERIFY(!begin.takesFocusBack(PageControl::Other));
        const RowView entered = row_->enter(TypedFor("LZ6Z"));
        QVERIFY(!entered.takesFocusBack(PageControl::Field));
    }

    // A duplicate: listed, refused, told; the row stays as typed with the call to mend.
    void aDuplicateLeavesTheRowToMend() {
        begun();
        row_->enter(TypedFor("YU1EV"));
        const RowView view = row_->enter(TypedFor("YU1EV"));
        QVERIFY(view.texts.empty());
        QVERIFY(!view.previous && !view.nextSerial && !view.scoreLine && !view.loggedNews);
        QCOMPARE(view.list, ListChange::Append);
        QCOMPARE(view.messages, std::vector<std::string>{"DUPLICATE CONTACT"});
        QCOMPARE(view.focus, std::optional(RowField::Station));
        QVERIFY(!view.rowReady);
        QCOMPARE(row_->log().nextSerial(), std::string("002"));
    }

    // The mode is chosen before the first ENTER CONTACT; after it, asking changes nothing.
    void theModeStaysOnceAContactIsEntered() {
        begun();
        QVERIFY(row_->chooseMode(EntryMode::Retrospective).mode->choosable);
        row_->enter(TypedFor("LZ1JH"));
        const RowView refused = row_->chooseMode(EntryMode::RealTime);
        QVERIFY(refused.mode && !refused.mode->choosable);
        QCOMPARE(refused.mode->mode, EntryMode::Retrospective);
        QCOMPARE(row_->log().mode(), EntryMode::Retrospective);
    }

    // DUP TEST, FINISHED and EXIT: their messages and the question before leaving unsaved.
    void testSaveAndLeaveSayWhatTheyDid() {
        begun();
        QVERIFY(row_->testForDuplicate("LZ1JH").messages.empty());
        row_->enter(TypedFor("LZ1JH"));
        QCOMPARE(row_->testForDuplicate("LZ1JH").messages,
                 std::vector<std::string>{"DUPLICATE CONTACT"});

        const RowView asked = row_->leave(false);
        QCOMPARE(asked.question,
                 std::optional<std::string>("ARE YOU SURE, You will lose your contacts !!"));
        QVERIFY(!asked.left);
        QCOMPARE(row_->save().messages, std::vector<std::string>{"log is saved in conlog.txt"});
        const RowView left = row_->leave(false);
        QVERIFY(!left.question && left.left && left.messages.empty());
        QVERIFY(!std::filesystem::exists("conlog-recovery.txt"));
    }

    // A reopened log goes on as after its last commit: the last contact in the previous row,
    // FREQ and the date of the last contact carried over, the focus where the next one starts.
    void aReopenedLogGoesOnAsAfterItsLastContact() {
        begun();
        row_->chooseMode(EntryMode::Retrospective);
        TypedRow typed = TypedFor("LZ1JH");
        typed.date = "20160514";
        typed.time = "1402";
        typed.frequency = "432200";
        row_->enter(typed);
        // The program goes as in a crash: its copy stays.
        row_.reset();
        session_.reset();

        session_ = std::make_unique<LogSession>();
        row_ = std::make_unique<EntryRow>(*session_, kClock);
        std::vector<FoundCopy> found = session_->takeOverLeftCopies();
        QCOMPARE(found.size(), 1U);
        const RowView view = row_->reopen(std::move(found[0]));
        // The session holds the reopened log's header, for the set-up page's next BEGIN.
        QCOMPARE(row_->log().header().values[0], std::string("VHF Contest"));
        const auto filled = Filled(view);
        QCOMPARE(filled.at(RowField::Frequency), std::string("432200"));
        QCOMPARE(filled.at(RowField::Date), std::string("20160514"));
        QCOMPARE(filled.at(RowField::Station), std::string());
        QCOMPARE(view.previous->station, std::string("LZ1JH"));
        QCOMPARE(view.list, ListChange::Refill);
        QCOMPARE(view.nextSerial, std::optional<std::string>("002"));
        QCOMPARE(view.focus, std::optional(RowField::Time));
        QVERIFY(view.mode && !view.mode->choosable);
        QVERIFY(view.rowReady);
        QVERIFY(view.scoreLine);
        QVERIFY2(view.scoreLine->starts_with("1 contact · "), view.scoreLine->c_str());
    }

    // BEGIN after a log: a fresh log whatever the last one left (its mode, its serials); the
    // previous row is not repainted, and the first contact is told without a distance when no
    // grid square was given.
    void aSecondBeginStartsAfresh() {
        begun();
        row_->chooseMode(EntryMode::Retrospective);
        row_->enter(TypedFor("LZ1JH"));
        QVERIFY(row_->leave(true).left);

        const RowView view = row_->begin({{"Contest two"}});
        QCOMPARE(session_->log().header().values[0], std::string("Contest two"));
        QCOMPARE(view.list, ListChange::Refill);
        QCOMPARE(view.nextSerial, std::optional<std::string>("001"));
        QVERIFY(view.mode && view.mode->choosable && view.mode->mode == EntryMode::RealTime);
        QVERIFY(!view.previous);
        QCOMPARE(view.loggedNews, std::optional<std::string>(""));
        QCOMPARE(view.scoreLine,
                 std::optional<std::string>(
                     "0 contacts · points need your grid square on the set-up page · 0 squares"));
        QVERIFY(!row_->isWorkedBefore("LZ1JH"));

        const RowView first = row_->enter(TypedFor("YT0B"));
        QCOMPARE(first.loggedNews,
                 std::optional<std::string>("Logged: YT0B serial 001. Next serial 002."));
    }

    // The mode can be chosen back and forth until the first contact.
    void theModeIsTheLastChosenBeforeTheFirstContact() {
        begun();
        QCOMPARE(row_->chooseMode(EntryMode::Retrospective).mode->mode, EntryMode::Retrospective);
        const RowView back = row_->chooseMode(EntryMode::RealTime);
        QVERIFY(back.mode && back.mode->choosable && back.mode->mode == EntryMode::RealTime);
        QVERIFY(back.texts.empty() && !back.focus && back.messages.empty());
        QCOMPARE(row_->enter(TypedFor("LZ1JH")).focus, std::optional(RowField::Station));
    }

    // A refused duplicate is listed as typed, with the serial it would have had; the next
    // contact takes that serial.
    void theContactAfterARefusedDuplicateTakesItsSerial() {
        begun();
        row_->enter(TypedFor("YT0B"));
        TypedRow again = TypedFor("YT0B");
        again.report = "55";
        const RowView refused = row_->enter(again);
        QVERIFY(refused.appended);
        QCOMPARE(refused.appended->serial, std::string("002"));
        QCOMPARE(refused.appended->report, std::string("55"));
        const RowView next = row_->enter(TypedFor("YU7ZX"));
        QCOMPARE(next.previous->serial, std::string("002"));
        QCOMPARE(next.nextSerial, std::optional<std::string>("003"));
    }

    // DUP TEST and FINISHED only tell: nothing in the row changes and the focus stays.
    void testAndSaveChangeNothingInTheRow() {
        begun();
        row_->enter(TypedFor("YT0B"));
        for (const RowView& view : {row_->testForDuplicate("YT0B"), row_->save()}) {
            QVERIFY(view.texts.empty() && !view.focus && !view.previous && !view.nextSerial &&
                    !view.scoreLine);
            QCOMPARE(view.list, ListChange::Keep);
            QVERIFY(!view.mode && !view.rowReady && !view.left && !view.question);
            QCOMPARE(view.messages.size(), std::size_t{1});
        }
    }

    // The question before leaving an unsaved log, under its caption; until the operator agrees
    // the log goes on, and a save that failed leaves it unsaved.
    void leavingUnsavedAsksUntilAgreed() {
        begun();
        row_->enter(TypedFor("HG1W"));
        const RowView asked = row_->leave(false);
        QCOMPARE(asked.questionCaption, std::string("morlent"));
        QVERIFY(!asked.left && asked.texts.empty() && !asked.focus);
        QCOMPARE(row_->enter(TypedFor("LZ4PA")).previous->serial, std::string("002"));

        row_->save();
        QVERIFY(std::filesystem::remove("conlog.txt"));
        std::filesystem::create_directory("conlog.txt");
        QVERIFY_THROWS_EXCEPTION(FileWriteError, row_->save());
        QVERIFY(row_->leave(false).question);
        QVERIFY(std::filesystem::exists("conlog-recovery.txt"));
        QVERIFY(row_->leave(true).left);
        QVERIFY(!std::filesystem::exists("conlog-recovery.txt"));
    }

    // STATION's worked-before mark asks the duplicate rule of the typed text.
    void workedBeforeIsTheDuplicateRule_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("worked");
        QTest::newRow("in the log") << "YT0B" << true;
        QTest::newRow("trailing spaces") << "YT0B  " << true;
        QTest::newRow("another letter case") << "yt0b" << false;
        QTest::newRow("part of a call in the log") << "YT0" << false;
        QTest::newRow("longer call") << "YT0BX" << false;
        QTest::newRow("leading space") << " YT0B" << false;
        QTest::newRow("empty") << "" << false;
    }
    void workedBeforeIsTheDuplicateRule() {
        QFETCH(QString, typed);
        QFETCH(bool, worked);
        begun();
        row_->enter(TypedFor("YT0B"));
        row_->enter(TypedFor("YU4ZZ"));
        QCOMPARE(row_->isWorkedBefore(typed.toStdString()), worked);
        QCOMPARE(row_->testForDuplicate(typed.toStdString()).messages.size(),
                 std::size_t(worked ? 1 : 0));
    }

    // With a radio, RPT offers the report of its mode at BEGIN and after each contact.
    void rptOffersTheRadiosReport() {
        RadioState radio;
        radio.hear({{true, "radio answering"}, RadioReading{"144.050", RadioMode::Cw}});
        row_->useRadio(&radio);
        QCOMPARE(Filled(row_->begin({})).at(RowField::Report), std::string("599"));
        QCOMPARE(Filled(row_->enter(TypedFor("YT0B"))).at(RowField::Report), std::string("599"));
        radio.hear({{true, "radio answering"}, RadioReading{"144.300", RadioMode::Other}});
        QCOMPARE(Filled(row_->enter(TypedFor("YU4ZZ"))).at(RowField::Report), std::string("59"));
        QCOMPARE(row_->offeredReport(), std::string("59"));
    }

    // What a write to the recovery copy needs telling is told once, at the action it happened in.
    void theCopysTroublesAreToldOnce() {
        begun();
        row_->enter(TypedFor("YT0B"));
        QVERIFY(std::filesystem::remove("conlog-recovery.txt"));
        QCOMPARE(row_->enter(TypedFor("YU4ZZ")).messages,
                 std::vector<std::string>{
                     "The recovery copy of this log was deleted or replaced by another program. A "
                     "new copy of the whole log was written as conlog-recovery.txt."});
        QVERIFY(row_->enter(TypedFor("9A1N")).messages.empty());
        {
            const LoweredLimit limit(RLIMIT_FSIZE, static_cast<rlim_t>(std::filesystem::file_size(
                                                       "conlog-recovery.txt")));
            QVERIFY(limit.applied());
            const RowView failed = row_->enter(TypedFor("S51A"));
            QCOMPARE(failed.messages.size(), std::size_t{1});
            QVERIFY2(failed.messages[0].starts_with(
                         "This log is not protected against a crash until it is saved with "
                         "FINISHED: the recovery copy cannot be written ("),
                     failed.messages[0].c_str());
        }
        const RowView goesOn = row_->enter(TypedFor("LZ1JH"));
        QVERIFY(goesOn.messages.empty());
        QCOMPARE(goesOn.nextSerial, std::optional<std::string>("006"));
    }

    // The contact that takes the copy past its mark tells the operator, once; logging goes on.
    void aNearlyFullCopyIsToldOnce() {
        const std::size_t contacts = leaveNearlyFullCopy(".", {{"VHF Contest", "E71W"}});
        QVERIFY(contacts > 0);
        std::vector<FoundCopy> found = session_->takeOverLeftCopies();
        QCOMPARE(found.size(), 1U);
        row_->reopen(std::move(found[0]));
        QCOMPARE(row_->enter(TypedFor("YT0B")).messages,
                 std::vector<std::string>{"The recovery copy of this log is nearly full: it holds "
                                          "at most 64 MiB. Once it is full, only FINISHED "
                                          "protects the log against a crash."});
        QVERIFY(row_->enter(TypedFor("YU4ZZ")).messages.empty());
        QCOMPARE(row_->log().contacts().size(), contacts + 2);
    }

    // EXIT, or the end of the program, in a folder that no longer lets the copy go: told, and
    // the log is left all the same.
    void aCopyThatCannotBeRemovedIsTold_data() {
        QTest::addColumn<bool>("byExit");
        QTest::newRow("EXIT") << true;
        QTest::newRow("the end of the program") << false;
    }
    void aCopyThatCannotBeRemovedIsTold() {
        QFETCH(bool, byExit);
        begun();
        row_->enter(TypedFor("YT0B"));
        row_->save();
        RowView view;
        {
            const FolderKeepingItsNames locked(".");
            // An ordinary user's folder always can; root's only where the flag is allowed.
            if (!locked.applied() && ::geteuid() == 0)
                QSKIP("root cannot make the folder immutable here (a container without "
                      "CAP_LINUX_IMMUTABLE, or a file system without the flag)");
            QVERIFY(locked.applied());
            view = byExit ? row_->leave(false) : row_->endProgram();
        }
        QCOMPARE(view.left, byExit);
        QCOMPARE(view.messages.size(), std::size_t{1});
        QVERIFY2(view.messages[0].starts_with("The recovery copy conlog-recovery.txt could not be "
                                              "removed ("),
                 view.messages[0].c_str());
        QVERIFY2(view.messages[0].ends_with("). It is marked as closed, so the next start removes "
                                            "it without asking."),
                 view.messages[0].c_str());
    }

    // BEGIN in a folder where the copy cannot be written: told once, after the page is up.
    void aCopyThatCannotBeStartedIsTold() {
        const LoweredLimit limit(RLIMIT_FSIZE, 8);
        QVERIFY(limit.applied());
        const RowView view = row_->begin({});
        QCOMPARE(view.messages.size(), std::size_t{1});
        QVERIFY2(view.messages[0].starts_with("This log is not protected against a crash"),
                 view.messages[0].c_str());
        QVERIFY(row_->enter(TypedFor("YT0B")).messages.empty());
    }

    // The rate follows the score: in real time as of the newest contact's instant, and as of
    // the clock when the page asks each minute; in retrospective entry from the typed times.
    void theScoreLineEndsWithTheRate() {
        std::int64_t now = 1462629660; // 2016-05-07 14:01 UTC
        row_->setClock([&now] { return ClockReading{"07/05/2016", 14, 1, ":", now}; });
        begun();
        QVERIFY(!row_->scoreLine().ends_with("last hour"));
        row_->enter(TypedFor("LZ6Z"));
        now += 300;
        const RowView view = row_->enter(TypedFor("LZ2HQ"));
        QVERIFY2(view.scoreLine->ends_with(" · rate 12/h last 10 min · 2/h last hour"),
                 view.scoreLine->c_str());
        now += 400; // the first is 11 minutes old
        QVERIFY(row_->scoreLineNow().ends_with(" · rate 6/h last 10 min · 2/h last hour"));
        now += 3600;
        QVERIFY(row_->scoreLineNow().ends_with(" · rate 0/h last 10 min · 0/h last hour"));
        // A clock that does not know the instant shows no rate.
        row_->setClock(kClock);
        QVERIFY(!row_->scoreLineNow().ends_with("last hour"));

        row_->leave(true);
        begun();
        row_->chooseMode(EntryMode::Retrospective);
        TypedRow late = TypedFor("LZ6Z");
        late.date = "2016-05-07";
        late.time = "23:58";
        row_->enter(late);
        TypedRow early = TypedFor("LZ2HQ");
        early.date = "2016-05-08";
        early.time = "00:03";
        QVERIFY(
            row_->enter(early).scoreLine->ends_with(" · rate 12/h last 10 min · 2/h last hour"));
    }

    // A contact taken from WSJT-X is entered by the same rules as a typed one, stamped at its
    // own instant, and in the recovery copy when the view comes back; the row the operator is
    // typing and the focus stay as they are. The same call again is a refused duplicate.
    void aTakenContactLeavesTheRowAsItIs() {
        begun();
        const Clock stampAt = [] { return ClockReading{"03/01/2027", 14, 7, ":", 1798985220}; };
        const RowView view = row_->enterTaken(TypedFor("DL1ABC", "JO62QM"), 1798985220, stampAt);
        QVERIFY(view.texts.empty());
        QVERIFY(!view.focus && !view.rowReady && view.messages.empty());
        QCOMPARE(view.previous->station, std::string("DL1ABC"));
        QCOMPARE(view.previous->time, std::string("14:07\t"));
        QCOMPARE(view.nextSerial, std::optional<std::string>("002"));
        QCOMPARE(view.list, ListChange::Append);
        QVERIFY(view.loggedNews && view.loggedNews->starts_with("Logged: DL1ABC serial 001"));
        QVERIFY(view.mode && !view.mode->choosable);
        const Contact& logged = row_->log().contacts().contacts().back();
        QCOMPARE(logged.utcSeconds, std::optional<std::int64_t>(1798985220));
        QCOMPARE(logged.date, std::string("03/01/2027"));
        QVERIFY(readBytes(session_->copyPath()).contains("DL1ABC"));

        const RowView again = row_->enterTaken(TypedFor("DL1ABC"), 1798985280, stampAt);
        QCOMPARE(again.messages, std::vector<std::string>{"DUPLICATE CONTACT"});
        QVERIFY(!again.previous && !again.focus && again.texts.empty());
        QCOMPARE(again.list, ListChange::Append);
        QCOMPARE(row_->log().nextSerial(), std::string("002"));
    }

    // In retrospective entry a taken contact has its UTC date and time, as a contact typed from
    // a UTC paper log: the day it began, just before midnight.
    void aTakenContactInRetrospectiveEntryIsInUtc() {
        begun();
        row_->chooseMode(EntryMode::Retrospective);
        const Clock unused = [] { return ClockReading{"never", 0, 0, ":"}; };
        const RowView view = row_->enterTaken(TypedFor("DL1ABC"), 1799020770, unused);
        QCOMPARE(view.previous->date, std::string("2027-01-03\t"));
        QCOMPARE(view.previous->time, std::string("23:59\t"));
        QVERIFY(!row_->log().contacts().contacts().back().utcSeconds);
        QVERIFY(view.texts.empty());
    }
};

QTEST_APPLESS_MAIN(EntryRowTest)
#include "entry_row_test.moc"
