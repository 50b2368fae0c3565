// SPDX-License-Identifier: GPL-3.0-or-later
// tessarin-export on real files in a temporary folder: its command line, the names and places
// of the files it writes, what it refuses, and local times turned into UTC by a real time zone
// (Europe/Sofia, UTC+2, summer time UTC+3) across a change of the clocks and across midnight.
#ifndef Q_MOC_RUN
#include "core/contest_data.h"
#include "local_time/system_time.h"
#include "support/text_files.h"
#include "tessarin_export/export_command.h"
#endif

#include <QTemporaryDir>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

using namespace tessarin;
namespace fs = std::filesystem;

namespace {

using namespace tessarin::testing;

// The header most of these logs carry: LZ1JH portable.
const ConlogHeader kPortable{.call = "LZ1JH/P"};

struct Run {
    int status = -1;
    std::string out;
    std::string err;
};

class ExportFolder {
public:
    fs::path folder() const { return fs::path(dir_.path().toStdString()); }
    fs::path log() const { return folder() / "conlog.txt"; }

    // Runs the command line in this folder's terms, with German regional settings (short
    // date dd.MM.yy) and the time zone of Sofia.
    Run run(std::vector<std::string> arguments) const {
        arguments.insert(arguments.begin(), "tessarin-export");
        std::vector<const char*> argv;
        for (const std::string& argument : arguments)
            argv.push_back(argument.c_str());
        std::ostringstream out;
        std::ostringstream err;
        Run result;
        const std::optional<ExportRequest> request = ReadExportCommandLine(
            static_cast<int>(argv.size()), argv.data(), out, err, result.status);
        if (request) {
            const TimeReading local = SystemTimeReading(QLocale(QLocale::German, QLocale::Germany),
                                                        QTimeZone("Europe/Sofia"));
            result.status = RunExport(*request, local, out, err);
        }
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

} // namespace

class ExportTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void commandLine_data();
    void commandLine();
    void localTimesAcrossClockChangeAndMidnight();
    void clockChangeHoursAreReported_data();
    void clockChangeHoursAreReported();
    void systemTimeZoneIsTheEnvironments();
    void typedUtcTimes();
    void namesAndPlaces();
    void duplicateTypedIntoTheLog();
    void refusals();
    void theFirstOfSeveralFaultsIsTold_data();
    void theFirstOfSeveralFaultsIsTold();
    void aContactOnNoBandIsLeftOutOfTheHandIn();
    void ediStationDetails();
    void logWithGapsExportsInEveryFormat();
};

void ExportTest::commandLine_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");
    QTest::newRow("help") << QStringList{"edi", "--help"} << 0 << "Usage: tessarin-export"
                          << "";
    QTest::newRow("version") << QStringList{"--version"} << 0 << "tessarin-export " TESSARIN_VERSION
                             << "";
    QTest::newRow("nothing") << QStringList{} << 2 << ""
                             << "say which file to write";
    QTest::newRow("unknown format") << QStringList{"xml"} << 2 << ""
                                    << "unknown format 'xml'";
    QTest::newRow("unknown option") << QStringList{"edi", "--bogus"} << 2 << ""
                                    << "unrecognized option '--bogus'";
    QTest::newRow("times without value") << QStringList{"edi", "--times"} << 2 << ""
                                         << "needs 'local' or 'utc'";
    QTest::newRow("times gmt") << QStringList{"edi", "--times=gmt"} << 2 << ""
                               << "'--times gmt'";
    QTest::newRow("output without value") << QStringList{"edi", "--output"} << 2 << ""
                                          << "needs a file name";
    QTest::newRow("two logs") << QStringList{"edi", "a.txt", "b.txt"} << 2 << ""
                              << "'b.txt' is one too many";
    QTest::newRow("station detail for adif") << QStringList{"adif", "--power", "100"} << 2 << ""
                                             << "go into EDI files only";
    QTest::newRow("station detail without value") << QStringList{"edi", "--power"} << 2 << ""
                                                  << "option '--power' needs a value";
    QTest::newRow("station detail beyond ASCII")
        << QStringList{"edi", "--antenna=Yagi 2×9"} << 2 << ""
        << "cannot carry";
    QTest::newRow("no log file") << QStringList{"adif", "missing.txt"} << 1 << ""
                                 << "missing.txt cannot be read: No such file";
    // Answered at once: no endless reading, no wait for a writer.
    QTest::newRow("a device as the log") << QStringList{"adif", "/dev/zero"} << 1 << ""
                                         << "/dev/zero is a device, not a log file";
    QTest::newRow("a folder as the log") << QStringList{"adif", "/"} << 1 << ""
                                         << "/ is a folder, not a log file";
    QTest::newRow("a pipe without a writer as the log")
        << QStringList{"adif", "FOLDER/pipe"} << 1 << ""
        << "/pipe is a named pipe, not a log file";
}

