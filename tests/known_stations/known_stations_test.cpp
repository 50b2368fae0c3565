// SPDX-License-Identifier: GPL-3.0-or-later
// Known stations without a widget: each kind of file read from real files, what is skipped and
// refused, the newest entry and the next different one, and the distance-and-bearing line
// against values computed independently.
// moc cannot parse the C++20 library headers these bring in, and needs none of them.
#ifndef Q_MOC_RUN
#include "formats/locator.h"
#include "known_stations/distance_and_bearing.h"
#include "known_stations/known_stations.h"
#include "known_stations/known_stations_reader.h"
#endif

#include <QTemporaryDir>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <string>

using namespace tessarin;
namespace fs = std::filesystem;

namespace {

QString q(const std::string& text) {
    return QString::fromStdString(text);
}

fs::path writeFile(const QTemporaryDir& dir, const std::string& name, const std::string& text) {
    const fs::path path = fs::path(dir.path().toStdString()) / name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

std::string locatorOf(const KnownStations& known, std::string_view call) {
    const std::optional<KnownLocator> found = known.find(call);
    return found ? KnownLocatorText(*found) : "(unknown)";
}

KnownStations built(std::initializer_list<std::string> texts) {
    KnownStations known;
    for (const std::string& text : texts)
        known.add(ReadKnownStationsText(text));
    return known;
}

// An EDI log as contest robots take it, with a header field that looks like a record.
const std::string kEdiLog = "[REG1TEST;1]\r\n"
                            "TName=May Contest\r\n"
                            "PCall=LZ1JH\r\n"
                            "PWWLo=KN12PQ\r\n"
                            "[Remarks]\r\n"
                            "160507;1410;YU1ABC;1;59;001;59;001;;KN04IQ;300;;N;;\r\n"
                            "[QSORecords;4]\r\n"
                            "160507;1410;YU1ABC;1;59;001;59;001;;KN04IQ;305;;N;;\r\n"
                            "160507;1412;lz2xyz/p;1;59;002;59;007;;kn22hb;120;;N;;\r\n"
                            "160507;1413;LZ3QQ;1;59;003;59;011;;;0;;;;\r\n"
                            "160507;1415;bad\r\n"
                            "[END;Tessarin]\r\n";

// conlog.txt as the program writes it: eight header lines, an empty line, the contacts with
// the station padded to eight characters and run together with the report and the serial.
const std::string kConLog = "May Contest\r\nLZ1JH\r\nSINGLE\r\nIvan\r\nSofia\r\n"
                            "lz1jh@example.org\r\n07.05.2016\r\nKN12PQ\r\n\r\n"
                            "2016-05-07\t14:10\t144.300\tYU1ABC  59001\t59 001\tKN04IQ\t\r\n"
                            "2016-05-07\t14:12\t144.300\tLZ2XYZ/P59002\t59 007\tkn22hb\ttnx\r\n"
                            "2016-05-07\t14:13\t144.300\tLZ3QQ   59003\t59 011\t\t\r\n";

} // namespace

class KnownStationsTest : public QObject {
    Q_OBJECT

private slots:
    void eachKindIsReadFromItsContent_data();
    void eachKindIsReadFromItsContent();
    void plainListSeparatorsCommentsAndCase();
    void newestEntryWinsAndTheNextIsNamed_data();
    void newestEntryWinsAndTheNextIsNamed();
    void filesRefusedWithOneReason_data();
    void filesRefusedWithOneReason();
    void fileFarLargerThanAnyListIsRefusedUnread();
    void roomForEntriesFollowsTheEntriesNotTheLines();
    void aReadingAskedToStopEndsWithinTheFile();
    void distanceAndBearingAgainstIndependentValues_data();
    void distanceAndBearingAgainstIndependentValues();
    void distanceAndBearingLine();
};

void KnownStationsTest::eachKindIsReadFromItsContent_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("stations"); // call=locator, in the order read
    QTest::addColumn<int>("skipped");
    QTest::addColumn<int>("firstSkipped");
    // The record in [Remarks] is not a contact; one without a locator and a cut one are skipped.
    QTest::newRow("EDI") << q(kEdiLog) << int(KnownStationsKind::Edi)
                         << "YU1ABC=KN04IQ LZ2XYZ/P=KN22HB" << 2 << 10;
    QTest::newRow("conlog.txt") << q(kConLog) << int(KnownStationsKind::ConLog)
                                << "YU1ABC=KN04IQ LZ2XYZ/P=KN22HB" << 1 << 12;
    // Serials may skip numbers, as struck-out contacts leave them, but one given twice on a
    // band is the log's own reader's refusal too.
    QTest::newRow("conlog.txt, a serial given twice is skipped, not guessed")
        << q("T\nLZ1JH\nS\nN\nA\nE\nD\nKN12PQ\n\n"
             "d\tt\tf\tYU1ABC  59002\tr\tKN04IQ\t\n"
             "d\tt\tf\tLZ3QQ   59002\tr\tKN22HB\t\n")
        << int(KnownStationsKind::ConLog) << "YU1ABC=KN04IQ" << 1 << 11;
    // A TAB pasted into a field stays in the file: the header's, or the first contact's NOTES,
    // made the program's own log unknown ("none of its lines holds a call and a locator"); a
    // contact line with a TAB is skipped, as the log's own reader cannot place it either.
    QTest::newRow("conlog.txt, a TAB in the header and in the first contact's NOTES")
        << q("May\tContest\nLZ1JH\nS\nN\nA\nE\nD\nKN12PQ\n\n"
             "d\tt\tf\tYU1ABC  59001\tr\tKN04IQ\tfrom\tsheet\n"
             "d\tt\tf\tLZ3QQ   59002\tr\tKN22HB\t\n")
        << int(KnownStationsKind::ConLog) << "LZ3QQ=KN22HB" << 1 << 10;
    QTest::newRow("plain list") << "YU1ABC KN04IQ\nLZ2XYZ/P;KN22HB\n"
                                << int(KnownStationsKind::PlainList)
                                << "YU1ABC=KN04IQ LZ2XYZ/P=KN22HB" << 0 << 0;
    QTest::newRow("empty file") << "" << int(KnownStationsKind::PlainList) << "" << 0 << 0;
}

