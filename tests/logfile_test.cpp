// SPDX-License-Identifier: GPL-3.0-or-later
// The log file against real files in a temporary directory: the exact bytes of "conlog.txt",
// the permissions of the replacement, and real input/output failures, after which the earlier
// file must be untouched.
#include "file_fixtures.h"
#include "log_file_format.h"
#include "log_fixture.h"
#include "safe_replace.h"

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
using namespace tessarin::testing;
namespace fs = std::filesystem;

namespace {

using TypedContact = TypedRow;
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

// A started log whose clock reads 05/03/2019 09:07 for every contact.
struct SavedLog : LogFixture {
    void enter(const TypedContacts& contacts) {
        for (const TypedContact& contact : contacts)
            LogFixture::enter(contact);
    }
    // The system error of a failed save, or 0 when the save succeeded.
    int save(const fs::path& directory) {
        try {
            ReplaceFileSafely(directory / kLogFileName, LogFileText(log.header(), log.contacts()));
        } catch (const FileWriteError& error) {
            return error.systemError();
        }
        return 0;
    }
};

const TypedContact kFirst{{}, {}, "144.300", "G4ABC", "59", "001", "IO91", "first"};
const TypedContact kSecond{{}, {}, "144.310", "DL/G4ABCDE", "57", "015", "JO31", ""};
const TypedContact kThird{{}, {}, "432.200", "YU7ACO", "59", "033", "KN05", "rain scatter"};

const QByteArray kFirstLine = "05/03/2019\t09:07\t144.300\tG4ABC   59001\t001\tIO91\tfirst\r\n";
const QByteArray kSecondLine = "05/03/2019\t09:07\t144.310\tDL/G4ABCDE57002\t015\tJO31\t\r\n";
const QByteArray kThirdLine =
    "05/03/2019\t09:07\t432.200\tYU7ACO  59003\t033\tKN05\train scatter\r\n";

const EntrantHeader kHeader{{"VHF", "G4ABC", "SO", "Ann", "Leeds", "a@b.c", "2019", "IO93"}};
const QByteArray kHeaderLines =
    "VHF\r\nG4ABC\r\nSO\r\nAnn\r\nLeeds\r\na@b.c\r\n2019\r\nIO93\r\n\r\n";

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

} // namespace

class LogFileTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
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
    const TypedContact umlaut{{},
                              {},
                              "144.300",
                              "\xc3\x96Z1\xc3\x84"
                              "B",
                              "59",
                              "004",
                              "KP20",
                              ""};
    QTest::newRow("station beyond ASCII padded to eight characters, not bytes")
        << kHeader << TypedContacts{umlaut}
        << kHeaderLines + "05/03/2019\t09:07\t144.300\t\xc3\x96Z1\xc3\x84"
                          "B   59001\t004\tKP20\t\r\n\r\n";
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

    SavedLog log;
    log.log.setHeader(header);
    log.enter(contacts);
    QCOMPARE(log.save(directory), 0);
    QCOMPARE(readBytes(directory / kLogFileName), expected);
}

void LogFileTest::savesIntoTheWorkingDirectoryByDefault() {
    QTemporaryDir temp;
    QVERIFY(temp.isValid());
    const fs::path directory = temp.path().toStdString();
    SavedLog log;
    log.log.setHeader(kHeader);
    const WorkingDirectory inTemp(directory);
    QCOMPARE(log.save({}), 0);
    QCOMPARE(readBytes(directory / kLogFileName), kHeaderLines + "\r\n");
    QCOMPARE(snapshot(directory).size(), std::size_t{1});
}

void LogFileTest::repeatedSavesRewriteTheWholeFile() {
    QTemporaryDir temp;
    QVERIFY(temp.isValid());
    const fs::path directory = temp.path().toStdString();
    const fs::path file = directory / kLogFileName;
    SavedLog log;
    log.log.setHeader(kHeader);
    log.enter({kFirst, kSecond});

    QCOMPARE(log.save(directory), 0);
    const QByteArray first = readBytes(file);
    QCOMPARE(log.save(directory), 0);
    QCOMPARE(readBytes(file), first);

    log.enter({kThird});
    QCOMPARE(log.save(directory), 0);
    QCOMPARE(readBytes(file), kHeaderLines + kFirstLine + kSecondLine + kThirdLine + "\r\n");
    QCOMPARE(snapshot(directory).size(), std::size_t{1});
}

void LogFileTest::storeBeyondTwoHundredIsWrittenWhole() {
    constexpr std::size_t kContacts = 250;
    QTemporaryDir temp;
    QVERIFY(temp.isValid());
    const fs::path directory = temp.path().toStdString();
    SavedLog log;
    for (std::size_t number = 1; number <= kContacts; ++number) {
        std::string station = "S";
        station += std::to_string(number);
        log.enter({{{}, {}, "144.300", station, "59", "", "", ""}});
    }
    QCOMPARE(log.save(directory), 0);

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

    SavedLog log;
    const mode_t savedMask = ::umask(static_cast<mode_t>(mask));
    const int failure = log.save(directory);
    ::umask(savedMask);

    QCOMPARE(failure, 0);
    QCOMPARE(static_cast<int>(modeOf(file)), expectedMode);
}

void LogFileTest::failedSaveKeepsEverything_data() {
    QTest::addColumn<FailureCause>("cause");
    QTest::addColumn<int>("systemError");

    QTest::newRow("read-only log, also for root") << FailureCause::ReadOnlyLog << EACCES;
    QTest::newRow("directory named conlog.txt") << FailureCause::DirectoryNamedLikeLog << EISDIR;
    QTest::newRow("target directory missing") << FailureCause::MissingDirectory << ENOENT;
    QTest::newRow("target directory is a plain file") << FailureCause::DirectoryIsAFile << ENOTDIR;
    QTest::newRow("file-size limit reached while writing") << FailureCause::FileSizeLimit << EFBIG;
    QTest::newRow("no descriptor left") << FailureCause::DescriptorLimit << EMFILE;
}

void LogFileTest::failedSaveKeepsEverything() {
    QFETCH(FailureCause, cause);
    QFETCH(int, systemError);
    QTemporaryDir temp;
    QVERIFY(temp.isValid());
    const fs::path root = temp.path().toStdString();
    SavedLog log;
    log.log.setHeader(kHeader);
    log.enter({kFirst, kSecond});
    const fs::path directory = arrange(cause, root);
    const auto before = snapshot(root);

    int failure = 0;
    {
        std::optional<LoweredLimit> limit;
        lowerLimitFor(cause, limit);
        if (limit && !limit->applied())
            QSKIP("this process may not lower its resource limits");
        failure = log.save(directory);
    }

    QCOMPARE(failure, systemError);
    QVERIFY(snapshot(root) == before);

    removeCause(cause, directory);
    QCOMPARE(log.save(directory), 0);
    QCOMPARE(readBytes(directory / kLogFileName), kHeaderLines + kFirstLine + kSecondLine + "\r\n");
}

QTEST_GUILESS_MAIN(LogFileTest)
#include "logfile_test.moc"
