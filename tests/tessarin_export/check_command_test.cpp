// SPDX-License-Identifier: GPL-3.0-or-later
// tessarin-export check on real files in a temporary folder: its command line and exit status,
// the lines it prints, that it writes nothing and leaves the log as it was, and the real
// program, which must send "check" to the check and everything else to the export.
#ifndef Q_MOC_RUN
#include "local_time/system_time.h"
#include "support/text_files.h"
#include "tessarin_export/check_command.h"
#endif

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace tessarin;
namespace fs = std::filesystem;

namespace {

using namespace tessarin::testing;

// Clock stamps of Sofia under German settings (dd.MM.yy), 17:01 to 17:09 local, 14:01 to
// 14:09 UTC; the second contact has three faults.
const std::string kFaultyLog =
    ConlogText({{"07.05.16", "17:01", "144.300", "LZ6Z", "59", "59 001", "KN13OL"},
                {"07.05.16", "16:59", "100", "LZ2HQ", "59", "59", "KN12KR"},
                {"07.05.16", "17:09", "144300", "9A4V", "59", "59 003", "JN95KI"}},
               {.square = "KN12"});

const std::string kFaultyLines =
    "header: grid square sent: 'KN12' is a square of four characters, not a locator of six "
    "(KN12AA to KN12XX)\n"
    "002 LZ2HQ: logged 2016-05-07 13:59 UTC, before the contest period begins "
    "(2016-05-07 14:00 UTC)\n"
    "002 LZ2HQ: logged 2016-05-07 13:59 UTC, before 001 above it (2016-05-07 14:01 UTC): the "
    "time goes backwards\n"
    "002 LZ2HQ: FREQ '100' is on no amateur band, read as MHz, kHz or Hz\n"
    "002 LZ2HQ: RCVD '59' gives no serial number: no number after the report\n"
    "3 contacts checked: 5 problems found\n";

struct Run {
    int status = -1;
    std::string out;
    std::string err;
};

class CheckFolder {
public:
    fs::path folder() const { return fs::path(dir_.path().toStdString()); }
    fs::path log() const { return folder() / "conlog.txt"; }

    Run run(std::vector<std::string> arguments) const {
        arguments.insert(arguments.begin(), "tessarin-export");
        std::vector<const char*> argv;
        for (const std::string& argument : arguments)
            argv.push_back(argument.c_str());
        std::ostringstream out;
        std::ostringstream err;
        const TimeReading local = SystemTimeReading(QLocale(QLocale::German, QLocale::Germany),
                                                    QTimeZone("Europe/Sofia"));
        Run result;
        result.status =
            RunCheckCommand(static_cast<int>(argv.size()), argv.data(), local, out, err);
        result.out = out.str();
        result.err = err.str();
        return result;
    }

    std::vector<std::string> files() const {
        std::vector<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    QTemporaryDir dir_;
};

std::vector<std::string> words(const QStringList& list) {
    std::vector<std::string> result;
    for (const QString& word : list)
        result.push_back(word.toStdString());
    return result;
}

} // namespace

class CheckCommandTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void whichCommand_data();
    void whichCommand();
    void commandLine_data();
    void commandLine();
    void logsThatCannotBeChecked_data();
    void logsThatCannotBeChecked();
    void problemsListedNothingWritten();
    void aLineThatCannotBeReadIsOneProblem();
    void aDateNotRegionalPointsToUtcTimes();
    void cleanLogCountsOnly();
    void duplicatesListed();
    void realProgram();
};

void CheckCommandTest::whichCommand_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("check");
    QTest::newRow("check") << QStringList{"check"} << true;
    QTest::newRow("options first") << QStringList{"--times", "utc", "--from=x", "check"} << true;
    QTest::newRow("after --") << QStringList{"--", "check"} << true;
    QTest::newRow("a log named check") << QStringList{"edi", "check"} << false;
    QTest::newRow("an output named check") << QStringList{"--output", "check", "adif"} << false;
    QTest::newRow("a power named check") << QStringList{"--power", "check", "edi"} << false;
    QTest::newRow("version") << QStringList{"check", "--version"} << false;
    QTest::newRow("nothing") << QStringList{} << false;
}

void CheckCommandTest::whichCommand() {
    QFETCH(QStringList, arguments);
    QFETCH(bool, check);
    std::vector<std::string> all = words(arguments);
    all.insert(all.begin(), "tessarin-export");
    std::vector<const char*> argv;
    for (const std::string& word : all)
        argv.push_back(word.c_str());
    QCOMPARE(IsCheckCommandLine(static_cast<int>(argv.size()), argv.data()), check);
}

