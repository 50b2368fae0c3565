// SPDX-License-Identifier: GPL-3.0-or-later
// The recovery copy against real files: what it holds and how it reads back, a tail cut short,
// a file that is no copy, the lock between programs in one folder, real write failures, and
// contacts surviving SIGKILL at random moments of the real entry and save.
#include "conlog/log_file_format.h"
#include "core/open_log.h"
#include "durable_files/safe_replace.h"
#include "recovery/recovery_copy.h"
#include "session/log_session.h"
#include "support/file_fixtures.h"
#include "support/recovery_fixture.h"

#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <vector>

using namespace tessarin;
using namespace tessarin::testing;
namespace fs = std::filesystem;

namespace {

enum class FailureCause { FileSizeLimit, DescriptorLimit, ReadOnlyFolder, FullFileSystem };

} // namespace

Q_DECLARE_METATYPE(tessarin::EntrantHeader)
Q_DECLARE_METATYPE(tessarin::EntryMode)
Q_DECLARE_METATYPE(Contacts)
Q_DECLARE_METATYPE(FailureCause)
Q_DECLARE_METATYPE(std::optional<std::int64_t>)

namespace {

void setLastWritten(const fs::path& path, std::time_t when) {
    const timespec times[2] = {{when, 0}, {when, 0}};
    ::utimensat(AT_FDCWD, path.c_str(), times, 0);
}

// A copy as the format documents it: one contact, with a TAB and a backslash in its notes and
// the UTC instant it was stamped at, and a change of mode. The check values are CRC-32 as zip
// computes it.
const QByteArray
    kDocumentedCopy("tessarin recovery copy\t3\n"
                    "state\tall-contacts\t7913479c\n"
                    "contest-title\tVHF\t5e81784d\n"
                    "call-sign-sent\tG4ABC\tcbacafca\n"
                    "category\tSO\t54225fb1\n"
                    "name\tAnn\t32e218ff\n"
                    "address\tLeeds\tdd3e3ce7\n"
                    "e-mail\ta@b.c\td2e4d664\n"
                    "date\t2019\tdf3e5d85\n"
                    "square-sent\tIO93\t4dcdc06c\n"
                    "mode\treal-time\td2541a23\n"
                    "contact\t05/03/2019\t09:07\t144.300\tG4ABC\t59\t001\t59001\tIO91\ta\\tb\\\\c"
                    "\t1551776820\t6d3dd321\n"
                    "mode\tretrospective\t5269359e\n");

// The same copy as version 1 wrote it, before contacts kept their instant.
const QByteArray
    kVersion1Copy("tessarin recovery copy\t1\n"
                  "state\tall-contacts\t7913479c\n"
                  "contest-title\tVHF\t5e81784d\n"
                  "call-sign-sent\tG4ABC\tcbacafca\n"
                  "category\tSO\t54225fb1\n"
                  "name\tAnn\t32e218ff\n"
                  "address\tLeeds\tdd3e3ce7\n"
                  "e-mail\ta@b.c\td2e4d664\n"
                  "date\t2019\tdf3e5d85\n"
                  "square-sent\tIO93\t4dcdc06c\n"
                  "mode\treal-time\td2541a23\n"
                  "contact\t05/03/2019\t09:07\t144.300\tG4ABC\t59\t001\t59001\tIO91\ta\\tb\\\\c"
                  "\t3200f50f\n"
                  "mode\tretrospective\t5269359e\n");

// A new folder for the test function and data row under way.
fs::path freshDirectory(const fs::path& root) {
    std::string name = QTest::currentTestFunction();
    if (const char* tag = QTest::currentDataTag())
        name.append("-").append(tag);
    std::replace(name.begin(), name.end(), ' ', '-');
    const fs::path directory = root / name;
    fs::create_directory(directory);
    return directory;
}

// 05/03/2019 09:07:00 UTC; the tests run with TZ=UTC.
constexpr std::time_t kMarch5th = 1551776820;

// A small file system of its own, to be filled up; unmounted when the guard ends.
class SmallFileSystem {
public:
    explicit SmallFileSystem(const fs::path& where) : where_(where) {
        mounted_ = ::mount("tmpfs", where_.c_str(), "tmpfs", 0, "size=64k") == 0;
    }
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;
    ~SmallFileSystem() {
        if (mounted_)
            ::umount(where_.c_str());
    }
    bool mounted() const { return mounted_; }

private:
    fs::path where_;
    bool mounted_ = false;
};

// What a log with a copy saw while contacts were entered: the in-memory log must take every
// contact, and the operator must be told exactly once.
struct Protection {
    std::size_t committed = 0;
    std::size_t written = 0;
    std::size_t firstFailures = 0;
    int systemError = 0;
    bool startFailed = false;
};

const Clock kFixedClock = [] { return ClockReading{"05/03/2019", 9, 7, ":"}; };

TypedRow rowFor(const Contact& contact) {
    return TypedRow{contact.date,   contact.time,     contact.frequency, contact.station,
                    contact.report, contact.received, contact.square,    contact.notes};
}

Protection logWithCopy(RecoveryCopy& copy, const fs::path& directory, std::size_t contacts,
                       const std::string& notes) {
    Protection seen;
    OpenLog log;
    log.setHeader(kHeader);
    log.start();
    const CopyWrite started = copy.start(directory, kHeader, log.mode());
    seen.startFailed = started != CopyWrite::Written;
    seen.firstFailures += started == CopyWrite::FirstFailure ? 1 : 0;
    for (std::size_t number = 1; number <= contacts; ++number) {
        TypedRow row = rowFor(contactNumber(number));
        row.notes = notes;
        const EntryOutcome outcome = log.enter(row, kFixedClock);
        const CopyWrite write = copy.append(outcome.contact);
        seen.written += write == CopyWrite::Written ? 1 : 0;
        seen.firstFailures += write == CopyWrite::FirstFailure ? 1 : 0;
        // Nothing is written after the first failure: a later Written would mean a copy with a
        // hole in it.
        if (seen.firstFailures > 0 && write == CopyWrite::Written)
            return Protection{};
    }
    seen.committed = log.contacts().size();
    seen.systemError = copy.failure() ? copy.failure()->systemError : 0;
    return seen;
}

// The same, in a child process running as "nobody", which cannot write into a folder of root's.
Protection logWithCopyAsNobody(const fs::path& directory, std::size_t contacts) {
    int channel[2];
    if (::pipe(channel) != 0)
        return {};
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(1);
        RecoveryCopy copy;
        const Protection seen = logWithCopy(copy, directory, contacts, "");
        [[maybe_unused]] const ssize_t sent = ::write(channel[1], &seen, sizeof seen);
        ::_exit(0);
    }
    ::close(channel[1]);
    Protection seen;
    if (::read(channel[0], &seen, sizeof seen) != sizeof seen)
        seen = {};
    ::close(channel[0]);
    ::waitpid(child, nullptr, 0);
    return seen;
}

