// SPDX-License-Identifier: GPL-3.0-or-later
// The recovery copy attacked: another user's copy in a shared folder, files that grow while they
// are read or claim more than they hold, damaged records, a copy deleted or replaced under a
// running program, a copy that outgrows what the reader takes, a folder made read-only, and
// values that this program never writes. Real files, the real user "nobody", real processes.
#include "core/open_log.h"
#include "durable_files/safe_replace.h"
#include "recovery/recovery_copy.h"
#include "support/file_fixtures.h"
#include "support/other_user_main.h"
#include "support/recovery_fixture.h"

#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <limits>
#include <string>
#include <string_view>
#include <sys/file.h>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

using namespace tessarin;
using namespace tessarin::testing;
namespace fs = std::filesystem;

namespace {

std::string copyText(const EntrantHeader& header, const Contacts& contacts) {
    std::string text = RecoveryStartText(header, EntryMode::RealTime);
    for (const Contact& contact : contacts)
        text += RecoveryContactRecord(contact);
    return text;
}

void handOver(const fs::path& path, const UserIds& user) {
    QCOMPARE(::chown(path.c_str(), user.uid, user.gid), 0);
}

// Another program growing a copy right after the reader looked at its size: armed with a file,
// the first fstat() of that file anywhere in this process answers with the size as it was, and
// the file is then made a terabyte long (sparse) before the caller reads a byte of it. The link
// wraps fstat() for this (tests/CMakeLists.txt); unarmed, fstat() is the system's.
class GrowAfterLook {
public:
    static void arm(const fs::path& file) {
        path_ = file;
        const struct stat status = statusOf(file);
        device_ = status.st_dev;
        inode_ = status.st_ino;
        grown_ = false;
    }
    static bool grown() { return grown_; }

    static void looked(const struct stat& status) {
        if (inode_ == 0 || status.st_ino != inode_ || status.st_dev != device_)
            return;
        inode_ = 0;
        grown_ = ::truncate(path_.c_str(), 1LL << 40) == 0;
    }

private:
    static inline fs::path path_;
    static inline dev_t device_ = 0;
    static inline ino_t inode_ = 0;
    static inline bool grown_ = false;
};

enum class Folder { SharedSticky, WritableByAll };

} // namespace

Q_DECLARE_METATYPE(Folder)

extern "C" int __real_fstat(int fd, struct stat* status);
extern "C" int __wrap_fstat(int fd, struct stat* status) {
    const int result = __real_fstat(fd, status);
    if (result == 0)
        GrowAfterLook::looked(*status);
    return result;
}

// A folder of its own for each case, below one that other users may reach.
class AttackFolders : public QObject {
protected:
    void prepareFolders();
    fs::path freshDirectory();

private:
    QTemporaryDir temporary_;
    fs::path root_;
};

// The attacks this program's own user can make.
class RecoveryAttackTest : public AttackFolders {
    Q_OBJECT

private slots:
    void initTestCase() { prepareFolders(); }

    void aFileGrowingWhileReadIsReadNoFurtherThanTheLimit();
    void lineFeedsReserveNothing();
    void aDamagedRecordIsKeptBeforeAnythingIsCut();
    void aDeletedCopyIsWrittenAgainAndTheOthersCopyStays();
    void aCopyRenamedOverIsNotSetAside();
    void theWriterStopsWhereTheReaderStops();
    void valuesThisProgramNeverWritesMakeACopyUnreadable_data();
    void valuesThisProgramNeverWritesMakeACopyUnreadable();
};

// The attacks of another user, and the program run as another user: played as "nobody", which
// only root can (main() reports them skipped to CTest otherwise).
class RecoveryOtherUserTest : public AttackFolders {
    Q_OBJECT

private slots:
    void initTestCase() { prepareFolders(); }

    void aCopyIsReadableByItsOwnerAlone();
    void aCopyNotOursToTakeIsLeftAloneAndSaidSo_data();
    void aCopyNotOursToTakeIsLeftAloneAndSaidSo();
    void aCopyThatCouldNotBeMarkedIsMarkedAtTheNextChance();
    void aCopyThatCouldNotBeRemovedIsNotOfferedAgain();
};

