// The log file writer against real files in a temporary directory: the exact bytes of
// "conlog.txt", the permissions of the replacement, and real input/output failures, after which
// the earlier file must be untouched and the log still unsaved.
#include "entry_operations.h"
#include "fake_page.h"
#include "log_writer.h"

#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace tessarin;
using tessarin::testing::FakePage;
namespace fs = std::filesystem;

namespace {

using TypedContact = tessarin::testing::TypedRow;
using TypedContacts = std::vector<TypedContact>;

enum class FailureCause {
    ReadOnlyLog,
    DirectoryNamedLikeLog,
    MissingDirectory,
    DirectoryIsAFile,
    FileSizeLimit,
    DescriptorLimit,
};

} // namespace

Q_DECLARE_METATYPE(tessarin::EntrantHeader)
Q_DECLARE_METATYPE(TypedContacts)
Q_DECLARE_METATYPE(FailureCause)

namespace {

// An entry page with a started log; the fake clock reads 05/03/2019 09:07 for every contact.
struct OpenLog {
    ContestData data;
    FakePage page;
    EntryOperations operations{data, page};

    OpenLog() { operations.startLog(); }

    void enter(const TypedContact& contact) {
        page.typeRow(contact);
        operations.enterContact();
    }
    void enter(const TypedContacts& contacts) {
        for (const TypedContact& contact : contacts)
            enter(contact);
    }
    long savedMessages() const {
        return std::count(page.messages.begin(), page.messages.end(), kSavedMessage);
    }
};

const TypedContact kFirst{"144.300", "G4ABC", "59", "001", "IO91", "first"};
const TypedContact kSecond{"144.310", "DL/G4ABCDE", "57", "015", "JO31", ""};
const TypedContact kThird{"432.200", "YU7ACO", "59", "033", "KN05", "rain scatter"};

const QByteArray kFirstLine = "05/03/2019\t09:07\t144.300\tG4ABC   59001\t001\tIO91\tfirst\r\n";
const QByteArray kSecondLine = "05/03/2019\t09:07\t144.310\tDL/G4ABCDE57002\t015\tJO31\t\r\n";
const QByteArray kThirdLine =
    "05/03/2019\t09:07\t432.200\tYU7ACO  59003\t033\tKN05\train scatter\r\n";

const EntrantHeader kHeader{{"VHF", "G4ABC", "SO", "Ann", "Leeds", "a@b.c", "2019", "IO93"}};
const QByteArray kHeaderLines =
    "VHF\r\nG4ABC\r\nSO\r\nAnn\r\nLeeds\r\na@b.c\r\n2019\r\nIO93\r\n\r\n";

QByteArray readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return QByteArray::fromStdString(
        {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()});
}

void writeBytes(const fs::path& path, const QByteArray& bytes) {
    std::ofstream(path, std::ios::binary) << bytes.toStdString();
}

// Every entry below the root with its bytes (or a mark for a directory): what a failed save
// must leave exactly as it found it, temporary files included.
std::map<std::string, QByteArray> snapshot(const fs::path& root) {
    std::map<std::string, QByteArray> entries;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
        const std::string name = fs::relative(entry.path(), root).string();
        entries[name] = entry.is_directory() ? QByteArray("<directory>") : readBytes(entry.path());
    }
    return entries;
}

// The number the next descriptor would get: with the limit there, opening fails with EMFILE.
rlim_t lowestFreeDescriptor() {
    const int probe = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    ::close(probe);
    return static_cast<rlim_t>(probe);
}

// Lowers a soft resource limit for the life of the guard only, so that nothing but the save
// meets it (the test log and the sanitizer runtime write files too).
class LoweredLimit {
public:
    LoweredLimit(decltype(RLIMIT_FSIZE) resource, rlim_t soft) : resource_(resource) {
        ::getrlimit(resource_, &saved_);
        rlimit lowered = saved_;
        lowered.rlim_cur = soft;
        applied_ = ::setrlimit(resource_, &lowered) == 0;
    }
    LoweredLimit(const LoweredLimit&) = delete;
    LoweredLimit& operator=(const LoweredLimit&) = delete;
    ~LoweredLimit() { ::setrlimit(resource_, &saved_); }
    bool applied() const { return applied_; }

private:
    decltype(RLIMIT_FSIZE) resource_;
    rlimit saved_{};
    bool applied_ = false;
};