void ExportTest::commandLine() {
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, out);
    QFETCH(QString, err);
    ExportFolder folder;
    std::vector<std::string> words;
    ::mkfifo((folder.folder() / "pipe").c_str(), 0600);
    for (QString argument : arguments)
        words.push_back(argument.replace("FOLDER", QString::fromStdString(folder.folder().string()))
                            .toStdString());
    const Run run = folder.run(words);
    QCOMPARE(run.status, status);
    QVERIFY2(out.isEmpty() ? run.out.empty() : QString::fromStdString(run.out).contains(out),
             run.out.c_str());
    QVERIFY2(err.isEmpty() ? run.err.empty() : QString::fromStdString(run.err).contains(err),
             run.err.c_str());
    if (status == 2)
        QVERIFY(QString::fromStdString(run.err).contains("Usage: tessarin-export"));
}

void ExportTest::localTimesAcrossClockChangeAndMidnight() {
    ExportFolder folder;
    WriteText(folder.log(),
              ConlogText({{"26.03.16", "23:30", "144.300", "LZ6Z", "59", "59 001", "KN13OL"},
                          {"27.03.16", "02:59", "144.300", "LZ2HQ", "59", "59 002", "KN12KR"},
                          // The clocks went from 03:00 to 04:00: UTC+3 from here.
                          {"27.03.16", "04:00", "144.300", "9A4V", "59", "59 003", "JN95KI"},
                          {"08.05.16", "00:30", "144.300", "LZ2ZY", "59", "59 004", "KN13OT"}},
                         kPortable));
    const Run run = folder.run(
        {"edi", "--output", (folder.folder() / "out.edi").string(), folder.log().string()});
    QVERIFY2(run.status == 0, run.err.c_str());
    const std::string edi = ReadText(folder.folder() / "out.edi");
    QVERIFY2(edi.find("TDate=20160326;20160507\r\n") != std::string::npos, edi.c_str());
    for (const char* record : {"\r\n160326;2130;LZ6Z;", "\r\n160327;0059;LZ2HQ;",
                               "\r\n160327;0100;9A4V;", "\r\n160507;2130;LZ2ZY;"})
        QVERIFY2(edi.find(record) != std::string::npos, record);
}

void ExportTest::clockChangeHoursAreReported_data() {
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("time");
    QTest::addColumn<QString>("message");
    QTest::newRow("skipped") << "27.03.16"
                             << "03:30"
                             << "line 11, TIME: 03:30 on 2016-03-27 never happened";
    QTest::newRow("repeated") << "30.10.16"
                              << "03:30"
                              << "line 11, TIME: 03:30 on 2016-10-30 happened twice on this "
                                 "computer's clock (the clocks were put back), at 00:30 and at "
                                 "01:30 UTC";
    QTest::newRow("not the regional date") << "2016-10-30"
                                           << "03:30"
                                           << "line 11, DATE: '2016-10-30' is not a date in the "
                                              "regional short date dd.MM.yy; if the log was typed "
                                              "from a UTC paper log (retrospective entry), try "
                                              "--times utc\n";
}

void ExportTest::clockChangeHoursAreReported() {
    QFETCH(QString, date);
    QFETCH(QString, time);
    QFETCH(QString, message);
    ExportFolder folder;
    WriteText(folder.log(),
              ConlogText({{"26.03.16", "23:30", "144.300", "LZ6Z", "59", "59 001", "KN13OL"},
                          {date.toStdString(), time.toStdString(), "144.300", "LZ2HQ", "59",
                           "59 002", "KN12KR"}},
                         kPortable));
    const Run run = folder.run({"adif", folder.log().string()});
    QCOMPARE(run.status, 1);
    QVERIFY2(QString::fromStdString(run.err).contains(message), run.err.c_str());
    // Only a date that is not the regional one points to --times utc.
    QCOMPARE(QString::fromStdString(run.err).contains("--times utc"),
             message.contains("--times utc"));
    QVERIFY(QString::fromStdString(run.err).endsWith("nothing was written\n"));
    QCOMPARE(folder.files(), std::vector<std::string>{"conlog.txt"});
}