void AttackFolders::prepareFolders() {
    QVERIFY(temporary_.isValid());
    root_ = temporary_.path().toStdString();
    // Other users reach the folders below.
    fs::permissions(root_, fs::perms::others_exec | fs::perms::group_exec, fs::perm_options::add);
    IgnoreFileSizeSignal();
    ::setenv("TZ", "UTC", 1);
    ::tzset();
}

fs::path AttackFolders::freshDirectory() {
    std::string name = QTest::currentTestFunction();
    if (const char* tag = QTest::currentDataTag())
        name.append("-").append(tag);
    std::replace(name.begin(), name.end(), ' ', '-');
    const fs::path directory = root_ / name;
    fs::create_directory(directory);
    return directory;
}

void RecoveryOtherUserTest::aCopyIsReadableByItsOwnerAlone() {
    const fs::path directory = freshDirectory();
    fs::permissions(directory, fs::perms::all); // 0777: the mask is all that could open it up
    const Umask open(0);
    RecoveryCopy copy;
    QCOMPARE(copy.start(directory, kHeader, EntryMode::RealTime), CopyWrite::Written);
    QCOMPARE(copy.append(contactNumber(1)), CopyWrite::Written);

    QCOMPARE(modeOf(copy.path()), mode_t(0600));
    // Another user can neither read the log as it is typed nor hold its lock.
    const fs::path path = copy.path();
    QCOMPARE(runAsNobody([&] { return ::open(path.c_str(), O_RDONLY) < 0 ? errno : 0; }), EACCES);
}

void RecoveryOtherUserTest::aCopyNotOursToTakeIsLeftAloneAndSaidSo_data() {
    QTest::addColumn<Folder>("folder");
    QTest::addColumn<QString>("why");

    QTest::newRow("another user's copy in a sticky shared folder")
        << Folder::SharedSticky << "it belongs to another user";
    QTest::newRow("own copy in a folder anyone may change")
        << Folder::WritableByAll << "it is in a folder where any user may replace any file";
}

void RecoveryOtherUserTest::aCopyNotOursToTakeIsLeftAloneAndSaidSo() {
    QFETCH(Folder, folder);
    QFETCH(QString, why);
    const fs::path directory = freshDirectory();
    if (folder == Folder::SharedSticky) {
        // As /tmp: everyone may make files, only owners may remove or rename them.
        QCOMPARE(::chmod(directory.c_str(), 01777), 0);
        // Another user plants a copy anyone may write, with contacts of its choosing.
        QCOMPARE(runAsNobody([&] {
                     return leaveCopy(directory, contactsUpTo(3)) &&
                                    ::chmod(firstCopy(directory).c_str(), 0666) == 0
                                ? 0
                                : 1;
                 }),
                 0);
    } else {
        QVERIFY(leaveCopy(directory, contactsUpTo(3)));
        QCOMPARE(::chmod(directory.c_str(), 0777), 0);
    }
    const auto before = snapshot(directory);

    std::vector<LeftAlone> leftAlone;
    QVERIFY(TakeOverLeftCopies(directory, &leftAlone).empty());
    QCOMPARE(leftAlone.size(), 1U);
    QCOMPARE(leftAlone[0].path, firstCopy(directory));
    QCOMPARE(QString::fromStdString(leftAlone[0].why), why);
    QCOMPARE(snapshot(directory), before);
    // Nor is it held: its own program still takes it over where it may.
    if (folder == Folder::SharedSticky) {
        QCOMPARE(
            runAsNobody([&] { return static_cast<int>(TakeOverLeftCopies(directory).size()); }), 1);
    }
}