void KnownStationsTest::eachKindIsReadFromItsContent() {
    QFETCH(QString, text);
    QFETCH(int, kind);
    QFETCH(QString, stations);
    QFETCH(int, skipped);
    QFETCH(int, firstSkipped);
    QTemporaryDir dir;
    const KnownStationsReading reading =
        ReadKnownStationsFile(writeFile(dir, "list", text.toStdString()));
    QCOMPARE(q(reading.problem), QString());
    QCOMPARE(int(reading.kind), kind);
    QStringList read;
    for (const KnownStationEntry& entry : reading.entries)
        read << q(entry.call + "=" + entry.locator);
    QCOMPARE(read.join(' '), stations);
    QCOMPARE(int(reading.skippedLines), skipped);
    QCOMPARE(int(reading.firstSkippedLine), firstSkipped);
}

void KnownStationsTest::plainListSeparatorsCommentsAndCase() {
    const KnownStationsReading reading =
        ReadKnownStationsText("# stations of the May contests\n"
                              "\n"
                              "yu1abc\tkn04iq\t20160507  # worked twice\n"
                              "LZ2XYZ , KN22HB;; 20150502 ; Ivan\n"
                              "   \t  \n"
                              "LZ3QQ\n"                   // no locator
                              "LZ4AA KN22\n"              // a square is a locator too
                              "LZ5BB KN22H\n"             // five characters are none
                              "LZ6CC SZ22HB\n"            // S is no field
                              "59 KN22HB\n"               // no call
                              "LZ7DD KN22HB 2016-05-07\n" // a date not written YYYYMMDD
                              "# LZ8EE KN22HB\n");
    QCOMPARE(int(reading.kind), int(KnownStationsKind::PlainList));
    QCOMPARE(int(reading.entries.size()), 4);
    QCOMPARE(q(reading.entries[0].call), "YU1ABC");
    QCOMPARE(q(reading.entries[0].locator), "KN04IQ");
    QCOMPARE(reading.entries[0].date, 20160507u);
    QCOMPARE(q(reading.entries[1].call + reading.entries[1].locator), "LZ2XYZKN22HB");
    QCOMPARE(reading.entries[1].date, 20150502u);
    QCOMPARE(q(reading.entries[2].locator), "KN22");
    QCOMPARE(q(reading.entries[3].call), "LZ7DD");
    QCOMPARE(reading.entries[3].date, 0u);
    QCOMPARE(int(reading.skippedLines), 4);
    QCOMPARE(int(reading.firstSkippedLine), 6);

    const KnownStations known = built({"YU1ABC KN04IQ\n"});
    QCOMPARE(q(locatorOf(known, "yu1abc")), "KN04IQ");
    QCOMPARE(q(locatorOf(known, "Yu1AbC")), "KN04IQ");
    QCOMPARE(q(locatorOf(known, "YU1AB")), "(unknown)");
}