// ---- The kill test: a program that enters and saves, killed at random moments. ----

constexpr std::size_t kRows = 40;
// Retrospective entry, chosen before the first contact as the log allows.
constexpr std::size_t kRetrospectiveFromRow = 0;
constexpr std::size_t kSaveEvery = 5;

// The rows the operator types, in order: every seventh repeats a station worked before, and
// from one row on the log is entered afterwards from paper, with typed dates and times.
std::vector<TypedRow> typedRows() {
    std::vector<TypedRow> rows;
    for (std::size_t row = 0; row < kRows; ++row) {
        const std::size_t station = row % 7 == 6 ? row - 4 : row;
        rows.push_back(TypedRow{"06/03/2019", "10:" + std::to_string(10 + row), "432.200",
                                "ST" + std::to_string(station), "59", std::to_string(row), "JO01",
                                "tab\there \xC3\xA9\\"});
    }
    return rows;
}

enum class RowEntered { Committed, Refused, CopyFailed };

// Enters one row as the entry page does, through the log session: the mode chosen at its row,
// the contact on the disk in the copy before the entry returns.
RowEntered enterRow(LogSession& session, const TypedRow& row, std::size_t index) {
    if (index == kRetrospectiveFromRow &&
        session.chooseMode(EntryMode::Retrospective) != std::optional(CopyWrite::Written))
        return RowEntered::CopyFailed;
    const SessionEntry entry = session.enter(row, kFixedClock);
    if (entry.outcome.refusedAsDuplicate)
        return RowEntered::Refused;
    return entry.copied == CopyWrite::Written ? RowEntered::Committed : RowEntered::CopyFailed;
}

bool isSafeReplaceTemporary(const std::string& name) {
    return name.starts_with("." + std::string(kLogFileName));
}

// The child: a log session started in the folder, as the program starts one; it enters every
// row, tells the parent the number of each contact whose entry has returned, saves "conlog.txt"
// now and then (FINISHED), and ends without leaving the log, so its copy stays.
[[noreturn]] void enterRowsUntilKilled(const fs::path& directory, int acknowledgements) {
    if (::chdir(directory.c_str()) != 0)
        ::_exit(1);
    LogSession session;
    session.setHeader(kHeader);
    if (session.start() != CopyWrite::Written)
        ::_exit(2);
    const std::vector<TypedRow> rows = typedRows();
    for (std::size_t index = 0; index < rows.size(); ++index) {
        const RowEntered entered = enterRow(session, rows[index], index);
        if (entered == RowEntered::CopyFailed)
            ::_exit(3);
        if (entered == RowEntered::Refused)
            continue;
        const int number = static_cast<int>(session.log().contacts().size());
        if (::write(acknowledgements, &number, sizeof number) != sizeof number)
            ::_exit(4);
        if (number % kSaveEvery == 0)
            session.save();
    }
    ::_exit(0);
}

struct UninterruptedRun {
    Contacts contacts;
    std::vector<std::size_t> rowOfContact; // the row each contact was entered from
    std::set<std::string> savedTexts;      // every "conlog.txt" the run may have left
    std::string finalText;
};