void ExportTest::systemTimeZoneIsTheEnvironments() {
    // The test runs with TZ=Europe/Sofia: the program's zone is the environment's, as the C
    // library reads it.
    QCOMPARE(qgetenv("TZ"), QByteArray("Europe/Sofia"));
    const LocalInUtc noon = LocalTimeReading(QLocale::c()).toUtc({2016, 7, 1}, {12, 0});
    QCOMPARE(noon.kind, LocalInUtc::Kind::Unique);
    QCOMPARE(noon.earlier, (UtcMinute{{2016, 7, 1}, {9, 0}}));
}

void ExportTest::typedUtcTimes() {
    ExportFolder folder;
    WriteText(folder.log(),
              ConlogText({{"2016-03-27", "03:30", "144.300", "LZ6Z", "599", "599 001", "KN13OL"},
                          {"27.03.2016", "0345", "144.300", "LZ2HQ", "59", "59 002", "KN12KR"}},
                         {.call = "LZ1JH"}));
    const Run run = folder.run({"cabrillo", "--times", "utc", folder.log().string()});
    QVERIFY2(run.status == 0, run.err.c_str());
    const std::string cabrillo = ReadText(folder.folder() / "LZ1JH.log");
    QVERIFY(cabrillo.find("QSO: 144   CW 2016-03-27 0330 LZ1JH") != std::string::npos);
    QVERIFY(cabrillo.find("QSO: 144   PH 2016-03-27 0345 LZ1JH") != std::string::npos);
    QVERIFY2(run.out.find("Written: " + (folder.folder() / "LZ1JH.log").string() + "\n") == 0,
             run.out.c_str());
    QVERIFY2(run.out.find("Claimed score, 2m: 2 contacts, 124 points, 2 locator squares, best DX "
                          "LZ6Z KN13OL 88 km (89 points)\n") != std::string::npos,
             run.out.c_str());
}

void ExportTest::namesAndPlaces() {
    ExportFolder folder;
    WriteText(folder.log(),
              ConlogText({{"07.05.16", "17:01", "144.300", "LZ6Z", "59", "59 001", "KN13OL"},
                          {"07.05.16", "17:05", "432200", "LZ2HQ", "59", "59 002", "KN1"},
                          {"07.05.16", "17:09", "144300", "9A4V", "59", "59 003", "JN95KI"}},
                         kPortable));
    const Run run = folder.run({"edi", folder.log().string()});
    QVERIFY2(run.status == 0, run.err.c_str());
    QCOMPARE(folder.files(),
             (std::vector<std::string>{"LZ1JH_P_144MHz.edi", "LZ1JH_P_432MHz.edi", "conlog.txt"}));
    // The square that is not a locator is exported with 0 points and named in a warning.
    QVERIFY2(run.err.find("warning: " + folder.log().string() +
                          ", line 11, SQUARE: 'KN1' is not a locator: 0 points") !=
                 std::string::npos,
             run.err.c_str());
    QVERIFY(run.out.find("Claimed score, 70cm: 1 contacts, 0 points") != std::string::npos);
    QVERIFY(run.out.find("Claimed points, all bands: 551") != std::string::npos);

    // Several bands and one --output: refused before anything is written.
    const Run one = folder.run(
        {"edi", "--output", (folder.folder() / "x.edi").string(), folder.log().string()});
    QCOMPARE(one.status, 1);
    QVERIFY2(one.err.find("2 bands") != std::string::npos, one.err.c_str());
    QVERIFY(!fs::exists(folder.folder() / "x.edi"));
    // ADIF and Cabrillo take every band in one file.
    QCOMPARE(folder.run({"adif", folder.log().string()}).status, 0);
    QVERIFY(fs::exists(folder.folder() / "LZ1JH_P.adi"));
    // Files there already are written over only with --replace; without it, none is written.
    fs::remove(folder.folder() / "LZ1JH_P_144MHz.edi");
    const std::string earlier = ReadText(folder.folder() / "LZ1JH_P_432MHz.edi");
    const Run again = folder.run({"edi", folder.log().string()});
    QCOMPARE(again.status, 1);
    QVERIFY2(again.err.find((folder.folder() / "LZ1JH_P_432MHz.edi").string() +
                            " is there already; give --replace to write over it\n") !=
                 std::string::npos,
             again.err.c_str());
    QVERIFY(!fs::exists(folder.folder() / "LZ1JH_P_144MHz.edi"));
    QCOMPARE(folder.run({"edi", "--replace", folder.log().string()}).status, 0);
    QVERIFY(fs::exists(folder.folder() / "LZ1JH_P_144MHz.edi"));
    QCOMPARE(ReadText(folder.folder() / "LZ1JH_P_432MHz.edi").size(), earlier.size());
}