void KnownStationsTest::newestEntryWinsAndTheNextIsNamed_data() {
    QTest::addColumn<QStringList>("sources"); // in the order read
    QTest::addColumn<QString>("offered");
    QTest::newRow("one entry") << QStringList{"S51A KN05FJ"} << "KN05FJ";
    QTest::newRow("sources agree") << QStringList{"S51A KN05FJ", "s51a kn05fj"} << "KN05FJ";
    QTest::newRow("no dates: the one read last")
        << QStringList{"S51A KN05FK", "S51A KN05FJ"} << "KN05FJ, also KN05FK";
    QTest::newRow("the same file: the later line")
        << QStringList{"S51A KN05FK\nS51A KN05FJ"} << "KN05FJ, also KN05FK";
    QTest::newRow("a date decides against the order read")
        << QStringList{"S51A KN05FJ 20250601", "S51A KN05FK 20190601"} << "KN05FJ, also KN05FK";
    QTest::newRow("a later date read later")
        << QStringList{"S51A KN05FK 20190601", "S51A KN05FJ 20250601"} << "KN05FJ, also KN05FK";
    QTest::newRow("equal dates: the one read later")
        << QStringList{"S51A KN05FK 20250601", "S51A KN05FJ 20250601"} << "KN05FJ, also KN05FK";
    QTest::newRow("an entry without a date: the order read")
        << QStringList{"S51A KN05FK 20250601", "S51A KN05FJ"} << "KN05FJ, also KN05FK";
    QTest::newRow("the next is the next different locator")
        << QStringList{"S51A KN05FK 20200101", "S51A KN05FJ 20240101", "S51A KN05FJ 20230101"}
        << "KN05FJ, also KN05FK";
    QTest::newRow("an older entry below the next is not named")
        << QStringList{"S51A JN75AA 20100101", "S51A KN05FK 20200101", "S51A KN05FJ 20240101",
                       "S51A JN75BB 20150101"}
        << "KN05FJ, also KN05FK";
    QTest::newRow("an older entry newer than the next replaces it")
        << QStringList{"S51A KN05FK 20100101", "S51A KN05FJ 20240101", "S51A JN75AA 20200101"}
        << "KN05FJ, also JN75AA";
    QTest::newRow("EDI record dates decide too")
        << QStringList{"S51A KN05FJ 20250601", "[REG1TEST;1]\n[QSORecords;1]\n190601;1410;S51A;1;"
                                               "59;001;59;001;;KN05FK;1;;;;\n"}
        << "KN05FJ, also KN05FK";
}

void KnownStationsTest::newestEntryWinsAndTheNextIsNamed() {
    QFETCH(QStringList, sources);
    QFETCH(QString, offered);
    KnownStations known;
    for (const QString& source : sources)
        known.add(ReadKnownStationsText(source.toStdString()));
    QCOMPARE(q(locatorOf(known, "s51a")), offered);
    QCOMPARE(int(known.size()), 1);
}

void KnownStationsTest::filesRefusedWithOneReason_data() {
    QTest::addColumn<QByteArray>("content"); // empty: no file at all
    QTest::addColumn<QString>("reason");
    QTest::newRow("a file that vanished")
        << QByteArray() << "cannot be read: No such file or directory";
    QTest::newRow("binary") << QByteArray("\x7F"
                                          "ELF\x02\x01\x01\0\0\0YU1ABC KN04IQ\n",
                                          22)
                            << "is not a list of known stations: it holds binary data, not text";
    QTest::newRow("text of another kind")
        << QByteArray("Dear Ivan,\nthe contest starts at 14:00.\n")
        << "is not a list of known stations: none of its 2 lines holds a call and a locator";
    QTest::newRow("one line of another kind")
        << QByteArray("LZ1JH 59 001\n")
        << "is not a list of known stations: its line holds no call and locator";
}