UninterruptedRun uninterruptedRun() {
    UninterruptedRun run;
    OpenLog log;
    log.setHeader(kHeader);
    log.start();
    const std::vector<TypedRow> rows = typedRows();
    run.savedTexts.insert(LogFileText(kHeader, log.contacts()));
    for (std::size_t index = 0; index < rows.size(); ++index) {
        if (index == kRetrospectiveFromRow)
            log.chooseMode(EntryMode::Retrospective);
        if (log.enter(rows[index], kFixedClock).refusedAsDuplicate)
            continue;
        run.rowOfContact.push_back(index);
        run.savedTexts.insert(LogFileText(kHeader, log.contacts()));
    }
    run.contacts = log.contacts().contacts();
    run.finalText = LogFileText(kHeader, log.contacts());
    return run;
}

struct KilledRun {
    std::vector<int> acknowledged;
    bool finished = false;
};

// Kills the program after the delay; without one, lets it run to its end.
KilledRun killAfter(const fs::path& directory, std::optional<std::chrono::microseconds> delay) {
    KilledRun run;
    int channel[2];
    if (::pipe(channel) != 0)
        return run;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        enterRowsUntilKilled(directory, channel[1]);
    }
    ::close(channel[1]);
    if (delay) {
        const timespec pause{static_cast<time_t>(delay->count() / 1'000'000),
                             static_cast<long>(delay->count() % 1'000'000) * 1000};
        ::nanosleep(&pause, nullptr);
        ::kill(child, SIGKILL);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    run.finished = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    for (int number = 0; ::read(channel[0], &number, sizeof number) == sizeof number;)
        run.acknowledged.push_back(number);
    ::close(channel[0]);
    return run;
}

int killRounds() {
    if (const char* rounds = std::getenv("TESSARIN_KILL_ROUNDS"))
        return std::max(1, std::atoi(rounds));
#if defined(__SANITIZE_ADDRESS__)
    return 100;
#else
    return 300;
#endif
}

// Set by --as-root: the run takes the cases that only root can set up (a file system of its own
// to fill), as the test recovery_copy_as_root, instead of the others.
bool gAsRoot = false;

} // namespace

class RecoveryCopyTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void theCopyIsPlainTextOfTheDocumentedFormat();
    void aCopyOfEitherVersionIsRead_data();
    void aCopyOfEitherVersionIsRead();
    void everyFieldReadsBackAsTyped_data();
    void everyFieldReadsBackAsTyped();
    void aTailCutShortIsDroppedAndSaidSo();
    void aZeroFilledTailIsDroppedAndSaidSo();
    void aResumedCopyGoesOnAfterItsLastCompleteContact();
    void anUnreadableFileIsSetAsideAndReported_data();
    void anUnreadableFileIsSetAsideAndReported();
    void aFileFarTooLargeIsNotRead();
    void settingAsideNeverOverwrites();
    void aCopyThatCannotBeSetAsideStaysWhole();
    void aCopyHeldByARunningProgramIsLeftAlone();
    void removeTakesTheCopyAwayAndNothingElse();
    void aCopyThatCannotBeStartedIsReportedOnce_data();
    void aCopyThatCannotBeStartedIsReportedOnce();
    void aCopyThatFailsLaterIsReportedOnceAndMarked_data();
    void aCopyThatFailsLaterIsReportedOnceAndMarked();
    void acknowledgedContactsSurviveAKill();

private:
    QTemporaryDir temporary_;
    fs::path root_;
};

void RecoveryCopyTest::initTestCase() {
    QVERIFY(temporary_.isValid());
    root_ = temporary_.path().toStdString();
    // A write past the file size limit must fail, not kill the test program.
    IgnoreFileSizeSignal();
    ::setenv("TZ", "UTC", 1);
    ::tzset();
}

void RecoveryCopyTest::theCopyIsPlainTextOfTheDocumentedFormat() {
    const fs::path directory = freshDirectory(root_);
    RecoveryCopy copy;
    QCOMPARE(copy.start(directory, kHeader, EntryMode::RealTime), CopyWrite::Written);
    Contact contact = contactNumber(1);
    contact.station = "G4ABC";
    contact.received = "59001";
    contact.notes = "a\tb\\c";
    contact.utcSeconds = kMarch5th;
    QCOMPARE(copy.append(contact), CopyWrite::Written);
    QCOMPARE(copy.recordMode(EntryMode::Retrospective), CopyWrite::Written);

    QCOMPARE(readBytes(firstCopy(directory)), kDocumentedCopy);
    QCOMPARE(copy.path(), firstCopy(directory));
    QCOMPARE(namesIn(directory), std::vector<std::string>{"conlog-recovery.txt"});
}

// Copies written before contacts kept their instant are read as they were; their contacts
// simply have none. An instant that is not a number ends the reading as damage does.
void RecoveryCopyTest::aCopyOfEitherVersionIsRead_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<std::optional<std::int64_t>>("instant");
    QTest::addColumn<int>("contacts");
    QTest::newRow("version 3") << kDocumentedCopy << std::optional<std::int64_t>(kMarch5th) << 1;
    QTest::newRow("version 2") << QByteArray(kDocumentedCopy).replace("copy\t3\n", "copy\t2\n")
                               << std::optional<std::int64_t>(kMarch5th) << 1;
    QTest::newRow("version 1") << kVersion1Copy << std::optional<std::int64_t>() << 1;
    QByteArray badInstant = kDocumentedCopy;
    badInstant.replace("\t1551776820\t6d3dd321", "\t15517x6820\t6d3dd321");
    QTest::newRow("instant not a number") << badInstant << std::optional<std::int64_t>() << 0;
}