// A station typed into conlog.txt a second time: the EDI record scores 0 and is marked D, the
// claims leave it out, and Cabrillo still carries it.
void ExportTest::duplicateTypedIntoTheLog() {
    ExportFolder folder;
    WriteText(folder.log(),
              ConlogText({{"2016-05-07", "14:01", "144.300", "LZ6Z", "59", "59 001", "KN13OL"},
                          {"2016-05-07", "14:05", "144.300", "LZ2HQ", "59", "59 002", "KN12KR"},
                          {"2016-05-07", "14:09", "144.300", "lz6z", "59", "59 003", "KN13OL"}}));
    const Run edi = folder.run({"edi", "--times", "utc", folder.log().string()});
    QVERIFY2(edi.status == 0, edi.err.c_str());
    const std::string text = ReadText(folder.folder() / "LZ1JH_144MHz.edi");
    QVERIFY2(text.find("CQSOs=2;1\r\nCQSOP=124\r\n") != std::string::npos, text.c_str());
    QVERIFY(text.find("[QSORecords;3]\r\n") != std::string::npos);
    QVERIFY(text.find("\r\n160507;1409;lz6z;1;59;003;59;003;;KN13OL;0;;;;D\r\n") !=
            std::string::npos);
    QVERIFY2(edi.out.find("Claimed score, 2m: 2 contacts, 124 points, 2 locator squares, best DX "
                          "LZ6Z KN13OL 88 km (89 points), 1 duplicate without points\n") !=
                 std::string::npos,
             edi.out.c_str());
    QCOMPARE(folder.run({"cabrillo", "--times", "utc", folder.log().string()}).status, 0);
    const std::string cabrillo = ReadText(folder.folder() / "LZ1JH.log");
    QVERIFY(cabrillo.find("CLAIMED-SCORE: 124\r\n") != std::string::npos);
    QVERIFY(cabrillo.find("QSO: 144   PH 2016-05-07 1409 LZ1JH         59  003  KN12PQ lz6z") !=
            std::string::npos);
}

void ExportTest::refusals() {
    ExportFolder folder;
    const std::string log =
        ConlogText({{"07.05.16", "17:01", "144.300", "LZ6Z", "59", "59 001", "KN13OL"}}, kPortable);
    WriteText(folder.log(), log);
    // The log itself is never the output.
    Run run = folder.run({"adif", "--output", folder.log().string(), folder.log().string()});
    QCOMPARE(run.status, 1);
    QVERIFY2(run.err.find("is the log itself") != std::string::npos, run.err.c_str());
    QCOMPARE(ReadText(folder.log()), log);
    // A file that may not be written keeps its text.
    const fs::path locked = folder.folder() / "locked.adi";
    WriteText(locked, "old");
    fs::permissions(locked, fs::perms::owner_read);
    run = folder.run({"adif", "--replace", "--output", locked.string(), folder.log().string()});
    QCOMPARE(run.status, 1);
    QVERIFY2(run.err.find("cannot write " + locked.string()) != std::string::npos, run.err.c_str());
    QCOMPARE(ReadText(locked), std::string("old"));
    // A line that cannot be read back is named with its field.
    WriteText(folder.log(), log.substr(0, log.size() - 2) +
                                "07.05.16\t17:02\t144.3\tLZ2HQ   59x\t59 002\tKN12KR\t\r\n\r\n");
    run = folder.run({"edi", folder.log().string()});
    QCOMPARE(run.status, 1);
    QVERIFY2(run.err.find(folder.log().string() + ", line 11, STATION: 'LZ2HQ   59x' does not "
                                                  "end in a serial number") != std::string::npos,
             run.err.c_str());
    // A contact that cannot be exported is named with its field, and nothing is written.
    WriteText(folder.log(),
              ConlogText({{"07.05.16", "17:01", "144.300", "LZ6Z", "59", "59 001", "KN13OL"},
                          {"07.05.16", "17:02", "144.300", "LZ2HQ", "59", "59", "KN12KR"}},
                         kPortable));
    run = folder.run({"cabrillo", folder.log().string()});
    QCOMPARE(run.status, 1);
    QVERIFY2(run.err.find("line 11, RCVD: '59' cannot be split") != std::string::npos,
             run.err.c_str());
    QCOMPARE(folder.files(), (std::vector<std::string>{"conlog.txt", "locked.adi"}));
    // Nor is a recovery copy, by its name or, renamed, by its first line; --replace or not.
    WriteText(folder.log(), log);
    for (const char* name : {"conlog-recovery.txt", "kept.adi"}) {
        const fs::path copy = folder.folder() / name;
        WriteText(copy, "tessarin recovery copy\t2\n");
        run = folder.run({"adif", "--replace", "--output", copy.string(), folder.log().string()});
        QCOMPARE(run.status, 1);
        QVERIFY2(run.err.find(copy.string() + " is a recovery copy") != std::string::npos,
                 run.err.c_str());
        QCOMPARE(ReadText(copy), std::string("tessarin recovery copy\t2\n"));
    }
}