void KnownStationsTest::filesRefusedWithOneReason() {
    QFETCH(QByteArray, content);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const fs::path path = fs::path(dir.path().toStdString()) / "stations.txt";
    if (!content.isEmpty())
        std::ofstream(path, std::ios::binary).write(content.constData(), content.size());
    const KnownStationsReading reading = ReadKnownStationsFile(path);
    QCOMPARE(q(reading.problem), q(path.string()) + " " + reason);
    QVERIFY(reading.entries.empty());
}

// 4 GiB, sparse so it costs no disk: read whole it would not fit this machine's memory, so
// finishing at all shows the reading stops at its limit.
void KnownStationsTest::fileFarLargerThanAnyListIsRefusedUnread() {
    QTemporaryDir dir;
    const fs::path path = writeFile(dir, "huge.txt", "YU1ABC KN04IQ\n");
    std::error_code error;
    fs::resize_file(path, std::uintmax_t{4} << 30, error);
    if (error)
        QSKIP("this file system takes no sparse file of 4 GiB");
    const KnownStationsReading reading = ReadKnownStationsFile(path);
    QCOMPARE(
        q(reading.problem),
        q(path.string()) +
            " is not read: it is larger than 32 MiB, far more than any list of known stations");
    QVERIFY(reading.entries.empty());

    // /dev/zero never ends: it is refused as a device, unread.
    QCOMPARE(q(ReadKnownStationsFile("/dev/zero").problem),
             QString("/dev/zero is a device, not a list of known stations"));
}

// A list of a few stations among a million empty or comment lines takes room for its stations
// only: one entry's room a line (72 bytes against the line's one) made a 32 MiB file of empty
// lines ask for 2.4 GB at once, and a machine that could not give it ended the program.
void KnownStationsTest::roomForEntriesFollowsTheEntriesNotTheLines() {
    for (const std::string& filler : {std::string("\n"), std::string("# comment\n")}) {
        std::string text = "YU1ABC KN04IQ\n";
        for (int i = 0; i < 1000000; ++i)
            text += filler;
        text += "LZ2XYZ KN22HB\n";
        const KnownStationsReading reading = ReadKnownStationsText(text);
        QCOMPARE(int(reading.entries.size()), 2);
        QVERIFY2(reading.entries.capacity() <= 16,
                 qPrintable(QString::number(reading.entries.capacity())));
    }
}

// The program that ends while a file is read asks the reading to stop: it ends at the next
// piece of the file, line or entry, not at the file's end (a file on a share answering one piece
// in half a second held the closing window 32 s), and what it read is not offered.
void KnownStationsTest::aReadingAskedToStopEndsWithinTheFile() {
    QTemporaryDir dir;
    std::string text;
    for (int i = 0; i < 10000; ++i)
        text += "YU" + std::to_string(i) + "A KN04IQ\n";
    const fs::path path = writeFile(dir, "list.txt", text);
    std::stop_source stopping;
    stopping.request_stop();
    const KnownStationsReading file = ReadKnownStationsFile(path, stopping.get_token());
    QCOMPARE(q(file.problem),
             q(path.string()) + " was not read to its end: the reading was stopped");
    QVERIFY(file.entries.empty());
    const KnownStationsReading lines = ReadKnownStationsText(text, stopping.get_token());
    QCOMPARE(q(lines.problem), QString("not read to its end: the reading was stopped"));
    QVERIFY(lines.entries.empty());
    KnownStations known;
    known.add(ReadKnownStationsText(text), stopping.get_token());
    QCOMPARE(int(known.size()), 0);
}