void RecoveryCopyTest::aCopyOfEitherVersionIsRead() {
    QFETCH(QByteArray, bytes);
    QFETCH(std::optional<std::int64_t>, instant);
    QFETCH(int, contacts);
    const CopyReading reading = ReadRecoveryText(std::string_view(bytes.data(), bytes.size()));
    QVERIFY(reading.isReadable());
    QCOMPARE(reading.log.contacts.size(), static_cast<std::size_t>(contacts));
    if (contacts == 0) {
        QVERIFY(reading.log.droppedBytes > 0);
        return;
    }
    QCOMPARE(reading.log.contacts[0].notes, std::string("a\tb\\c"));
    QCOMPARE(reading.log.contacts[0].utcSeconds, instant);
    QCOMPARE(reading.log.mode, EntryMode::Retrospective);
    QCOMPARE(reading.log.droppedBytes, 0U);
}

void RecoveryCopyTest::everyFieldReadsBackAsTyped_data() {
    QTest::addColumn<EntrantHeader>("header");
    QTest::addColumn<EntryMode>("mode");
    QTest::addColumn<Contacts>("contacts");

    QTest::newRow("real-time, plain") << kHeader << EntryMode::RealTime << contactsUpTo(3);
    Contacts stamped = contactsUpTo(3);
    stamped[0].utcSeconds = kMarch5th;
    // The ends of what a clock may stamp: 1970-01-01 00:00:00 and 9999-12-31 23:59:59 UTC.
    stamped[1].utcSeconds = 0;
    stamped[2].utcSeconds = 253402300799;
    QTest::newRow("real-time, instants") << kHeader << EntryMode::RealTime << stamped;
    QTest::newRow("no contacts") << kHeader << EntryMode::Retrospective << Contacts{};

    // Every byte a field can hold: TAB, backslashes and escape-like text, any UTF-8, bytes that
    // are no UTF-8 at all. Line breaks and other control characters never reach a field.
    EntrantHeader awkwardHeader;
    awkwardHeader.values = {"Tab\there", "back\\slash\\", "",           "\\n no break",
                            "\\r\\0",    "\t\\t\\n",      "Zoë Ørsted", "€😀"};
    Contact awkward{"\t", "\\", "", "\\r\\n", "\\t", "001", "\t\t", "é€😀", "\t\\\\n end\t"};
    Contact everyByte;
    everyByte.notes += '\t';
    for (int byte = 0x20; byte < 256; ++byte) {
        if (byte != 0x7F && byte != 0xC2 && byte != 0xE2)
            everyByte.notes += static_cast<char>(byte);
    }
    everyByte.station = "\xFF\xFE invalid UTF-8";
    everyByte.serial = "002";
    Contact empty{"", "", "", "", "X", "003", "", "", ""};
    QTest::newRow("retrospective, escapes, empty fields, any bytes")
        << awkwardHeader << EntryMode::Retrospective << Contacts{awkward, everyByte, empty};
}

void RecoveryCopyTest::everyFieldReadsBackAsTyped() {
    QFETCH(EntrantHeader, header);
    QFETCH(EntryMode, mode);
    QFETCH(Contacts, contacts);
    const fs::path directory = freshDirectory(root_);
    {
        RecoveryCopy copy;
        QCOMPARE(copy.start(directory, header, mode), CopyWrite::Written);
        for (const Contact& contact : contacts)
            QCOMPARE(copy.append(contact), CopyWrite::Written);
    }

    std::vector<FoundCopy> found = TakeOverLeftCopies(directory);
    QCOMPARE(found.size(), 1U);
    QVERIFY(found[0].isReadable());
    QCOMPARE(found[0].log().header, header);
    QCOMPARE(found[0].log().mode, mode);
    QCOMPARE(found[0].log().contacts, contacts);
    QCOMPARE(found[0].log().droppedBytes, 0U);
    QVERIFY(!found[0].log().someMissing);
    // One line per record, whatever the values hold.
    const QByteArray bytes = readBytes(firstCopy(directory));
    QCOMPARE(bytes.count('\n'), static_cast<qsizetype>(11 + contacts.size()));
    QVERIFY(!bytes.contains('\r') && !bytes.contains('\0'));
}

// The crash can cut the last record anywhere: the copy is read up to the contact before it.
void RecoveryCopyTest::aTailCutShortIsDroppedAndSaidSo() {
    const fs::path directory = freshDirectory(root_);
    QVERIFY(leaveCopy(directory, contactsUpTo(3)));
    const QByteArray whole = readBytes(firstCopy(directory));
    const auto lastRecordStart =
        static_cast<std::size_t>(whole.lastIndexOf('\n', whole.size() - 2) + 1);

    for (std::size_t length = lastRecordStart; length < static_cast<std::size_t>(whole.size());
         ++length) {
        writeBytes(firstCopy(directory), whole.left(static_cast<qsizetype>(length)));
        std::vector<FoundCopy> found = TakeOverLeftCopies(directory);
        QCOMPARE(found.size(), 1U);
        QVERIFY(found[0].isReadable());
        QCOMPARE(found[0].log().contacts, contactsUpTo(2));
        QCOMPARE(found[0].log().droppedBytes, length - lastRecordStart);
        QCOMPARE(found[0].log().completeLength, lastRecordStart);
    }
}

