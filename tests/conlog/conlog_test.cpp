// SPDX-License-Identifier: GPL-3.0-or-later
// The log file against real files in a temporary directory: the exact bytes of "conlog.txt",
// whole on each save, and a file the user names read only when it is a plain file, up to a
// limit. How the safe replace meets permissions and failures is safe_replace_test's.
#include "conlog/conlog_reader.h"
#include "conlog/log_file_format.h"
#include "durable_files/plain_file.h"
#include "durable_files/safe_replace.h"
#include "support/file_fixtures.h"
#include "support/log_fixture.h"

#include <QTemporaryDir>
#include <QTest>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <vector>

using namespace tessarin;
using namespace tessarin::testing;
namespace fs = std::filesystem;

namespace {

using TypedContact = TypedRow;
using TypedContacts = std::vector<TypedContact>;

} // namespace

Q_DECLARE_METATYPE(tessarin::EntrantHeader)
Q_DECLARE_METATYPE(TypedContacts)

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

} // namespace

class LogFileTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void savedFileHoldsExactBytes_data();
    void savedFileHoldsExactBytes();
    void savesIntoTheWorkingDirectoryByDefault();
    void repeatedSavesRewriteTheWholeFile();
    void storeBeyondTwoHundredIsWrittenWhole();
    void namedFilesAreReadBounded_data();
    void namedFilesAreReadBounded();
    void serialsOfASavedLog_data();
    void serialsOfASavedLog();
};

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

void LogFileTest::namedFilesAreReadBounded_data() {
    QTest::addColumn<QString>("name"); // in the scratch folder unless absolute
    QTest::addColumn<QString>("outcome");
    QTest::newRow("a plain file") << "log.txt"
                                  << "read: 16 bytes";
    QTest::newRow("a link to it") << "link.txt"
                                  << "read: 16 bytes";
    QTest::newRow("one byte too many") << "long.txt"
                                       << "long.txt is not read: it is larger "
                                          "than 16 bytes, far more than any log file";
    QTest::newRow("missing") << "missing.txt"
                             << "missing.txt cannot be read: No such file or directory";
    QTest::newRow("a folder") << "folder"
                              << "folder is a folder, not a log file";
    QTest::newRow("a pipe without a writer") << "pipe"
                                             << "pipe is a named pipe, not a log file";
    QTest::newRow("a device that never ends") << "/dev/zero"
                                              << "/dev/zero is a device, not a log file";
    // Its size is told as 0: only the bound on the reading itself ends it.
    QTest::newRow("a size told wrong") << "/proc/self/maps"
                                       << "/proc/self/maps is not read";
}

// Each is answered at once: no wait for a pipe's writer, no read of a device without an end.
void LogFileTest::namedFilesAreReadBounded() {
    QFETCH(QString, name);
    QFETCH(QString, outcome);
    QTemporaryDir dir;
    const fs::path folder = dir.path().toStdString();
    writeBytes(folder / "log.txt", "sixteen bytes \r\n");
    writeBytes(folder / "long.txt", "seventeen bytes\r\n");
    fs::create_symlink(folder / "log.txt", folder / "link.txt");
    fs::create_directory(folder / "folder");
    QCOMPARE(::mkfifo((folder / "pipe").c_str(), 0600), 0);
    const fs::path path =
        name.startsWith('/') ? fs::path(name.toStdString()) : folder / name.toStdString();
    std::string read;
    try {
        read = "read: " + std::to_string(ReadPlainFile(path, 16, "log file").size()) + " bytes";
    } catch (const PlainFileError& error) {
        read = error.what();
    }
    const QString shown =
        QString::fromStdString(read).replace(QString::fromStdString((folder / "").string()), "");
    QVERIFY2(shown.startsWith(outcome), qPrintable(shown));
}

// The serial rule of a saved log, for every reader of conlog.txt: each contact keeps the serial
// in its line, gaps are normal, and within a band (a FREQ on no band is a band of its own)
// serials only go up; one given twice or out of order is refused with its line.
void LogFileTest::serialsOfASavedLog_data() {
    QTest::addColumn<QStringList>("stationFields"); // FREQ, then the station field, a line each
    QTest::addColumn<QString>("serials");           // as read, or the line and words refused
    const auto lines = [](std::initializer_list<const char*> pairs) {
        QStringList list;
        for (const char* pair : pairs)
            list << QString::fromUtf8(pair);
        return list;
    };
    QTest::newRow("in order") << lines({"144.3|LZ6Z    59001", "144.3|9A1A    59002"}) << "001 002";
    QTest::newRow("gaps, as struck-out contacts leave them")
        << lines({"144.3|LZ6Z    59002", "144.3|9A1A    59005", "144.3|S57O    599017"})
        << "002 005 017";
    QTest::newRow("given twice") << lines({"144.3|LZ6Z    59004", "144.3|9A1A    59004"})
                                 << "line 11: the serial 004 does not follow serial 004 of line 10";
    QTest::newRow("given twice in CW")
        << lines({"144.3|LZ6Z    599004", "144.3|9A1A    599004"}) << "line 11: the serial 004";
    QTest::newRow("out of order") << lines({"144.3|LZ6Z    59007", "144.3|9A1A    59003"})
                                  << "line 11: the serial 003 does not follow serial 007";
    QTest::newRow("a sequence per band") << lines({"144.3|LZ6Z    59001", "432.2|9A1A    59001",
                                                   "144.3|S57O    59002", "432.2|OK1A    59002"})
                                         << "001 001 002 002";
    QTest::newRow("out of order on one band of two")
        << lines({"144.3|LZ6Z    59002", "432.2|9A1A    59003", "144.3|S57O    59001"})
        << "line 12: the serial 001 does not follow serial 002 of line 10, the last on 2m";
    QTest::newRow("no band is a group of its own")
        << lines({"|LZ6Z    59005", "144.3|9A1A    59001", "x|S57O    59006"}) << "005 001 006";
    QTest::newRow("into four digits")
        << lines({"144.3|LZ6Z    59999", "144.3|9A1A    591001"}) << "999 1001";
    QTest::newRow("four digits after a gap, CW")
        << lines({"144.3|LZ6Z    599998", "144.3|9A1A    5991003"}) << "998 1003";
    QTest::newRow("no serial") << lines({"144.3|LZ6Z    59"})
                               << "line 10: 'LZ6Z    59' does not end in a serial number";
}

void LogFileTest::serialsOfASavedLog() {
    QFETCH(QStringList, stationFields);
    QFETCH(QString, serials);
    std::string text = kHeaderLines.toStdString();
    for (const QString& line : stationFields) {
        const QStringList parts = line.split('|');
        text += "d\tt\t" + parts[0].toStdString() + "\t" + parts[1].toStdString() + "\t\t\t\r\n";
    }
    QString read;
    try {
        for (const Contact& contact : ReadLogFileText(text + "\r\n").contacts)
            read += (read.isEmpty() ? "" : " ") + QString::fromStdString(contact.serial);
    } catch (const LogReadError& error) {
        read = QString::fromStdString(error.what()).remove(", STATION");
    }
    QVERIFY2(read.startsWith(serials), qPrintable(read));
}

QTEST_GUILESS_MAIN(LogFileTest)
#include "conlog_test.moc"
