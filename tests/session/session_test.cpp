// SPDX-License-Identifier: GPL-3.0-or-later
// The rules of the log session without any widget: what "saved" means, when EXIT asks, and how
// the recovery copy follows the log from BEGIN to EXIT, on real files in a folder of its own.
#include "durable_files/safe_replace.h"
#include "session/log_session.h"
#include "support/file_fixtures.h"
#include "support/log_fixture.h"

#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <sys/resource.h>

using namespace tessarin;
using namespace tessarin::testing;
namespace fs = std::filesystem;

namespace {

const fs::path kLog = "conlog.txt";
const fs::path kCopy = "conlog-recovery.txt";
const Clock kClock = [] { return ClockReading{"05/03/2019", 9, 7, ":"}; };

int contactRecords(const fs::path& copy = kCopy) {
    int count = 0;
    for (const QByteArray& line : readBytes(copy).split('\n'))
        count += line.startsWith("contact\t") ? 1 : 0;
    return count;
}

// A session begun with a header, as BEGIN begins it.
std::unique_ptr<LogSession> begunSession() {
    auto session = std::make_unique<LogSession>();
    session->setHeader({{"VHF Contest", "E71W"}});
    if (session->start() != CopyWrite::Written)
        return nullptr;
    return session;
}

// Another program with a log open in `folder`, in a process of its own: it logs one contact and
// holds its copy until the guard ends.
ProgramInChild anotherProgramLogging(const fs::path& folder) {
    return ProgramInChild([&folder](auto holdFor) {
        if (::chdir(folder.c_str()) != 0)
            return 1;
        const auto session = begunSession();
        holdFor(session && session->enter(Row("LZ1JH"), kClock).copied == CopyWrite::Written);
        return 0;
    });
}

} // namespace

class SessionTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> folder_;
    std::unique_ptr<WorkingDirectory> inFolder_;