void CheckCommandTest::commandLine_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");
    QTest::newRow("help") << QStringList{"check", "--from", "bad", "--help"} << 0
                          << "Usage: tessarin-export check"
                          << "";
    QTest::newRow("from not a time") << QStringList{"check", "--from", "2016-05-07 14"} << 2 << ""
                                     << "'--from 2016-05-07 14': give the date and time in UTC as "
                                        "YYYY-MM-DDTHH:MM";
    QTest::newRow("to not a date") << QStringList{"check", "--to=2016-02-30T14:00"} << 2 << ""
                                   << "'--to 2016-02-30T14:00'";
    QTest::newRow("from without value") << QStringList{"check", "--from"} << 2 << ""
                                        << "'--from': give the date";
    QTest::newRow("period backwards")
        << QStringList{"check", "--from", "2016-05-08T14:00", "--to", "2016-05-07T14:00Z"} << 2
        << ""
        << "the contest period ends (2016-05-07 14:00 UTC) before it begins (2016-05-08 14:00 "
           "UTC)";
    QTest::newRow("times gmt") << QStringList{"check", "--times", "gmt"} << 2 << ""
                               << "'--times gmt'";
    QTest::newRow("export option") << QStringList{"check", "--output", "x"} << 2 << ""
                                   << "unrecognized option '--output'";
    QTest::newRow("two logs") << QStringList{"check", "a.txt", "b.txt"} << 2 << ""
                              << "'b.txt' is one too many";
}

void CheckCommandTest::commandLine() {
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, out);
    QFETCH(QString, err);
    CheckFolder folder;
    const Run run = folder.run(words(arguments));
    QCOMPARE(run.status, status);
    QVERIFY2(out.isEmpty() ? run.out.empty() : QString::fromStdString(run.out).startsWith(out),
             run.out.c_str());
    QVERIFY2(err.isEmpty() ? run.err.empty() : QString::fromStdString(run.err).contains(err),
             run.err.c_str());
    if (status == 2)
        QVERIFY(QString::fromStdString(run.err).contains("Usage: tessarin-export check"));
}

void CheckCommandTest::logsThatCannotBeChecked_data() {
    QTest::addColumn<QString>("log");
    QTest::addColumn<QString>("err");
    QTest::newRow("missing") << "missing.txt"
                             << "missing.txt cannot be read: No such file or directory\n";
    QTest::newRow("a folder") << "."
                              << ". is a folder, not a log file\n";
    QTest::newRow("a device") << "/dev/zero"
                              << "/dev/zero is a device, not a log file\n";
    QTest::newRow("not a log") << "short.txt"
                               << "short.txt, line 3: the file ends within the eight header "
                                  "lines";
}

void CheckCommandTest::logsThatCannotBeChecked() {
    QFETCH(QString, log);
    QFETCH(QString, err);
    CheckFolder folder;
    WriteText(folder.folder() / "short.txt", "May Contest\r\nLZ1JH\r\n");
    const fs::path current = fs::current_path();
    fs::current_path(folder.folder());
    const Run run = folder.run({"check", log.toStdString()});
    fs::current_path(current);
    QCOMPARE(run.status, 2);
    QCOMPARE(run.out, std::string());
    QVERIFY2(QString::fromStdString(run.err).contains(err), run.err.c_str());
    QVERIFY(QString::fromStdString(run.err).endsWith("tessarin-export: the log was not checked\n"));
}

void CheckCommandTest::problemsListedNothingWritten() {
    CheckFolder folder;
    WriteText(folder.log(), kFaultyLog);
    const fs::file_time_type written = fs::last_write_time(folder.log());
    const Run run = folder.run(
        {"check", "--from", "2016-05-07T14:00", "--to", "2016-05-08T14:00", folder.log().string()});
    QCOMPARE(run.status, 1);
    QCOMPARE(run.out, kFaultyLines);
    QCOMPARE(run.err, std::string());
    QCOMPARE(ReadText(folder.log()), kFaultyLog);
    QCOMPARE(fs::last_write_time(folder.log()), written);
    QCOMPARE(folder.files(), std::vector<std::string>{"conlog.txt"});
}

// A line the check cannot read is listed in its place, as any other fault, and the contacts
// around it are checked: a TAB typed into SQUARE, and a contact after the closing empty line.
void CheckCommandTest::aLineThatCannotBeReadIsOneProblem() {
    CheckFolder folder;
    WriteText(folder.log(),
              ConlogText({{"07.05.16", "17:01", "144.300", "LZ6Z", "59", "59 001", "KN13OL"},
                          {"07.05.16", "17:02", "144.300", "LZ2HQ", "59", "59 002", "KN12\tKR"},
                          {"07.05.16", "17:09", "144300", "9A4V", "59", "59", "JN95KI"}},
                         {.square = "KN12"}) +
                  "07.05.16\t17:20\t144.300\tYU7ZX   59004\t59 004\tKN05FJ\t\r\n");
    const Run run = folder.run(
        {"check", "--from", "2016-05-07T14:00", "--to", "2016-05-08T14:00", folder.log().string()});
    QCOMPARE(run.status, 1);
    QCOMPARE(run.out, std::string("header: grid square sent: 'KN12' is a square of four "
                                  "characters, not a locator of six (KN12AA to KN12XX)\n"
                                  "line 11: 8 fields separated by TAB instead of 7; a TAB typed "
                                  "into a field cannot be placed; the line is not checked\n"
                                  "003 9A4V: RCVD '59' gives no serial number: no number after "
                                  "the report\n"
                                  "line 14: a contact after the empty line that closes the "
                                  "contacts; the line is not checked\n"
                                  "2 contacts checked: 4 problems found\n"));
    QCOMPARE(run.err, std::string());
}