void lowerLimitFor(FailureCause cause, std::optional<LoweredLimit>& limit) {
    constexpr rlim_t kTinyFileSize = 16;
    if (cause == FailureCause::FileSizeLimit)
        limit.emplace(RLIMIT_FSIZE, kTinyFileSize);
    if (cause == FailureCause::DescriptorLimit)
        limit.emplace(RLIMIT_NOFILE, lowestFreeDescriptor());
}

// Puts the cause in place; returns the directory to save into.
fs::path arrange(FailureCause cause, const fs::path& root) {
    const QByteArray earlier = "earlier log\r\nkept\r\n";
    const fs::path log = root / kLogFileName;
    switch (cause) {
    case FailureCause::ReadOnlyLog:
        writeBytes(log, earlier);
        fs::permissions(log,
                        fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        return root;
    case FailureCause::DirectoryNamedLikeLog:
        fs::create_directory(log);
        writeBytes(log / "inside.txt", earlier);
        return root;
    case FailureCause::MissingDirectory:
        return root / "absent";
    case FailureCause::DirectoryIsAFile:
        writeBytes(root / "plain", earlier);
        return root / "plain";
    case FailureCause::FileSizeLimit:
    case FailureCause::DescriptorLimit:
        writeBytes(log, earlier);
        return root;
    }
    return root;
}

void removeCause(FailureCause cause, const fs::path& directory) {
    switch (cause) {
    case FailureCause::ReadOnlyLog:
        fs::permissions(directory / kLogFileName, fs::perms::owner_write, fs::perm_options::add);
        break;
    case FailureCause::DirectoryNamedLikeLog:
        fs::remove_all(directory / kLogFileName);
        break;
    case FailureCause::DirectoryIsAFile:
        fs::remove(directory);
        fs::create_directory(directory);
        break;
    case FailureCause::MissingDirectory:
        fs::create_directory(directory);
        break;
    case FailureCause::FileSizeLimit:
    case FailureCause::DescriptorLimit:
        break; // the limit ended with the failed save
    }
}

// The report text of a failed save, or empty when the save succeeded.
QByteArray saveReport(OpenLog& log, const fs::path& directory) {
    try {
        SaveLog(log.data, log.page, directory);
    } catch (const LogFileError& error) {
        return error.what();
    }
    return {};
}

// Moves the process into a directory and back, as the program saves by the bare file name.
class WorkingDirectory {
public:
    explicit WorkingDirectory(const fs::path& directory) : previous_(fs::current_path()) {
        fs::current_path(directory);
    }
    WorkingDirectory(const WorkingDirectory&) = delete;
    WorkingDirectory& operator=(const WorkingDirectory&) = delete;
    ~WorkingDirectory() { fs::current_path(previous_); }

private:
    fs::path previous_;
};

mode_t modeOf(const fs::path& path) {
    struct stat status {};
    ::stat(path.c_str(), &status);
    return status.st_mode & 07777;
}

} // namespace

class LogFileTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void savedFileHoldsExactBytes_data();
    void savedFileHoldsExactBytes();
    void savesIntoTheWorkingDirectoryByDefault();
    void repeatedSavesRewriteTheWholeFile();
    void storeBeyondTwoHundredIsWrittenWhole();
    void replacementPermissions_data();
    void replacementPermissions();
    void failedSaveKeepsEverything_data();
    void failedSaveKeepsEverything();
    void errorReports_data();
    void errorReports();
    void fullStopRule_data();
    void fullStopRule();
};

void LogFileTest::initTestCase() {
    // As the program does at start-up: past the file-size limit a write fails instead of the
    // process being killed.
    IgnoreFileSizeSignal();
}