void RecoveryCopyTest::aZeroFilledTailIsDroppedAndSaidSo() {
    const fs::path directory = freshDirectory(root_);
    QVERIFY(leaveCopy(directory, contactsUpTo(3)));
    const QByteArray whole = readBytes(firstCopy(directory));
    const qsizetype lastRecordStart = whole.lastIndexOf('\n', whole.size() - 2) + 1;

    // Blocks allocated but never written, as after a power cut: past the end, and over the
    // last record.
    writeBytes(firstCopy(directory), whole + QByteArray(4096, '\0'));
    std::vector<FoundCopy> found = TakeOverLeftCopies(directory);
    QCOMPARE(found.size(), 1U);
    QCOMPARE(found[0].log().contacts, contactsUpTo(3));
    QCOMPARE(found[0].log().droppedBytes, 4096U);
    found.clear();

    QByteArray zeroedLast = whole;
    zeroedLast.replace(lastRecordStart, whole.size() - lastRecordStart,
                       QByteArray(whole.size() - lastRecordStart, '\0'));
    writeBytes(firstCopy(directory), zeroedLast);
    found = TakeOverLeftCopies(directory);
    QCOMPARE(found.size(), 1U);
    QCOMPARE(found[0].log().contacts, contactsUpTo(2));
    QCOMPARE(found[0].log().droppedBytes, static_cast<std::size_t>(whole.size() - lastRecordStart));
}

void RecoveryCopyTest::aResumedCopyGoesOnAfterItsLastCompleteContact() {
    const fs::path directory = freshDirectory(root_);
    QVERIFY(leaveCopy(directory, contactsUpTo(3), EntryMode::Retrospective));
    const QByteArray whole = readBytes(firstCopy(directory));
    // The last record cut short, and blocks of zeros after it.
    writeBytes(firstCopy(directory), whole.left(whole.size() - 5) + QByteArray(4096, '\0'));

    {
        std::vector<FoundCopy> found = TakeOverLeftCopies(directory);
        QCOMPARE(found.size(), 1U);
        RecoveryCopy copy;
        QCOMPARE(copy.resume(std::move(found[0])), CopyWrite::Written);
        QCOMPARE(copy.path(), firstCopy(directory));
        QCOMPARE(copy.append(contactNumber(3)), CopyWrite::Written);
        QCOMPARE(copy.append(contactNumber(4)), CopyWrite::Written);
    }

    std::vector<FoundCopy> found = TakeOverLeftCopies(directory);
    QCOMPARE(found.size(), 1U);
    QCOMPARE(found[0].log().contacts, contactsUpTo(4));
    QCOMPARE(found[0].log().mode, EntryMode::Retrospective);
    QCOMPARE(found[0].log().droppedBytes, 0U);
}

void RecoveryCopyTest::anUnreadableFileIsSetAsideAndReported_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");

    QTest::newRow("empty") << QByteArray() << "it is empty";
    QTest::newRow("a log file") << QByteArray("VHF\r\nG4ABC\r\n") << "it is not a recovery copy";
    QTest::newRow("zeros") << QByteArray(512, '\0') << "it is not a recovery copy";
    QTest::newRow("newer format") << QByteArray("tessarin recovery copy\t4\nstate\tx\t0\n")
                                  << "it was written in a newer format";
    QTest::newRow("damaged header")
        << QByteArray(kDocumentedCopy).replace("\tVHF\t", "\tVHX\t") << "its beginning is damaged";
    QTest::newRow("beginning cut short")
        << QByteArray("tessarin recovery copy\t1\nstate\tall-") << "its beginning is damaged";
}

void RecoveryCopyTest::anUnreadableFileIsSetAsideAndReported() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    const fs::path directory = freshDirectory(root_);
    writeBytes(firstCopy(directory), bytes);
    setLastWritten(firstCopy(directory), kMarch5th);

    std::vector<FoundCopy> found = TakeOverLeftCopies(directory);
    QCOMPARE(found.size(), 1U);
    QVERIFY(!found[0].isReadable());
    QCOMPARE(QString::fromStdString(found[0].whyUnreadable()), reason);
    QCOMPARE(found[0].lastWritten(), kMarch5th);

    const SetAsideOutcome outcome = found[0].setAside();
    QVERIFY(outcome.succeeded());
    QCOMPARE(outcome.keptAs, directory / "conlog-recovery-20190305-090700.txt");
    QCOMPARE(namesIn(directory), std::vector<std::string>{"conlog-recovery-20190305-090700.txt"});
    QCOMPARE(readBytes(outcome.keptAs), bytes);
    QVERIFY(TakeOverLeftCopies(directory).empty());
}