// A copy below the limit when the reader looks at its size, grown by another program to a
// terabyte (sparse) the moment after: the reader stops at the limit. The growth is tied to the
// reader's own fstat() of the copy (see GrowAfterLook), so it comes between looking and reading
// every time. The reading runs in a process whose address space is limited, so that reading on
// to the end would fail there.
void RecoveryAttackTest::aFileGrowingWhileReadIsReadNoFurtherThanTheLimit() {
    const fs::path directory = freshDirectory();
    const fs::path copy = firstCopy(directory);
    writeBytes(copy, QByteArray::fromStdString(copyText(kHeader, contactsUpTo(2))));

    const int status = runInChild([&] {
#if !defined(__SANITIZE_ADDRESS__)
        const rlimit memory{1024UL * 1024 * 1024, 1024UL * 1024 * 1024};
        if (::setrlimit(RLIMIT_AS, &memory) != 0)
            return 10;
#endif
        GrowAfterLook::arm(copy);
        std::vector<FoundCopy> found = TakeOverLeftCopies(directory);
        if (!GrowAfterLook::grown() || found.size() != 1)
            return 11;
        return found[0].whyUnreadable() == "it is far too large for a recovery copy" ? 0 : 12;
    });
    QCOMPARE(status, 0);
}

// A valid beginning, then line feeds up to the limit: nothing is reserved from what the file
// claims, so this reads in the memory of the file itself.
void RecoveryAttackTest::lineFeedsReserveNothing() {
    const fs::path directory = freshDirectory();
    std::string text = copyText(kHeader, contactsUpTo(2));
    const std::size_t beginning = text.size();
    text.resize(kRecoveryCopyLimit, '\n');
    writeBytes(firstCopy(directory), QByteArray::fromStdString(text));
    text.clear();
    text.shrink_to_fit();

    const int status = runInChild([&] {
#if !defined(__SANITIZE_ADDRESS__)
        const rlimit memory{1024UL * 1024 * 1024, 1024UL * 1024 * 1024};
        if (::setrlimit(RLIMIT_AS, &memory) != 0)
            return 10;
#endif
        std::vector<FoundCopy> found = TakeOverLeftCopies(directory);
        if (found.size() != 1 || !found[0].isReadable())
            return 11;
        const RecoveredLog& log = found[0].log();
        return log.contacts == contactsUpTo(2) &&
                       log.unreadableRecords == kRecoveryCopyLimit - beginning
                   ? 0
                   : 12;
    });
    QCOMPARE(status, 0);
}

// One byte changed in record 3 of 20, as an editor would: the 18 records from it on cannot be
// read. Before the copy is cut back to contact 2, it is kept whole under a dated name.
void RecoveryAttackTest::aDamagedRecordIsKeptBeforeAnythingIsCut() {
    const fs::path directory = freshDirectory();
    QVERIFY(leaveCopy(directory, contactsUpTo(20)));
    QByteArray damaged = readBytes(firstCopy(directory));
    damaged.replace("\tS3\t", "\tS8\t");
    writeBytes(firstCopy(directory), damaged);
    const timespec march5th[2] = {{1551776820, 0}, {1551776820, 0}};
    ::utimensat(AT_FDCWD, firstCopy(directory).c_str(), march5th, 0);

    std::vector<FoundCopy> found = TakeOverLeftCopies(directory);
    QCOMPARE(found.size(), 1U);
    QCOMPARE(found[0].log().contacts, contactsUpTo(2));
    QCOMPARE(found[0].log().unreadableRecords, 18U);
    const SetAsideOutcome kept = found[0].keepOriginal();
    QVERIFY(kept.succeeded());
    QCOMPARE(kept.keptAs, directory / "conlog-recovery-20190305-090700.txt");
    QCOMPARE(readBytes(kept.keptAs), damaged);
    QCOMPARE(modeOf(kept.keptAs), mode_t(0600));

    RecoveryCopy copy;
    QCOMPARE(copy.resume(std::move(found[0])), CopyWrite::Written);
    QCOMPARE(copy.append(contactNumber(3)), CopyWrite::Written);
    copy.release();
    QCOMPARE(readBytes(kept.keptAs), damaged);
    found = TakeOverLeftCopies(directory);
    QCOMPARE(found.size(), 1U);
    QCOMPARE(found[0].log().contacts, contactsUpTo(3));

    // Resumed without asking first, the original is kept all the same; declined, the kept bytes
    // are what is set aside, once.
    found.clear();
    const fs::path second = freshDirectory() / "declined";
    fs::create_directory(second);
    QVERIFY(leaveCopy(second, contactsUpTo(5)));
    writeBytes(firstCopy(second), readBytes(firstCopy(second)).replace("\tS2\t", "\tS9\t"));
    const QByteArray original = readBytes(firstCopy(second));
    found = TakeOverLeftCopies(second);
    QCOMPARE(found.size(), 1U);
    QCOMPARE(found[0].log().unreadableRecords, 4U);
    {
        RecoveryCopy resumed;
        QCOMPARE(resumed.resume(std::move(found[0])), CopyWrite::Written);
    }
    QCOMPARE(namesIn(second).size(), 2U);
    const fs::path keptName = second / namesIn(second)[0]; // the dated name sorts first
    QCOMPARE(readBytes(keptName), original);
}