void LogFileTest::savedFileHoldsExactBytes_data() {
    QTest::addColumn<EntrantHeader>("header");
    QTest::addColumn<TypedContacts>("contacts");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("no contacts: header, empty line, empty line")
        << kHeader << TypedContacts{} << kHeaderLines + "\r\n";
    QTest::newRow("empty header values give empty lines")
        << EntrantHeader{} << TypedContacts{} << QByteArray("\r\n").repeated(10);
    QTest::newRow("two contacts: twelve lines, station padded, report and serial run together")
        << kHeader << TypedContacts{kFirst, kSecond}
        << kHeaderLines + kFirstLine + kSecondLine + "\r\n";
    QTest::newRow("refused duplicate is never written")
        << kHeader << TypedContacts{kFirst, kFirst, kSecond}
        << kHeaderLines + kFirstLine + kSecondLine + "\r\n";
    const EntrantHeader punctuated{{"IARU R1 VHF, May 2016!", " YO2LZA/P ", "SINGLE-OP; 144 MHz",
                                    "Ana & Co. \"ZX\"", "Str. Gloriei 1\t#2", "yo2lza@example.org",
                                    "07.05.2016 - 08.05.2016", "KN05PS \xe9"}};
    QTest::newRow("header spaces, punctuation and code-page bytes written unchanged")
        << punctuated << TypedContacts{}
        << QByteArray("IARU R1 VHF, May 2016!\r\n YO2LZA/P \r\nSINGLE-OP; 144 MHz\r\n"
                      "Ana & Co. \"ZX\"\r\nStr. Gloriei 1\t#2\r\nyo2lza@example.org\r\n"
                      "07.05.2016 - 08.05.2016\r\nKN05PS \xe9\r\n\r\n\r\n");
}

void LogFileTest::savedFileHoldsExactBytes() {
    QFETCH(EntrantHeader, header);
    QFETCH(TypedContacts, contacts);
    QFETCH(QByteArray, expected);
    QTemporaryDir temp;
    QVERIFY(temp.isValid());
    const fs::path directory = temp.path().toStdString();
    // A longer earlier file must not leave its tail behind.
    writeBytes(directory / kLogFileName, QByteArray(4096, 'x'));

    OpenLog log;
    log.data.header = header;
    log.enter(contacts);
    QVERIFY(!log.data.state.LogSaved);
    QCOMPARE(saveReport(log, directory), QByteArray());

    QCOMPARE(readBytes(directory / kLogFileName), expected);
    QVERIFY(log.data.state.LogSaved);
    QCOMPARE(log.savedMessages(), 1L);
    QCOMPARE(QByteArray::fromStdString(log.page.messages.back()),
             QByteArray(kSavedMessage.data(), kSavedMessage.size()));
}

void LogFileTest::savesIntoTheWorkingDirectoryByDefault() {
    QTemporaryDir temp;
    QVERIFY(temp.isValid());
    const fs::path directory = temp.path().toStdString();
    OpenLog log;
    log.data.header = kHeader;
    const WorkingDirectory inTemp(directory);
    QCOMPARE(saveReport(log, {}), QByteArray());
    QCOMPARE(readBytes(directory / kLogFileName), kHeaderLines + "\r\n");
    QCOMPARE(snapshot(directory).size(), std::size_t{1});
}

void LogFileTest::repeatedSavesRewriteTheWholeFile() {
    QTemporaryDir temp;
    QVERIFY(temp.isValid());
    const fs::path directory = temp.path().toStdString();
    const fs::path file = directory / kLogFileName;
    OpenLog log;
    log.data.header = kHeader;
    log.enter({kFirst, kSecond});

    QCOMPARE(saveReport(log, directory), QByteArray());
    const QByteArray first = readBytes(file);
    QCOMPARE(saveReport(log, directory), QByteArray());
    QCOMPARE(readBytes(file), first);

    log.enter(kThird);
    QCOMPARE(saveReport(log, directory), QByteArray());
    QCOMPARE(readBytes(file), kHeaderLines + kFirstLine + kSecondLine + kThirdLine + "\r\n");
    QCOMPARE(log.savedMessages(), 3L);
    QCOMPARE(snapshot(directory).size(), std::size_t{1});
}