void RecoveryCopyTest::aFileFarTooLargeIsNotRead() {
    const fs::path directory = freshDirectory(root_);
    writeBytes(firstCopy(directory), kDocumentedCopy);
    fs::resize_file(firstCopy(directory), 65 * 1024 * 1024); // sparse: no room taken

    std::vector<FoundCopy> found = TakeOverLeftCopies(directory);
    QCOMPARE(found.size(), 1U);
    QVERIFY(!found[0].isReadable());
    QCOMPARE(found[0].whyUnreadable(), "it is far too large for a recovery copy");
    QVERIFY(found[0].setAside().succeeded());
}

void RecoveryCopyTest::settingAsideNeverOverwrites() {
    const fs::path directory = freshDirectory(root_);
    writeBytes(directory / "conlog-recovery-20190305-090700.txt", "earlier");
    writeBytes(directory / "conlog-recovery-20190305-090700-2.txt", "earlier 2");
    QVERIFY(leaveCopy(directory, contactsUpTo(2)));
    // A file under the number the copy will get next is not taken over: its name is dated.
    const QByteArray copyBytes = readBytes(firstCopy(directory));
    setLastWritten(firstCopy(directory), kMarch5th);

    std::vector<FoundCopy> found = TakeOverLeftCopies(directory);
    QCOMPARE(found.size(), 1U);
    QCOMPARE(found[0].log().contacts, contactsUpTo(2));
    const SetAsideOutcome outcome = found[0].setAside();
    QVERIFY(outcome.succeeded());
    QCOMPARE(outcome.keptAs, directory / "conlog-recovery-20190305-090700-3.txt");
    QCOMPARE(readBytes(outcome.keptAs), copyBytes);
    QCOMPARE(readBytes(directory / "conlog-recovery-20190305-090700.txt"), QByteArray("earlier"));
    QCOMPARE(readBytes(directory / "conlog-recovery-20190305-090700-2.txt"),
             QByteArray("earlier 2"));
    QVERIFY(!fs::exists(firstCopy(directory)));
}

// A read-only folder: the copy cannot be renamed aside, says why, and stays as it was under its
// name, to be found again. Root may rename in any folder: the folder and the copy then belong to
// "nobody", who tries.
void RecoveryCopyTest::aCopyThatCannotBeSetAsideStaysWhole() {
    const fs::path directory = freshDirectory(root_);
    QVERIFY(leaveCopy(directory, contactsUpTo(2)));
    const auto before = snapshot(directory);
    const bool asRoot = ::geteuid() == 0;
    if (asRoot) {
        const UserIds owner = nobody();
        fs::permissions(root_, fs::perms::others_exec, fs::perm_options::add);
        QCOMPARE(::chown(firstCopy(directory).c_str(), owner.uid, owner.gid), 0);
        QCOMPARE(::chown(directory.c_str(), owner.uid, owner.gid), 0);
    }
    QCOMPARE(::chmod(directory.c_str(), 0555), 0);
    const auto asOwner = [asRoot](auto action) { return asRoot ? runAsNobody(action) : action(); };

    const int error = asOwner([&] {
        std::vector<FoundCopy> found = TakeOverLeftCopies(directory);
        return found.size() == 1 ? found[0].setAside().systemError : -1;
    });
    const int foundAgain =
        asOwner([&] { return static_cast<int>(TakeOverLeftCopies(directory).size()); });

    QCOMPARE(::chmod(directory.c_str(), 0755), 0);
    QCOMPARE(error, EACCES);
    QCOMPARE(snapshot(directory), before);
    QCOMPARE(foundAgain, 1);
}

void RecoveryCopyTest::aCopyHeldByARunningProgramIsLeftAlone() {
    const fs::path directory = freshDirectory(root_);
    ProgramInChild other = programHoldingCopy(directory, contactsUpTo(2));
    QVERIFY(other.started());
    const auto before = snapshot(directory);

    QVERIFY(TakeOverLeftCopies(directory).empty());
    QCOMPARE(snapshot(directory), before);

    // This program's own copy gets the next name, and it too is never taken over while held.
    RecoveryCopy mine;
    QCOMPARE(mine.start(directory, kHeader, EntryMode::RealTime), CopyWrite::Written);
    QCOMPARE(mine.path(), directory / "conlog-recovery-2.txt");
    QCOMPARE(mine.append(contactNumber(1)), CopyWrite::Written);
    QVERIFY(TakeOverLeftCopies(directory).empty());
    QCOMPARE(readBytes(firstCopy(directory)), before.at("conlog-recovery.txt"));

    // Once the other program has gone, its copy is found; a copy left behind under a name is
    // never overwritten by a new one.
    other.end();
    std::vector<FoundCopy> found = TakeOverLeftCopies(directory);
    QCOMPARE(found.size(), 1U);
    QCOMPARE(found[0].path(), firstCopy(directory));
    QCOMPARE(found[0].log().contacts, contactsUpTo(2));
    found.clear();
    RecoveryCopy third;
    QCOMPARE(third.start(directory, kHeader, EntryMode::RealTime), CopyWrite::Written);
    QCOMPARE(third.path(), directory / "conlog-recovery-3.txt");
    QCOMPARE(readBytes(firstCopy(directory)), before.at("conlog-recovery.txt"));
}