// Reference values computed with a different method: the centres decoded separately, the
// central angle from the cross and dot products of unit vectors (atan2(|a×b|, a·b), times
// 111.2 km per degree) and the bearing as the direction of b projected on the tangent plane at
// a, between local north and east (Python's math, double precision).
void KnownStationsTest::distanceAndBearingAgainstIndependentValues_data() {
    QTest::addColumn<QString>("own");
    QTest::addColumn<QString>("station");
    QTest::addColumn<double>("km");
    QTest::addColumn<double>("degrees");
    QTest::addColumn<int>("wholeKm");
    QTest::addColumn<int>("wholeDegrees");
    QTest::newRow("Sofia to Ljubljana") << "KN12PQ"
                                        << "KN05FJ" << 376.7672 << 324.0335 << 376 << 324;
    QTest::newRow("Berlin to Munich") << "JO62QM"
                                      << "JN58TD" << 502.0669 << 195.0017 << 502 << 195;
    QTest::newRow("London to Paris") << "IO91WM"
                                     << "JN18EU" << 345.8057 << 148.0585 << 345 << 148;
    QTest::newRow("Paris to London") << "JN18EU"
                                     << "IO91WM" << 345.8057 << 329.9795 << 345 << 330;
    QTest::newRow("Sofia to Belgrade") << "KN12PQ"
                                       << "KN04IQ" << 304.2904 << 317.8398 << 304 << 318;
    QTest::newRow("from a square") << "JO01"
                                   << "KN12PQ" << 1940.0543 << 111.5670 << 1940 << 112;
    QTest::newRow("lower case") << "kn12pq"
                                << "jn95ki" << 461.0249 << 311.5370 << 461 << 312;
    QTest::newRow("to a square") << "KP20LE"
                                 << "JN59" << 1480.6163 << 222.8611 << 1480 << 223;
    QTest::newRow("east across the date line") << "RL99XM"
                                               << "AL09AM" << 8.0636 << 89.9795 << 8 << 90;
    QTest::newRow("west across the date line") << "AL09AM"
                                               << "RL99XM" << 8.0636 << 270.0205 << 8 << 270;
    QTest::newRow("Pacific to Australia") << "BL11"
                                          << "QF88" << 7664.4987 << 221.0945 << 7664 << 221;
    QTest::newRow("the next subsquare north") << "KN12PQ"
                                              << "KN12PR" << 4.6333 << 0.0 << 4 << 0;
    QTest::newRow("the same square") << "KN12PQ"
                                     << "kn12pq" << 0.0 << 0.0 << 0 << 0;
    // Every direction leads to the antipode; north is given.
    QTest::newRow("antipodes") << "AA00"
                               << "JR09" << 20016.0 << 0.0 << 20016 << 0;
}

void KnownStationsTest::distanceAndBearingAgainstIndependentValues() {
    QFETCH(QString, own);
    QFETCH(QString, station);
    QFETCH(double, km);
    QFETCH(double, degrees);
    QFETCH(int, wholeKm);
    QFETCH(int, wholeDegrees);
    const GeoPoint from = *LocatorCentre(own.toStdString());
    const GeoPoint to = *LocatorCentre(station.toStdString());
    QVERIFY2(std::abs(DistanceKm(from, to) - km) < 0.001,
             qPrintable(QString::number(DistanceKm(from, to))));
    QVERIFY2(std::abs(InitialBearingDegrees(from, to) - degrees) < 0.001,
             qPrintable(QString::number(InitialBearingDegrees(from, to))));
    const std::optional<DistanceAndBearing> line =
        DistanceAndBearingBetween(own.toStdString(), station.toStdString());
    QVERIFY(line);
    QCOMPARE(q(line->locator), station.toUpper());
    QCOMPARE(int(line->km), wholeKm);
    QCOMPARE(line->degrees, wholeDegrees);
}

void KnownStationsTest::distanceAndBearingLine() {
    QCOMPARE(q(DistanceAndBearingText("KN12PQ", "kn05fj")), "KN05FJ  376 km  324\u00B0");
    QCOMPARE(q(DistanceAndBearingText("KN12PQ", "KN12PQ")), "KN12PQ  0 km  0\u00B0");
    QCOMPARE(q(DistanceAndBearingText("JN18EU", "IO91")), "IO91  379 km  322\u00B0");
    // Nothing while the station's square is not (yet) a locator.
    for (const char* typed : {"", "K", "KN0", "KN05F", "KN05FJ1", "ZZ05FJ"})
        QCOMPARE(q(DistanceAndBearingText("KN12PQ", typed)), QString());
    for (const char* own : {"", "KN12P", "LZ1JH"})
        QCOMPARE(
            q(DistanceAndBearingText(own, "KN05FJ")),
            "KN05FJ  no distance or bearing: the grid square on the set-up page is not a locator");
}

QTEST_GUILESS_MAIN(KnownStationsTest)
#include "known_stations_test.moc"