void LogFileTest::storeBeyondTwoHundredIsWrittenWhole() {
    constexpr std::size_t kContacts = 250;
    QTemporaryDir temp;
    QVERIFY(temp.isValid());
    const fs::path directory = temp.path().toStdString();
    OpenLog log;
    for (std::size_t number = 1; number <= kContacts; ++number) {
        std::string station = "S";
        station += std::to_string(number);
        log.enter({"144.300", station, "59", "", "", ""});
    }
    QCOMPARE(saveReport(log, directory), QByteArray());

    const QByteArray text = readBytes(directory / kLogFileName);
    QCOMPARE(text.count("\r\n"), text.count('\n'));
    const QList<QByteArray> lines = text.chopped(2).split('\n');
    QCOMPARE(static_cast<std::size_t>(lines.size()), 8 + 1 + kContacts + 1);
    QCOMPARE(lines[9 + 200], QByteArray("05/03/2019\t09:07\t144.300\tS201    59201\t\t\t\r"));
    QCOMPARE(lines.back(), QByteArray(""));
}

void LogFileTest::replacementPermissions_data() {
    QTest::addColumn<int>("earlierMode"); // -1: no earlier file
    QTest::addColumn<int>("mask");
    QTest::addColumn<int>("expectedMode");

    QTest::newRow("new file follows the umask 022") << -1 << 0022 << 0644;
    QTest::newRow("new file follows the umask 027") << -1 << 0027 << 0640;
    QTest::newRow("private earlier file stays private") << 0600 << 0022 << 0600;
    QTest::newRow("group-writable earlier file keeps its mode") << 0664 << 0077 << 0664;
}

void LogFileTest::replacementPermissions() {
    QFETCH(int, earlierMode);
    QFETCH(int, mask);
    QFETCH(int, expectedMode);
    QTemporaryDir temp;
    QVERIFY(temp.isValid());
    const fs::path directory = temp.path().toStdString();
    const fs::path file = directory / kLogFileName;
    if (earlierMode >= 0) {
        writeBytes(file, "earlier\r\n");
        QCOMPARE(::chmod(file.c_str(), static_cast<mode_t>(earlierMode)), 0);
    }

    OpenLog log;
    const mode_t savedMask = ::umask(static_cast<mode_t>(mask));
    const QByteArray report = saveReport(log, directory);
    ::umask(savedMask);

    QCOMPARE(report, QByteArray());
    QCOMPARE(static_cast<int>(modeOf(file)), expectedMode);
}

void LogFileTest::failedSaveKeepsEverything_data() {
    QTest::addColumn<FailureCause>("cause");
    QTest::addColumn<QByteArray>("report");

    QTest::newRow("read-only log, also for root")
        << FailureCause::ReadOnlyLog << QByteArray("File access denied.");
    QTest::newRow("directory named conlog.txt")
        << FailureCause::DirectoryNamedLikeLog << QByteArray("File access denied.");
    QTest::newRow("target directory missing")
        << FailureCause::MissingDirectory << QByteArray("File not found.");
    QTest::newRow("target directory is a plain file")
        << FailureCause::DirectoryIsAFile << QByteArray("Invalid filename.");
    QTest::newRow("file-size limit reached while writing")
        << FailureCause::FileSizeLimit << QByteArray("I/O error 27.");
    QTest::newRow("no descriptor left")
        << FailureCause::DescriptorLimit << QByteArray("Too many open files.");
}

void LogFileTest::failedSaveKeepsEverything() {
    QFETCH(FailureCause, cause);
    QFETCH(QByteArray, report);
    QTemporaryDir temp;
    QVERIFY(temp.isValid());
    const fs::path root = temp.path().toStdString();
    OpenLog log;
    log.data.header = kHeader;
    log.enter({kFirst, kSecond});
    const fs::path directory = arrange(cause, root);
    const auto before = snapshot(root);

    QByteArray failure;
    {
        std::optional<LoweredLimit> limit;
        lowerLimitFor(cause, limit);
        if (limit && !limit->applied())
            QSKIP("this process may not lower its resource limits");
        failure = saveReport(log, directory);
    }

    QCOMPARE(failure, report);
    QVERIFY(snapshot(root) == before);
    QCOMPARE(log.data.store.size(), std::size_t{2});
    QVERIFY(!log.data.state.LogSaved);
    QVERIFY(log.page.messages.empty());

    removeCause(cause, directory);
    QCOMPARE(saveReport(log, directory), QByteArray());
    QCOMPARE(readBytes(directory / kLogFileName), kHeaderLines + kFirstLine + kSecondLine + "\r\n");
    QVERIFY(log.data.state.LogSaved);
    QCOMPARE(log.savedMessages(), 1L);
}