void RecoveryCopyTest::removeTakesTheCopyAwayAndNothingElse() {
    const fs::path directory = freshDirectory(root_);
    writeBytes(directory / kLogFileName, "saved log\r\n");
    QVERIFY(leaveCopy(directory, contactsUpTo(1))); // a copy of another log, left by a crash
    RecoveryCopy copy;
    QCOMPARE(copy.start(directory, kHeader, EntryMode::RealTime), CopyWrite::Written);
    QCOMPARE(copy.append(contactNumber(1)), CopyWrite::Written);

    QCOMPARE(copy.remove(), 0);
    QCOMPARE(namesIn(directory), (std::vector<std::string>{"conlog-recovery.txt", "conlog.txt"}));
    QCOMPARE(readBytes(directory / kLogFileName), QByteArray("saved log\r\n"));
    QCOMPARE(copy.append(contactNumber(2)), CopyWrite::NotProtected);
    QVERIFY(!copy.isProtecting());
}

void RecoveryCopyTest::aCopyThatCannotBeStartedIsReportedOnce_data() {
    QTest::addColumn<FailureCause>("cause");
    QTest::addColumn<int>("systemError");

    QTest::newRow("file size limit") << FailureCause::FileSizeLimit << EFBIG;
    QTest::newRow("descriptor limit") << FailureCause::DescriptorLimit << EMFILE;
    QTest::newRow("read-only folder") << FailureCause::ReadOnlyFolder << EACCES;
}

void RecoveryCopyTest::aCopyThatCannotBeStartedIsReportedOnce() {
    QFETCH(FailureCause, cause);
    QFETCH(int, systemError);
    const fs::path directory = freshDirectory(root_);
    constexpr std::size_t kContacts = 20;

    Protection seen;
    if (cause == FailureCause::ReadOnlyFolder) {
        fs::permissions(directory, fs::perms::owner_read | fs::perms::owner_exec |
                                       fs::perms::group_read | fs::perms::group_exec |
                                       fs::perms::others_read | fs::perms::others_exec);
        // Root writes into any folder: the program then runs as "nobody".
        if (::geteuid() == 0) {
            fs::permissions(root_, fs::perms::others_exec, fs::perm_options::add);
            seen = logWithCopyAsNobody(directory, kContacts);
        } else {
            RecoveryCopy copy;
            seen = logWithCopy(copy, directory, kContacts, "");
        }
    } else {
        RecoveryCopy copy;
        const bool limitsFiles = cause == FailureCause::FileSizeLimit;
        LoweredLimit limit(limitsFiles ? RLIMIT_FSIZE : RLIMIT_NOFILE,
                           limitsFiles ? 100 : lowestFreeDescriptor());
        QVERIFY(limit.applied());
        seen = logWithCopy(copy, directory, kContacts, "");
    }

    QCOMPARE(seen.committed, kContacts);
    QVERIFY(seen.startFailed);
    QCOMPARE(seen.firstFailures, 1U);
    QCOMPARE(seen.written, 0U);
    QCOMPARE(seen.systemError, systemError);
    QVERIFY(namesIn(directory).empty());
}

void RecoveryCopyTest::aCopyThatFailsLaterIsReportedOnceAndMarked_data() {
    QTest::addColumn<FailureCause>("cause");
    QTest::addColumn<int>("systemError");

    if (gAsRoot)
        QTest::newRow("full file system") << FailureCause::FullFileSystem << ENOSPC;
    else
        QTest::newRow("file size limit") << FailureCause::FileSizeLimit << EFBIG;
}

void RecoveryCopyTest::aCopyThatFailsLaterIsReportedOnceAndMarked() {
    QFETCH(FailureCause, cause);
    QFETCH(int, systemError);
    const fs::path directory = freshDirectory(root_);
    constexpr std::size_t kContacts = 60;
    const std::string longNotes(2000, 'n');

    Protection seen;
    std::optional<SmallFileSystem> small;
    if (cause == FailureCause::FullFileSystem) {
        small.emplace(directory);
        QVERIFY(small->mounted());
    }
    {
        RecoveryCopy copy;
        // The limit falls in the middle of the sixth contact's record.
        std::optional<LoweredLimit> limit;
        if (cause == FailureCause::FileSizeLimit)
            limit.emplace(RLIMIT_FSIZE,
                          RecoveryStartText(kHeader, EntryMode::RealTime).size() + 5 * 2060 + 30);
        seen = logWithCopy(copy, directory, kContacts, longNotes);
    }

    QCOMPARE(seen.committed, kContacts);
    QCOMPARE(seen.firstFailures, 1U);
    QVERIFY(seen.written > 0 && seen.written < kContacts);
    QCOMPARE(seen.systemError, systemError);
    std::vector<FoundCopy> found = TakeOverLeftCopies(directory);
    QCOMPARE(found.size(), 1U);
    QVERIFY(found[0].log().someMissing);
    QCOMPARE(found[0].log().contacts.size(), seen.written);
    QCOMPARE(found[0].log().droppedBytes, 0U);
}