// A copy deleted while its program runs, a second program then taking the name: the first
// notices at its next contact, writes its whole log again under a free name, and its leaving
// removes its own copy, never the second program's.
void RecoveryAttackTest::aDeletedCopyIsWrittenAgainAndTheOthersCopyStays() {
    const fs::path directory = freshDirectory();
    RecoveryCopy copy;
    QCOMPARE(copy.start(directory, kHeader, EntryMode::RealTime), CopyWrite::Written);
    QCOMPARE(copy.append(contactNumber(1)), CopyWrite::Written);
    QCOMPARE(copy.append(contactNumber(2)), CopyWrite::Written);
    fs::remove(firstCopy(directory));
    ProgramInChild other = programHoldingCopy(directory, contactsUpTo(4, "other"));
    QVERIFY(other.started());
    const QByteArray othersCopy = readBytes(firstCopy(directory));

    QCOMPARE(copy.append(contactNumber(3)), CopyWrite::Lost);
    QCOMPARE(copy.startAgain(directory, kHeader, EntryMode::RealTime, contactsUpTo(3)),
             CopyWrite::Written);
    QCOMPARE(copy.path(), directory / "conlog-recovery-2.txt");
    QCOMPARE(copy.append(contactNumber(4)), CopyWrite::Written);
    copy.release();
    other.end();
    std::vector<FoundCopy> found = TakeOverLeftCopies(directory);
    QCOMPARE(found.size(), 2U);
    QCOMPARE(found[1].log().contacts, contactsUpTo(4));
    found.clear();

    // The same again, with the name taken before this program writes again: leaving removes
    // nothing of the other's.
    const fs::path again = directory / "leaving";
    fs::create_directory(again);
    RecoveryCopy leaving;
    QCOMPARE(leaving.start(again, kHeader, EntryMode::RealTime), CopyWrite::Written);
    fs::remove(firstCopy(again));
    ProgramInChild second = programHoldingCopy(again, contactsUpTo(2, "other"));
    QVERIFY(second.started());
    const QByteArray secondsCopy = readBytes(firstCopy(again));
    QCOMPARE(leaving.remove(), 0);
    QCOMPARE(readBytes(firstCopy(again)), secondsCopy);
    QCOMPARE(readBytes(firstCopy(directory)), othersCopy);
}

// A found copy whose name another file took meanwhile is not set aside: the name is not its.
void RecoveryAttackTest::aCopyRenamedOverIsNotSetAside() {
    const fs::path directory = freshDirectory();
    QVERIFY(leaveCopy(directory, contactsUpTo(2)));
    std::vector<FoundCopy> found = TakeOverLeftCopies(directory);
    QCOMPARE(found.size(), 1U);
    writeBytes(directory / "planted", "someone else's");
    fs::rename(directory / "planted", firstCopy(directory));

    const SetAsideOutcome outcome = found[0].setAside();
    QCOMPARE(outcome.systemError, ENOENT);
    QVERIFY(outcome.changedSinceFound());
    QCOMPARE(namesIn(directory), std::vector<std::string>{"conlog-recovery.txt"});
    QCOMPARE(readBytes(firstCopy(directory)), QByteArray("someone else's"));
}