void LogFileTest::errorReports_data() {
    QTest::addColumn<int>("systemError");
    QTest::addColumn<int>("reportNumber");
    QTest::addColumn<QByteArray>("report");

    QTest::newRow("ENOENT") << ENOENT << 2 << QByteArray("File not found.");
    QTest::newRow("ENAMETOOLONG") << ENAMETOOLONG << 3 << QByteArray("Invalid filename.");
    QTest::newRow("ENOTDIR") << ENOTDIR << 3 << QByteArray("Invalid filename.");
    QTest::newRow("ELOOP") << ELOOP << 3 << QByteArray("Invalid filename.");
    QTest::newRow("EINVAL") << EINVAL << 3 << QByteArray("Invalid filename.");
    QTest::newRow("EMFILE") << EMFILE << 4 << QByteArray("Too many open files.");
    QTest::newRow("ENFILE") << ENFILE << 4 << QByteArray("Too many open files.");
    QTest::newRow("EACCES") << EACCES << 5 << QByteArray("File access denied.");
    QTest::newRow("EPERM") << EPERM << 5 << QByteArray("File access denied.");
    QTest::newRow("EROFS") << EROFS << 5 << QByteArray("File access denied.");
    QTest::newRow("EISDIR") << EISDIR << 5 << QByteArray("File access denied.");
    QTest::newRow("ETXTBSY") << ETXTBSY << 5 << QByteArray("File access denied.");
    QTest::newRow("ENOSPC as its own number") << ENOSPC << 28 << QByteArray("I/O error 28.");
    QTest::newRow("EFBIG as its own number") << EFBIG << 27 << QByteArray("I/O error 27.");
    QTest::newRow("EIO is not access denied though both are 5")
        << EIO << 5 << QByteArray("I/O error 5.");
}

void LogFileTest::errorReports() {
    QFETCH(int, systemError);
    QFETCH(int, reportNumber);
    QFETCH(QByteArray, report);
    const LogFileError error(systemError);
    QCOMPARE(error.systemError(), systemError);
    QCOMPARE(error.reportNumber(), reportNumber);
    QCOMPARE(QByteArray(error.what()), report);
    if (systemError != EIO)
        QCOMPARE(QByteArray::fromStdString(ErrorReportText(ErrorText(reportNumber))), report);
}

void LogFileTest::fullStopRule_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("report");

    QTest::newRow("letter gets a full stop")
        << QByteArray("File not found") << QByteArray("File not found.");
    QTest::newRow("digit gets a full stop")
        << QByteArray("I/O error 28") << QByteArray("I/O error 28.");
    QTest::newRow("slash sorts just above the full stop") << QByteArray("a/") << QByteArray("a/.");
    QTest::newRow("full stop itself is not doubled") << QByteArray("done.") << QByteArray("done.");
    QTest::newRow("hyphen sorts below") << QByteArray("a-") << QByteArray("a-");
    QTest::newRow("exclamation mark sorts below") << QByteArray("stop!") << QByteArray("stop!");
    QTest::newRow("high byte compares unsigned") << QByteArray("caf\xe9") << QByteArray("caf\xe9.");
    QTest::newRow("empty text stays empty") << QByteArray() << QByteArray();
}

void LogFileTest::fullStopRule() {
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, report);
    QCOMPARE(QByteArray::fromStdString(ErrorReportText(text.toStdString())), report);
}

QTEST_GUILESS_MAIN(LogFileTest)
#include "logfile_test.moc"