// The real entry and save, killed at random moments (seeded), in the middle of an append or of
// a save too: every contact whose entry had returned is in the copy, as entered and in order,
// with at most the one in flight beyond it; the log reopened from it and finished gives the
// same "conlog.txt" as a run never interrupted.
void RecoveryCopyTest::acknowledgedContactsSurviveAKill() {
    const UninterruptedRun reference = uninterruptedRun();
    const int rounds = killRounds();

    // How long a whole run takes here, so the kills spread over all of it.
    const fs::path timing = root_ / "kill-timing";
    fs::create_directory(timing);
    const auto began = std::chrono::steady_clock::now();
    const KilledRun whole = killAfter(timing, std::nullopt);
    const auto runTime = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now() - began);
    QVERIFY(whole.finished);
    QCOMPARE(whole.acknowledged.size(), reference.contacts.size());

    std::mt19937 random(20190305);
    std::uniform_int_distribution<long> early(0, 300);
    std::uniform_int_distribution<long> anywhere(0, runTime.count());
    int inFlight = 0;
    int halfSaved = 0;
    for (int round = 0; round < rounds; ++round) {
        const fs::path directory = root_ / ("kill-" + std::to_string(round));
        fs::create_directory(directory);
        const std::chrono::microseconds delay(round % 4 == 0 ? early(random) : anywhere(random));
        const KilledRun killed = killAfter(directory, delay);
        const std::size_t acknowledged = killed.acknowledged.size();
        for (std::size_t i = 0; i < acknowledged; ++i)
            QCOMPARE(killed.acknowledged[i], static_cast<int>(i + 1));

        std::vector<FoundCopy> found = TakeOverLeftCopies(directory);
        if (found.empty()) { // killed before the copy had its name
            QCOMPARE(acknowledged, 0U);
            continue;
        }
        QCOMPARE(found.size(), 1U);
        QVERIFY(found[0].isReadable());
        const RecoveredLog recovered = found[0].log();
        QVERIFY(!recovered.someMissing);
        QVERIFY(recovered.contacts.size() >= acknowledged);
        QVERIFY(recovered.contacts.size() <= acknowledged + 1);
        inFlight += recovered.contacts.size() > acknowledged ? 1 : 0;
        QVERIFY(std::equal(recovered.contacts.begin(), recovered.contacts.end(),
                           reference.contacts.begin()));
        if (fs::exists(directory / kLogFileName)) {
            const QByteArray saved = readBytes(directory / kLogFileName);
            QVERIFY(reference.savedTexts.contains(saved.toStdString()));
        }
        const std::vector<std::string> names = namesIn(directory);
        halfSaved += std::any_of(names.begin(), names.end(), isSafeReplaceTemporary) ? 1 : 0;

        found.clear();
        {
            // Reopened as the program reopens it, and finished.
            const WorkingDirectory inDirectory(directory);
            LogSession session;
            std::vector<FoundCopy> offered = session.takeOverLeftCopies();
            QCOMPARE(offered.size(), 1U);
            QCOMPARE(session.reopen(std::move(offered[0])), CopyWrite::Written);
            const std::vector<TypedRow> rows = typedRows();
            const std::size_t next =
                recovered.contacts.empty()
                    ? 0
                    : reference.rowOfContact[recovered.contacts.size() - 1] + 1;
            for (std::size_t index = next; index < rows.size(); ++index)
                QVERIFY(enterRow(session, rows[index], index) != RowEntered::CopyFailed);
            QCOMPARE(LogFileText(session.log().header(), session.log().contacts()),
                     reference.finalText);
        } // the session ends without leaving the log: its copy stays, released
        found = TakeOverLeftCopies(directory);
        QCOMPARE(found.size(), 1U);
        QCOMPARE(found[0].log().contacts, reference.contacts);
        found.clear();
        fs::remove_all(directory);
    }
    qInfo("%d kills; %d with a contact in flight, %d in the middle of a save", rounds, inFlight,
          halfSaved);
}

// With --as-root only the cases that need root run, and CTest is told they were skipped (exit 77)
// where they cannot run; every other case runs in the ordinary run, for any user.
int main(int argc, char* argv[]) {
    std::vector<char*> arguments(argv, argv + argc);
    const auto asRoot =
        std::find(arguments.begin(), arguments.end(), std::string_view("--as-root"));
    gAsRoot = asRoot != arguments.end();
    if (gAsRoot) {
        if (::geteuid() != 0) {
            std::puts("SKIP: mounting a small file system to fill needs root");
            return 77;
        }
        const QTemporaryDir probe;
        if (!SmallFileSystem(probe.path().toStdString()).mounted()) {
            std::puts("SKIP: this system refuses root a tmpfs mount (a container?)");
            return 77;
        }
        *asRoot = const_cast<char*>("aCopyThatFailsLaterIsReportedOnceAndMarked");
    }
    RecoveryCopyTest test;
    return QTest::qExec(&test, static_cast<int>(arguments.size()), arguments.data());
}
#include "recovery_copy_test.moc"