private Q_SLOTS:
    void initTestCase() { IgnoreFileSizeSignal(); }
    void init() {
        folder_ = std::make_unique<QTemporaryDir>();
        QVERIFY(folder_->isValid());
        inFolder_ = std::make_unique<WorkingDirectory>(folder_->path().toStdString());
    }
    void cleanup() {
        inFolder_.reset();
        folder_.reset();
    }

    // Saved means one thing: the last save wrote every contact, and its file is still there
    // as written. A refused duplicate changes nothing; a commit, another program's save over the
    // file, a new log and a reopened one each make the log unsaved.
    void savedMeansTheFileHoldsEveryContact() {
        const auto session = begunSession();
        QVERIFY(session);
        QVERIFY(!session->isSaved());
        QVERIFY(session->asksBeforeLeaving());
        QVERIFY(!session->enter(Row("E71W"), kClock).outcome.refusedAsDuplicate);
        const FileIdentity written = session->save();
        QVERIFY(IsSameFile(kLog, written));
        QVERIFY(session->isSaved());
        QVERIFY(!session->asksBeforeLeaving());

        QVERIFY(session->enter(Row("E71W"), kClock).outcome.refusedAsDuplicate);
        QVERIFY(session->isSaved());
        QVERIFY(!session->enter(Row("LZ1JH"), kClock).outcome.refusedAsDuplicate);
        QVERIFY(!session->isSaved());

        session->save();
        QVERIFY(session->isSaved());
        ReplaceFileSafely(kLog, "another program's log\r\n");
        QVERIFY(!session->isSaved());
        QVERIFY(session->asksBeforeLeaving());

        session->save();
        QVERIFY(session->isSaved());
        QCOMPARE(session->start(), CopyWrite::Written);
        QVERIFY(!session->isSaved());
    }

    // A save that fails leaves the log unsaved and the last good file as it was.
    void aFailedSaveLeavesTheLogUnsaved() {
        const auto session = begunSession();
        QVERIFY(session);
        session->enter(Row("E71W"), kClock);
        session->save();
        const QByteArray good = readBytes(kLog);
        session->enter(Row("LZ1JH"), kClock);
        {
            const LoweredLimit limit(RLIMIT_FSIZE, static_cast<rlim_t>(good.size()));
            QVERIFY(limit.applied());
            QVERIFY_THROWS_EXCEPTION(FileWriteError, session->save());
        }
        QVERIFY(!session->isSaved());
        QCOMPARE(readBytes(kLog), good);
    }

    // From BEGIN to EXIT: the copy gets every committed contact and each mode change, a save
    // leaves it, leaving the log on purpose removes it.
    void theCopyFollowsTheLogUntilItIsLeft() {
        const auto session = begunSession();
        QVERIFY(session);
        QVERIFY(fs::exists(kCopy));
        QCOMPARE(session->chooseMode(EntryMode::Retrospective), std::optional(CopyWrite::Written));
        QCOMPARE(session->enter(Row("E71W"), kClock).copied, CopyWrite::Written);
        // A refused duplicate never reaches the copy.
        QCOMPARE(session->enter(Row("E71W"), kClock).copied, CopyWrite::NotProtected);
        QCOMPARE(contactRecords(), 1);
        QVERIFY(readBytes(kCopy).contains("mode\tretrospective\t"));

        session->save();
        QVERIFY(fs::exists(kCopy));
        session->leave();
        QVERIFY(!fs::exists(kCopy));
        QVERIFY(fs::exists(kLog));
    }

    // A normal end removes the copy of a log still open; a run that stops without it leaves
    // the copy, and the next session takes it over and goes on with the same log.
    void aCopyLeftBehindIsReopenedAndGoesOn() {
        {
            const auto ended = begunSession();
            QVERIFY(ended);
            ended->leave();
            QVERIFY(!fs::exists(kCopy));
        }
        {
            const auto stopped = begunSession();
            QVERIFY(stopped);
            stopped->chooseMode(EntryMode::Retrospective);
            stopped->enter(Row("E71W"), kClock);
            stopped->enter(Row("LZ1JH"), kClock);
        } // released where it lies, as a crash leaves it
        LogSession next;
        std::vector<FoundCopy> found = next.takeOverLeftCopies();
        QCOMPARE(found.size(), std::size_t{1});
        QCOMPARE(next.reopen(std::move(found[0])), CopyWrite::Written);
        QCOMPARE(next.log().header().values[0], std::string("VHF Contest"));
        QCOMPARE(next.log().mode(), EntryMode::Retrospective);
        QCOMPARE(next.log().nextSerial(), std::string("003"));
        QVERIFY(!next.isSaved());
        QVERIFY(next.enter(Row("E71W"), kClock).outcome.refusedAsDuplicate);
        QCOMPARE(next.enter(Row("S51A"), kClock).copied, CopyWrite::Written);
        QCOMPARE(contactRecords(), 3);
    }

    // The score follows every committed contact and nothing else: a refused duplicate adds
    // nothing, BEGIN starts from zero, and a reopened copy counts its contacts again.
    void theScoreFollowsTheCommittedContacts() {
        {
            LogSession stopped;
            stopped.setHeader({{"VHF Contest", "LZ1JH", "", "", "", "", "", "KN12PQ"}});
            QCOMPARE(stopped.start(), CopyWrite::Written);
            QCOMPARE(stopped.enter(Row("UT5DV", "001", "KN18DO"), kClock).scored.points, 663L);
            const SessionEntry refused = stopped.enter(Row("UT5DV", "002", "KN18DO"), kClock);
            QVERIFY(refused.outcome.refusedAsDuplicate);
            QCOMPARE(refused.scored.points, 0L);
            QCOMPARE(stopped.enter(Row("LZ6Z", "003", "KN13OL"), kClock).scored.points, 89L);
            QCOMPARE(stopped.score().contacts(), std::size_t{2});
            QCOMPARE(stopped.score().points(), 752LL);
        } // left where it lies, as a crash leaves it
        LogSession next;
        std::vector<FoundCopy> found = next.takeOverLeftCopies();
        QCOMPARE(found.size(), std::size_t{1});
        next.reopen(std::move(found[0]));
        QCOMPARE(next.score().points(), 752LL);
        QCOMPARE(next.score().last()->call, std::string("LZ6Z"));
        next.leave();
        next.start();
        QCOMPARE(next.score().contacts(), std::size_t{0});
        QCOMPARE(next.score().points(), 0LL);
    }

    // EXPORT writes beside the saved log, and never over the log file itself.
    void theExportGoesBesideTheLogAndNeverOverIt() {
        const auto session = begunSession();
        QVERIFY(session);
        // Stamped with its instant, as the program's clock stamps: no date text is read back.
        TypedRow row = Row("UT5DV", "59001", "KN18DO");
        row.frequency = "144.300";
        session->enter(row, [] { return ClockReading{"x", 9, 7, ":", 1557220020}; });
        QCOMPARE(session->saveFolder(), fs::current_path());
        const ExportPlan plan = PlanExport(session->log(), ContestFormat::Adif, TimeReading{},
                                           ProgramStampAt("T", "1", 0));
        session->save();
        const QByteArray saved = readBytes(kLog);
        QVERIFY_THROWS_EXCEPTION(
            ExportRefusal,
            session->writeExport(plan, {fs::current_path() / kLog}, ExistingFile::Replace));
        QCOMPARE(readBytes(kLog), saved);
        const fs::path file = session->saveFolder() / "log.adi";
        QCOMPARE(session->writeExport(plan, {file}, ExistingFile::Keep),
                 std::vector<fs::path>{file});
        QVERIFY(readBytes("log.adi").contains("<CALL:5>UT5DV"));
    }

    // Two programs in one folder keep a copy each, and neither takes over the other's.
    void severalCopiesAtOnceKeepApart() {
        const auto first = begunSession();
        const auto second = begunSession();
        QVERIFY(first && second);
        first->enter(Row("E71W"), kClock);
        second->enter(Row("LZ1JH"), kClock);
        second->enter(Row("S51A"), kClock);
        QCOMPARE(contactRecords(kCopy), 1);
        QCOMPARE(contactRecords("conlog-recovery-2.txt"), 2);
        LogSession third;
        QVERIFY(third.takeOverLeftCopies().empty());
        second->leave();
        QVERIFY(fs::exists(kCopy));
        QVERIFY(!fs::exists("conlog-recovery-2.txt"));
    }

    // A copy that fails in the middle of a log is reported once; the log goes on in memory and
    // the copy left behind says that contacts are missing from it.
    void aCopyFailingInTheMiddleIsReportedOnce() {
        const auto session = begunSession();
        QVERIFY(session);
        QCOMPARE(session->enter(Row("E71W"), kClock).copied, CopyWrite::Written);
        {
            const LoweredLimit limit(RLIMIT_FSIZE, static_cast<rlim_t>(fs::file_size(kCopy)));
            QVERIFY(limit.applied());
            QCOMPARE(session->enter(Row("LZ1JH"), kClock).copied, CopyWrite::FirstFailure);
            QVERIFY(session->copyFailure());
            QCOMPARE(session->copyFailure()->systemError, EFBIG);
        }
        QCOMPARE(session->enter(Row("S51A"), kClock).copied, CopyWrite::NotProtected);
        // The mode is the log's from its first contact on: nothing to write, nothing changes.
        QVERIFY(!session->chooseMode(EntryMode::Retrospective));
        QCOMPARE(session->log().mode(), EntryMode::RealTime);
        QCOMPARE(session->log().contacts().size(), std::size_t{3});
        QCOMPARE(contactRecords(), 1);
        QVERIFY(readBytes(kCopy).contains("state\tsome-missing\t"));
        // FINISHED still saves the whole log.
        session->save();
        QCOMPARE(readBytes(kLog).count("\r\n"), 13);
    }

    // The save and the copy go to the same folder: the one the program was started in, even
    // once it has been deleted and made again.
    void theCopyAndTheSaveShareTheFolder() {
        const fs::path started = fs::current_path();
        LogSession session;
        fs::remove_all(started);
        fs::create_directory(started);
        QCOMPARE(session.start(), CopyWrite::Written);
        session.save();
        QVERIFY(fs::exists(started / kCopy));
        QVERIFY(fs::exists(started / kLog));
    }

    // The folder deleted and made again while a log is open, another program then logging in the
    // new one under the copy's first name: this log's save goes into the new folder, and leaving
    // the log removes nothing of the other program's, whose copy has the name this log's had.
    void leavingAfterTheFolderWasMadeAgainSparesAnotherProgramsCopy() {
        const fs::path started = fs::current_path();
        const auto session = begunSession();
        QVERIFY(session);
        QCOMPARE(session->enter(Row("E71W"), kClock).copied, CopyWrite::Written);
        fs::remove_all(started);
        fs::create_directory(started);
        const ProgramInChild other = anotherProgramLogging(started);
        QVERIFY(other.started());
        const QByteArray othersCopy = readBytes(started / kCopy);
        QVERIFY(othersCopy.contains("\tLZ1JH\t"));

        session->save();
        QVERIFY(session->isSaved());
        QVERIFY(readBytes(started / kLog).contains("E71W"));
        session->leave();
        QCOMPARE(readBytes(started / kCopy), othersCopy);
    }
};

QTEST_GUILESS_MAIN(SessionTest)
#include "session_test.moc"