// A log with several faults is refused for the one a reading of the whole log and then its
// preparation meet first, whichever line it stands on: a line that cannot be read, then a stamp,
// then the header, then the first contact the files cannot carry (one on no band left out).
void ExportTest::theFirstOfSeveralFaultsIsTold_data() {
    QTest::addColumn<bool>("noCall");
    QTest::addColumn<bool>("unreadLine");
    QTest::addColumn<bool>("unreadDate");
    QTest::addColumn<bool>("firstOnNoBand");
    QTest::addColumn<QString>("fault");
    // Serial 002 again: a gap is a normal log, a serial given twice is not.
    const QString unreadLine = "line 12, STATION: the serial 002 does not follow serial 002 of "
                               "line 11, the last on 2m; a serial out of order or given twice";
    const QString unreadDate =
        "line 11, DATE: '2016-05-07' is not a date in the regional short date dd.MM.yy";
    const QString noCall = "line 2 (call sign sent): the call sign is empty";
    const QString received = "line 10, RCVD: '59' cannot be split";
    QTest::newRow("an unread line below all") << true << true << true << false << unreadLine;
    QTest::newRow("a stamp below the contact's") << true << false << true << false << unreadDate;
    QTest::newRow("the header before the contact") << true << false << false << false << noCall;
    QTest::newRow("the first contact of two") << false << false << false << false << received;
    QTest::newRow("a contact on no band left out")
        << false << false << false << true << "line 11, STATION: no call sign";
}

void ExportTest::theFirstOfSeveralFaultsIsTold() {
    QFETCH(bool, noCall);
    QFETCH(bool, unreadLine);
    QFETCH(bool, unreadDate);
    QFETCH(bool, firstOnNoBand);
    QFETCH(QString, fault);
    ExportFolder folder;
    std::string log = ConlogText(
        {// RCVD holds no serial number.
         {"07.05.16", "17:01", firstOnNoBand ? "" : "144.300", "LZ6Z", "59", "59", "KN13OL"},
         // No call sign, and a date that is not the regional one.
         {unreadDate ? "2016-05-07" : "07.05.16", "17:02", "144.300", "", "59", "59 002", "KN13OL"},
         // A second unreadable date, told only where the first is not.
         {unreadDate ? "2016-05-08" : "07.05.16", "17:03", "144.300", "LZ2HQ", "59", "59 003",
          "KN12KR"}},
        {.call = noCall ? "" : "LZ1JH"});
    if (unreadLine)
        log.replace(log.find("LZ2HQ   59003"), 13, "LZ2HQ   59002");
    WriteText(folder.log(), log);
    for (const char* format : {"edi", "adif", "cabrillo"}) {
        const Run run = folder.run({format, folder.log().string()});
        QCOMPARE(run.status, 1);
        const std::string told =
            "tessarin-export: " + folder.log().string() + ", " + fault.toStdString();
        QVERIFY2(run.err.starts_with(told), run.err.c_str());
        // That fault alone, no warning, and nothing written.
        QCOMPARE(std::count(run.err.begin(), run.err.end(), '\n'), 2);
        QVERIFY(run.err.ends_with("\ntessarin-export: nothing was written\n"));
        QVERIFY(run.out.empty());
        QCOMPARE(folder.files(), std::vector<std::string>{"conlog.txt"});
    }
}