// The copy never grows past what the reader takes: the operator is told once before, and at
// the limit the copy stops as at any failure, marked, and reads back.
void RecoveryAttackTest::theWriterStopsWhereTheReaderStops() {
    const fs::path directory = freshDirectory();
    const std::string notes(10000, 'n');
    Contacts contacts;
    std::size_t length = RecoveryStartText(kHeader, EntryMode::RealTime).size();
    while (length + 3 * RecoveryContactRecord(contactNumber(1, notes)).size() <
           kRecoveryCopyWarning) {
        contacts.push_back(contactNumber(contacts.size() + 1, notes));
        length += RecoveryContactRecord(contacts.back()).size();
    }
    RecoveryCopy copy;
    QCOMPARE(copy.startAgain(directory, kHeader, EntryMode::RealTime, contacts),
             CopyWrite::Written);

    std::size_t nearlyFull = 0;
    std::size_t written = contacts.size();
    CopyWrite write = CopyWrite::Written;
    while (write != CopyWrite::FirstFailure && written < contacts.size() + 2000) {
        write = copy.append(contactNumber(written + 1, notes));
        nearlyFull += write == CopyWrite::NearlyFull ? 1 : 0;
        written += write == CopyWrite::FirstFailure ? 0 : 1;
    }
    QCOMPARE(write, CopyWrite::FirstFailure);
    QCOMPARE(copy.failure()->systemError, EFBIG);
    QCOMPARE(nearlyFull, 1U);
    QVERIFY(fs::file_size(copy.path()) <= kRecoveryCopyLimit);
    copy.release();

    std::vector<FoundCopy> found = TakeOverLeftCopies(directory);
    QCOMPARE(found.size(), 1U);
    QVERIFY(found[0].isReadable());
    QVERIFY(found[0].log().someMissing);
    QCOMPARE(found[0].log().contacts.size(), written);
}

// Writing fails and neither marking nor removing the copy can be done (writes past a limit, a
// folder made read-only): the copy is marked as soon as it can be, at the next contact.
void RecoveryOtherUserTest::aCopyThatCouldNotBeMarkedIsMarkedAtTheNextChance() {
    const fs::path directory = freshDirectory();
    handOver(directory, nobody());
    const int status = runAsNobody([&] {
        RecoveryCopy copy;
        if (!writeCopy(copy, directory, contactsUpTo(1)) || ::chmod(directory.c_str(), 0555) != 0)
            return 1;
        CopyWrite failed = CopyWrite::Written;
        {
            // Below the state record's place: no write at all can be made.
            const LoweredLimit noWrites(RLIMIT_FSIZE, 8);
            failed = copy.append(contactNumber(2));
        }
        const bool stillNamed = fs::exists(firstCopy(directory));
        const CopyWrite later = copy.append(contactNumber(3));
        // Ends as in a crash: the copy stays.
        return failed == CopyWrite::FirstFailure && stillNamed && later == CopyWrite::NotProtected
                   ? 0
                   : 2;
    });
    QCOMPARE(::chmod(directory.c_str(), 0755), 0);
    QCOMPARE(status, 0);
    handOver(firstCopy(directory), {0, 0});

    std::vector<FoundCopy> found = TakeOverLeftCopies(directory);
    QCOMPARE(found.size(), 1U);
    QVERIFY(found[0].log().someMissing);
    QCOMPARE(found[0].log().contacts, contactsUpTo(1));
}