// A log typed from a UTC paper log, checked as clock stamps: its dates are not the regional
// date (dd.MM.yy here), and the check says once which option reads them.
void CheckCommandTest::aDateNotRegionalPointsToUtcTimes() {
    CheckFolder folder;
    WriteText(folder.log(),
              ConlogText({{"2016-05-07", "14:01", "144.300", "LZ6Z", "59", "59 001", "KN13OL"},
                          {"2016-05-07", "14:05", "144.300", "LZ2HQ", "59", "59 002", "KN12KR"}}));
    const Run local = folder.run({"check", folder.log().string()});
    QCOMPARE(local.status, 1);
    QVERIFY2(local.err.find("tessarin-export: note: dates that are not the regional date: if the "
                            "log was typed from a UTC paper log (retrospective entry), try "
                            "--times utc\n") != std::string::npos,
             local.err.c_str());
    const Run utc = folder.run({"check", "--times", "utc", folder.log().string()});
    QCOMPARE(utc.status, 0);
    QVERIFY2(utc.err.find("--times utc") == std::string::npos, utc.err.c_str());
}

void CheckCommandTest::cleanLogCountsOnly() {
    CheckFolder folder;
    WriteText(folder.log(),
              ConlogText({{"2016-05-07", "14:01", "144.300", "LZ6Z", "59", "59 001", "KN13OL"},
                          {"2016-05-07", "14:05", "432.200", "LZ2HQ", "59", "59 002", "KN12KR"}}));
    const fs::path current = fs::current_path();
    fs::current_path(folder.folder());
    const Run run = folder.run({"--times=utc", "check", "--from=2016-05-07T14:00"});
    fs::current_path(current);
    QCOMPARE(run.status, 0);
    QCOMPARE(run.out, std::string("2 contacts checked: no problems found\n"));
    QCOMPARE(run.err, std::string());
    // Without a period, the check says the times were not held against one.
    const Run open = folder.run({"check", "--times", "utc", folder.log().string()});
    QCOMPARE(open.status, 0);
    QVERIFY2(open.err.find("no contest period given") != std::string::npos, open.err.c_str());
}

void CheckCommandTest::duplicatesListed() {
    CheckFolder folder;
    WriteText(folder.log(),
              ConlogText({{"2016-05-07", "14:01", "144.300", "HG1Z", "59", "59 001", "JN97KR"},
                          {"2016-05-07", "14:05", "432.200", "HG1Z", "59", "59 002", "JN97KR"},
                          {"2016-05-07", "14:09", "144.300", "HG1Z", "59", "59 003", "JN97KR"},
                          {"2016-05-07", "14:12", "432200", "hg1z", "59", "59 004", "JN97KR"}}));
    const Run run = folder.run(
        {"check", "--times", "utc", "--from", "2016-05-07T14:00", folder.log().string()});
    QCOMPARE(run.status, 1);
    QCOMPARE(run.out, std::string("003 HG1Z: duplicate of 001 on 144 MHz\n"
                                  "004 hg1z: duplicate of 002 on 432 MHz\n"
                                  "4 contacts checked: 2 problems found\n"));
}

void CheckCommandTest::realProgram() {
    CheckFolder folder;
    WriteText(folder.log(), kFaultyLog);
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("TZ", "Europe/Sofia");
    environment.insert("LC_ALL", "de_DE.UTF-8");
    program.setProcessEnvironment(environment);
    program.setWorkingDirectory(QString::fromStdString(folder.folder().string()));
    const auto runProgram = [&](const QStringList& arguments) {
        program.start(TESSARIN_EXPORT_PROGRAM, arguments);
        QVERIFY(program.waitForFinished(60000));
    };
    runProgram({"check", "--from", "2016-05-07T14:00", "--to", "2016-05-08T14:00"});
    QCOMPARE(program.exitCode(), 1);
    QCOMPARE(program.readAllStandardOutput().toStdString(), kFaultyLines);
    // Any other first word is the export's, which leaves the contact on no band out and says so.
    runProgram({"adif"});
    QCOMPARE(program.exitCode(), 0);
    QVERIFY(program.readAllStandardError().contains(
        "line 11, FREQ: '100' is on no amateur band, read as MHz, kHz or Hz: the contact is left "
        "out of the files"));
}

QTEST_APPLESS_MAIN(CheckCommandTest)
#include "check_command_test.moc"