// One row typed without FREQ does not hold back the hand-in: each format writes the rest, the
// warning names the contact's line and why, and the run ends with 0.
void ExportTest::aContactOnNoBandIsLeftOutOfTheHandIn() {
    ExportFolder folder;
    WriteText(folder.log(),
              ConlogText({{"07.05.16", "17:01", "", "9A4V", "59", "59 001", "JN95KI"},
                          {"07.05.16", "17:02", "144.300", "LZ6Z", "59", "59 002", "KN13OL"},
                          {"07.05.16", "17:03", "144.300", "LZ2HQ", "59", "59 003", "KN12KR"}},
                         {.call = "LZ1JH"}));
    const std::string warning = "tessarin-export: warning: " + folder.log().string() +
                                ", line 10, FREQ: '' is no frequency: the contact is left out of "
                                "the files\n";
    for (const char* format : {"edi", "adif", "cabrillo"}) {
        const Run run = folder.run({format, folder.log().string()});
        QVERIFY2(run.status == 0, run.err.c_str());
        QVERIFY2(run.err.find(warning) != std::string::npos, run.err.c_str());
        QVERIFY2(run.out.find("Claimed score, 2m: 2 contacts") != std::string::npos,
                 run.out.c_str());
    }
    const std::string edi = ReadText(folder.folder() / "LZ1JH_144MHz.edi");
    QVERIFY(edi.find("[QSORecords;2]") != std::string::npos);
    for (const char* name : {"LZ1JH_144MHz.edi", "LZ1JH.adi", "LZ1JH.log"}) {
        const std::string text = ReadText(folder.folder() / name);
        QVERIFY2(text.find("9A4V") == std::string::npos && text.find("LZ2HQ") != std::string::npos,
                 name);
    }
}

void ExportTest::ediStationDetails() {
    ExportFolder folder;
    WriteText(folder.log(),
              ConlogText({{"07.05.16", "17:01", "144.300", "LZ6Z", "59", "59 001", "KN13OL"}},
                         kPortable));
    const Run run = folder.run({"edi", "--operators", "LZ2AB LZ3CD", "--power=100", "--section",
                                "6H", "--rx-equipment", " IC-9700 ", folder.log().string()});
    QVERIFY2(run.status == 0, run.err.c_str());
    const std::string edi = ReadText(folder.folder() / "LZ1JH_P_144MHz.edi");
    QVERIFY2(edi.find("\r\nPSect=6H\r\n") != std::string::npos, edi.c_str());
    QVERIFY2(edi.find("\r\nRHBBS=\r\nMOpe1=LZ2AB LZ3CD\r\nSPowe=100\r\nSRXEq=IC-9700\r\n"
                      "CQSOs=1;1\r\n") != std::string::npos,
             edi.c_str());
    // Without them the header is as it always was: the category as the section.
    QCOMPARE(folder.run({"edi", "--replace", folder.log().string()}).status, 0);
    const std::string plain = ReadText(folder.folder() / "LZ1JH_P_144MHz.edi");
    QVERIFY(plain.find("\r\nPSect=SINGLE\r\n") != std::string::npos);
    QVERIFY(plain.find("\r\nRHBBS=\r\nCQSOs=1;1\r\n") != std::string::npos);
}

// A log whose serials skip numbers (contacts struck out, a line deleted by hand) is a normal
// log: every format takes it, each contact with the serial written in its line.
void ExportTest::logWithGapsExportsInEveryFormat() {
    ExportFolder folder;
    std::string log =
        ConlogText({{"07.05.16", "17:01", "144.300", "LZ6Z", "59", "59 001", "KN13OL"},
                    {"07.05.16", "17:05", "144.300", "LZ2HQ", "59", "59 002", "KN12KR"},
                    {"07.05.16", "17:09", "144.300", "YU1ABC", "59", "59 003", "KN04IQ"}});
    log.replace(log.find("LZ6Z    59001"), 13, "LZ6Z    59002");
    log.replace(log.find("LZ2HQ   59002"), 13, "LZ2HQ   59004");
    log.replace(log.find("YU1ABC  59003"), 13, "YU1ABC  59009");
    WriteText(folder.log(), log);
    for (const std::string format : {"edi", "adif", "cabrillo"}) {
        const fs::path output = folder.folder() / ("gaps." + format);
        const Run run = folder.run({format, "--output", output.string(), folder.log().string()});
        QVERIFY2(run.status == 0, run.err.c_str());
        const std::string text = ReadText(output);
        // ADIF writes the number without its leading zeros.
        const std::vector<std::string> serials =
            format == "adif" ? std::vector<std::string>{"<STX:1>2", "<STX:1>4", "<STX:1>9"}
                             : std::vector<std::string>{"002", "004", "009"};
        for (const std::string& serial : serials)
            QVERIFY2(text.find(serial) != std::string::npos, (format + " lacks " + serial).c_str());
    }
}

QTEST_APPLESS_MAIN(ExportTest)
#include "export_test.moc"