void RecoveryAttackTest::valuesThisProgramNeverWritesMakeACopyUnreadable_data() {
    QTest::addColumn<EntrantHeader>("header");
    QTest::addColumn<Contacts>("contacts");
    QTest::addColumn<QString>("why");

    const QString control = "it is not one this program wrote: a value holds a line break or a "
                            "control character";
    EntrantHeader splitTitle = kHeader;
    splitTitle.values[0] = "VHF\nG4XYZ";
    QTest::newRow("line feed in the title") << splitTitle << contactsUpTo(2) << control;
    const auto withNotes = [](std::string notes) {
        Contacts contacts = contactsUpTo(3);
        contacts[1].notes = std::move(notes);
        return contacts;
    };
    QTest::newRow("carriage return") << kHeader << withNotes("a\rb") << control;
    QTest::newRow("NUL") << kHeader << withNotes(std::string("a\0b", 3)) << control;
    QTest::newRow("escape character") << kHeader << withNotes("a\x1b[2Jb") << control;
    QTest::newRow("DEL") << kHeader << withNotes("a\x7f") << control;
    QTest::newRow("next line (NEL)") << kHeader << withNotes("a\xC2\x85") << control;
    QTest::newRow("line separator") << kHeader << withNotes("a\xE2\x80\xA8") << control;
    Contacts twice = contactsUpTo(3);
    twice[2].station = "S1";
    QTest::newRow("a station twice")
        << kHeader << twice << "it is not one this program wrote: the station S1 is in it twice";
    Contacts unnumbered = contactsUpTo(3);
    unnumbered[1].serial = "007";
    QTest::newRow("serials out of order")
        << kHeader << unnumbered
        << "it is not one this program wrote: its contacts are not numbered in order";
    // Record checks that hold, around instants no clock gave: the export would write them as
    // dates of the year 71,000.
    const auto stampedAt = [](std::int64_t seconds) {
        Contacts contacts = contactsUpTo(3);
        contacts[1].utcSeconds = seconds;
        return contacts;
    };
    for (const std::int64_t seconds :
         {std::int64_t{2192504681204}, std::int64_t{-1}, std::int64_t{253402300800},
          std::numeric_limits<std::int64_t>::min()})
        QTest::addRow("instant %lld", static_cast<long long>(seconds))
            << kHeader << stampedAt(seconds)
            << "it is not one this program wrote: the contact 002 " +
                   QString::fromStdString(contactsUpTo(3)[1].station) +
                   " was stamped at no real time (" + QString::number(seconds) +
                   " seconds since 1970)";
}

void RecoveryAttackTest::valuesThisProgramNeverWritesMakeACopyUnreadable() {
    QFETCH(EntrantHeader, header);
    QFETCH(Contacts, contacts);
    QFETCH(QString, why);
    const fs::path directory = freshDirectory();
    writeBytes(firstCopy(directory), QByteArray::fromStdString(copyText(header, contacts)));

    std::vector<FoundCopy> found = TakeOverLeftCopies(directory);
    QCOMPARE(found.size(), 1U);
    QVERIFY(!found[0].isReadable());
    QCOMPARE(QString::fromStdString(found[0].whyUnreadable()), why);
    QVERIFY(found[0].setAside().succeeded());
}

// Leaving the log in a folder made read-only: the removal fails and says so, and the next start
// does not offer the log, which was closed on purpose.
void RecoveryOtherUserTest::aCopyThatCouldNotBeRemovedIsNotOfferedAgain() {
    const fs::path directory = freshDirectory();
    handOver(directory, nobody());
    const int removal = runAsNobody([&] {
        RecoveryCopy copy;
        if (!writeCopy(copy, directory, contactsUpTo(1)) || ::chmod(directory.c_str(), 0555) != 0)
            return 1;
        return copy.remove();
    });
    QCOMPARE(removal, EACCES);
    QVERIFY(fs::exists(firstCopy(directory)));

    // Still read-only at the next start: not offered, and still there.
    QCOMPARE(runAsNobody([&] { return static_cast<int>(TakeOverLeftCopies(directory).size()); }),
             0);
    QVERIFY(fs::exists(firstCopy(directory)));
    // Writable again: removed without a word.
    QCOMPARE(::chmod(directory.c_str(), 0755), 0);
    QCOMPARE(runAsNobody([&] { return static_cast<int>(TakeOverLeftCopies(directory).size()); }),
             0);
    QVERIFY(namesIn(directory).empty());
}

// recovery_attack_test [--as-other-user] [Qt Test options]: this user's attacks, or with the
// option another user's, which exit 77 (CTest's skip) when not run as root.
int main(int argc, char** argv) {
    return tessarin::testing::RunWithOtherUserPart<RecoveryAttackTest, RecoveryOtherUserTest>(argc,
                                                                                              argv);
}
#include "recovery_attack_test.moc"
