// SPDX-License-Identifier: GPL-3.0-or-later
// The EDI, ADIF and Cabrillo files of a log: a real contest log typed back, a short log field by
// field, duplicates per band, contacts the files cannot carry, values that would split a field, and
// the EDI station details.
#ifndef Q_MOC_RUN
#include "conlog/conlog_reader.h"
#include "conlog/log_file_format.h"
#include "formats/civil_time.h"
#include "formats/contest_files.h"
#include "formats/edi_station.h"
#include "formats/log_score.h"
#include "formats/prepared_log.h"
#include "formats/seven_bit.h"
#include "support/contest_file_reading.h"
#endif

#include <QStringList>
#include <QTest>
#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

using namespace tessarin;
using namespace tessarin::testing;

class ContestFilesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void realLogTypedBack();
    void shortLogFieldByField();
    void twoBandsWithADuplicate();
    void contactsThatCannotBeExported();
    void aContactOnNoBandIsLeftOut_data();
    void aContactOnNoBandIsLeftOut();
    void cabrilloCategoriesFromTheCategoryOfEntry_data();
    void cabrilloCategoriesFromTheCategoryOfEntry();
    void valuesThatWouldSplitAField_data();
    void valuesThatWouldSplitAField();
    void longValuesAreQuotedCut();
    void ediStationDetails();
};

// LZ1JH's 144 MHz log of May 2016 (the contest's real EDI file, written by another logger)
// typed back into Tessarin from a UTC paper log: the conlog.txt it gives, exported again, must
// claim what the real log claimed. Its one duplicate (YO7NK worked again, serial 031) is written
// as the real log writes it: 0 points and D, left out of the header's totals.
void ContestFilesTest::realLogTypedBack() {
    std::ifstream file(TESSARIN_CONTEST_LOGS "/LZ1JH_144.edi", std::ios::binary);
    // The log travels with the tests (tests/fixtures/contest-logs): its absence is a fault.
    QVERIFY2(file, "tests/fixtures/contest-logs/LZ1JH_144.edi cannot be read");
    std::stringstream buffer;
    buffer << file.rdbuf();
    const std::string real = buffer.str();
    const std::vector<EdiRecord> realRecords = ediRecords(real);
    QCOMPARE(realRecords.size(), std::size_t{63});

    const std::map<std::string, std::string> realHeader = ediHeader(real);
    EntrantHeader h = header(realHeader.at("PCall"), realHeader.at("PWWLo"));
    h.values[0] = realHeader.at("TName");
    h.values[2] = realHeader.at("PSect");
    ContactStore store;
    for (const EdiRecord& r : realRecords) {
        const std::size_t number = store.size() + 1;
        store.commit({"20" + r[0], r[1], "144.300", r[2], r[4], SerialText(number),
                      r[6] + " " + r[7], r[9], ""});
    }
    const ReadBackLog log = ReadLogFileText(LogFileText(h, store));
    TimeReading utc;
    utc.typedAsUtc = true;
    std::vector<LoggedContact> contacts;
    for (std::size_t i = 0; i < log.contacts.size(); ++i) {
        const StampReading stamp = ReadStamp(log.contacts[i].date, log.contacts[i].time, utc);
        QVERIFY2(stamp.utc, stamp.problem.c_str());
        contacts.push_back(logged(LineOfContact(i), *stamp.utc, log.contacts[i]));
    }
    const PreparedLog prepared = PrepareExport(log.header, contacts);
    QVERIFY(prepared.warnings.empty());
    const std::vector<EdiFile> files = EdiFiles(prepared);
    QCOMPARE(files.size(), std::size_t{1});
    const std::vector<EdiRecord> exported = ediRecords(files[0].text);
    QCOMPARE(exported.size(), realRecords.size());

    // The contacts where the export differs from the real log, and why.
    // LZ2OA KN33VK lies 374.94 km away, 375 points; the real log claims 376.
    const std::map<std::string, std::string> realPoints{{"LZ2OA", "376"}};
    // LZ2FO sent 59 and received 595: CW transmitted, SSB received is mode 4; the real log
    // says 2.
    const std::map<std::string, std::string> realModes{{"LZ2FO", "2"}};
    long long pointDifference = 0;
    std::size_t duplicates = 0;
    for (std::size_t i = 0; i < exported.size(); ++i) {
        const EdiRecord& mine = exported[i];
        const EdiRecord& theirs = realRecords[i];
        const QByteArray where = QByteArray::fromStdString(theirs[2] + " " + theirs[5]);
        for (const std::size_t field : {0, 1, 2, 4, 5, 6, 7, 8, 9, 11, 14})
            QVERIFY2(mine[field] == theirs[field],
                     where + " field " + QByteArray::number(int(field)));
        // The real log marks its duplicate's square new, though the first YO7NK contact opened
        // it: a duplicate claims no square.
        if (theirs[14] == "D") {
            ++duplicates;
            QCOMPARE(mine[12], std::string());
            QCOMPARE(theirs[12], std::string("N"));
        } else {
            QVERIFY2(mine[12] == theirs[12], where + " field 12");
        }
        QVERIFY2(mine[3] == theirs[3] || realModes.at(theirs[2]) == theirs[3], where);
        if (mine[10] != theirs[10]) {
            QVERIFY2(realPoints.contains(theirs[2]) && realPoints.at(theirs[2]) == theirs[10],
                     where + " " + QByteArray::fromStdString(mine[10]));
            pointDifference += std::stoll(theirs[10]) - std::stoll(mine[10]);
        }
    }
    QCOMPARE(pointDifference, 1LL);
    QCOMPARE(duplicates, std::size_t{1});
    QVERIFY(files[0].text.find("[QSORecords;63]\r\n") != std::string::npos);
    const std::map<std::string, std::string> mine = ediHeader(files[0].text);
    QCOMPARE(mine.at("CQSOs"), realHeader.at("CQSOs"));
    QCOMPARE(std::stoll(mine.at("CQSOP")), std::stoll(realHeader.at("CQSOP")) - 1);
    QCOMPARE(std::stoll(mine.at("CToSc")), std::stoll(realHeader.at("CToSc")) - 1);
    QCOMPARE(mine.at("CODXC"), realHeader.at("CODXC"));
    QCOMPARE(mine.at("TDate"), realHeader.at("TDate"));
    QCOMPARE(mine.at("PBand"), realHeader.at("PBand"));
    // The real header claims 52 squares, but its own records mark 26 new squares, as here.
    std::size_t newSquares = 0;
    for (const EdiRecord& r : realRecords)
        newSquares += r[12] == "N" && r[14] != "D" ? 1 : 0;
    QCOMPARE(mine.at("CWWLs"), std::to_string(newSquares) + ";0;1");
    QCOMPARE(realHeader.at("CWWLs"), std::string("52;0;1"));
}

void ContestFilesTest::shortLogFieldByField() {
    EntrantHeader h = header("LZ1JH/P", "kn12pq");
    h.values[3] = "Иван Petrov";
    const std::vector<LoggedContact> contacts{
        logged(10, {{2016, 5, 7}, {14, 1}},
               contact("144.300", "LZ6Z", "59", 1, "59 001", "kn13ol", "first; tnx")),
        logged(11, {{2016, 5, 7}, {23, 59}},
               contact("144300", "LZ3A", "599", 2, "599014 SF", "KN12QP")),
        logged(12, {{2016, 5, 8}, {0, 2}}, contact("432.2", "HA8IH", "59", 3, "59/31", "KN06LN")),
        logged(13, {{2016, 5, 8}, {6, 27}}, contact("145", "LZ2FO", "599", 4, "59 970", "KN1")),
    };
    const PreparedLog log = PrepareExport(h, contacts);
    QCOMPARE(log.warnings.size(), std::size_t{2});
    QCOMPARE(q(log.warnings[0].message), QString("characters beyond ASCII written as '?': "
                                                 "'???? Petrov'"));
    QCOMPARE(log.warnings[1].place.contact, std::string("line 13"));
    QCOMPARE(log.warnings[1].place.field, std::string("SQUARE"));

    // EDI: one file per band, whole texts.
    const std::vector<EdiFile> edi = EdiFiles(log);
    QCOMPARE(edi.size(), std::size_t{2});
    QCOMPARE(ContestFileName(ContestFormat::Edi, log.header.call, edi[0].band),
             std::string("LZ1JH_P_144MHz.edi"));
    QCOMPARE(ContestFileName(ContestFormat::Edi, log.header.call, edi[1].band),
             std::string("LZ1JH_P_432MHz.edi"));
    // Whatever the call, a plain visible name in the folder.
    for (const auto& [call, name] :
         std::vector<std::pair<std::string, std::string>>{{"..", "__.adi"},
                                                          {".", "_.adi"},
                                                          {"../../etc/x", "______etc_x.adi"},
                                                          {"LZ1JH\\P", "LZ1JH_P.adi"},
                                                          {"S5-0A", "S5-0A.adi"},
                                                          {"A*B?", "A_B_.adi"}})
        QCOMPARE(q(ContestFileName(ContestFormat::Adif, call, nullptr)), q(name));
    QCOMPARE(edi[0].text, std::string("[REG1TEST;1]\r\n"
                                      "TName=May Contest\r\n"
                                      "TDate=20160507;20160508\r\n"
                                      "PCall=LZ1JH/P\r\n"
                                      "PWWLo=KN12PQ\r\n"
                                      "PExch=\r\n"
                                      "PAdr1=Sofia\r\n"
                                      "PSect=SINGLE\r\n"
                                      "PBand=144 MHz\r\n"
                                      "RName=???? Petrov\r\n"
                                      "RCall=LZ1JH/P\r\n"
                                      "RHBBS=lz1jh@example.org\r\n"
                                      "CQSOs=3;1\r\n"
                                      "CQSOP=98\r\n"
                                      "CWWLs=2;0;1\r\n"
                                      "CWWLB=0\r\n"
                                      "CExcs=0;0;1\r\n"
                                      "CExcB=0\r\n"
                                      "CDXCs=0;0;1\r\n"
                                      "CDXCB=0\r\n"
                                      "CToSc=98\r\n"
                                      "CODXC=LZ6Z;KN13OL;89\r\n"
                                      "[Remarks]\r\n"
                                      "[QSORecords;3]\r\n"
                                      "160507;1401;LZ6Z;1;59;001;59;001;;KN13OL;89;;N;;\r\n"
                                      "160507;2359;LZ3A;2;599;002;599;014;SF;KN12QP;9;;N;;\r\n"
                                      "160508;0627;LZ2FO;3;599;004;59;970;;KN1;0;;;;\r\n"));
    const std::vector<EdiRecord> uhf = ediRecords(edi[1].text);
    QCOMPARE(uhf.size(), std::size_t{1});
    QCOMPARE(uhf[0].fields,
             (std::vector<std::string>{"160508", "0002", "HA8IH", "1", "59", "003", "59", "031", "",
                                       "KN06LN", "469", "", "N", "", ""}));
    QCOMPARE(ediHeader(edi[1].text).at("TDate"), std::string("20160508;20160508"));

    // Typed from paper out of order, the period still runs from the first day to the last.
    std::vector<LoggedContact> unordered = contacts;
    std::swap(unordered[0].utc, unordered[3].utc);
    QCOMPARE(ediHeader(EdiFiles(PrepareExport(h, unordered))[0].text).at("TDate"),
             std::string("20160507;20160508"));

    // ADIF, read strictly.
    const ProgramStamp program{"Tessarin", "2.1.0", {{2026, 12, 15}, {10, 4}}, 9};
    const AdifFile adif = readAdif(AdifText(log, program));
    QCOMPARE(adif.header,
             (std::map<std::string, std::string>{{"ADIF_VER", "3.1.0"},
                                                 {"PROGRAMID", "Tessarin"},
                                                 {"PROGRAMVERSION", "2.1.0"},
                                                 {"CREATED_TIMESTAMP", "20261215 100409"}}));
    QCOMPARE(adif.records.size(), std::size_t{4});
    QCOMPARE(adif.records[0], (std::map<std::string, std::string>{{"CALL", "LZ6Z"},
                                                                  {"QSO_DATE", "20160507"},
                                                                  {"TIME_ON", "1401"},
                                                                  {"BAND", "2m"},
                                                                  {"FREQ", "144.3"},
                                                                  {"MODE", "SSB"},
                                                                  {"RST_SENT", "59"},
                                                                  {"RST_RCVD", "59"},
                                                                  {"STX", "1"},
                                                                  {"SRX", "1"},
                                                                  {"GRIDSQUARE", "KN13OL"},
                                                                  {"MY_GRIDSQUARE", "KN12PQ"},
                                                                  {"STATION_CALLSIGN", "LZ1JH/P"},
                                                                  {"COMMENT", "first; tnx"}}));
    QCOMPARE(adif.records[1].at("SRX_STRING"), std::string("014 SF"));
    QCOMPARE(adif.records[1].at("MODE"), std::string("CW"));
    QCOMPARE(adif.records[2].at("BAND"), std::string("70cm"));
    QCOMPARE(adif.records[2].at("QSO_DATE"), std::string("20160508"));
    QCOMPARE(adif.records[2].at("TIME_ON"), std::string("0002"));
    QCOMPARE(adif.records[3].at("FREQ"), std::string("145"));
    QVERIFY(!adif.records[3].contains("GRIDSQUARE")); // not a locator: left out

    // Cabrillo: its fixed columns.
    const std::vector<std::string> cabrillo = linesOf(CabrilloText(log, program));
    const std::vector<std::string> expected{
        "START-OF-LOG: 3.0",
        "CREATED-BY: Tessarin 2.1.0",
        "CALLSIGN: LZ1JH/P",
        "CONTEST: May Contest",
        "CATEGORY-BAND: ALL",
        "CATEGORY-MODE: MIXED",
        "CATEGORY-OPERATOR: SINGLE-OP",
        "CATEGORY-STATION: PORTABLE",
        "GRID-LOCATOR: KN12PQ",
        "NAME: ???? Petrov",
        "ADDRESS: Sofia",
        "EMAIL: lz1jh@example.org",
        "CLAIMED-SCORE: 567",
        "SOAPBOX: SINGLE",
        "QSO: 144   PH 2016-05-07 1401 LZ1JH/P       59  001  KN12PQ LZ6Z          59  001  KN13OL",
        "QSO: 144   CW 2016-05-07 2359 LZ1JH/P       599 002  KN12PQ LZ3A          599 014  KN12QP",
        "QSO: 432   PH 2016-05-08 0002 LZ1JH/P       59  003  KN12PQ HA8IH         59  31   KN06LN",
        "QSO: 144   PH 2016-05-08 0627 LZ1JH/P       599 004  KN12PQ LZ2FO         59  970  KN1",
        "END-OF-LOG:",
        ""};
    QCOMPARE(cabrillo, expected);
}

// A two-band log with serials per band and a station worked again on 144 MHz, in another
// letter case and from a farther, new square: its record scores 0 and is marked D, and the
// 144 MHz header claims neither its contact, its points, its square nor its distance. The
// 432 MHz contact of the same station is no duplicate. Every contact keeps its serial sent.
void ContestFilesTest::twoBandsWithADuplicate() {
    const EntrantHeader h = header("LZ1JH", "KN12PQ");
    const CivilDate day{2016, 5, 7};
    const auto at = [&](std::size_t line, int minute, Contact values) {
        return logged(line, {day, {14, minute}}, std::move(values));
    };
    const std::vector<LoggedContact> contacts{
        at(10, 1, contact("144.300", "LZ6Z", "59", 1, "59 011", "KN13OL")),
        at(11, 5, contact("144.300", "HA8IH", "59", 2, "59 042", "KN06LN")),
        at(12, 10, contact("432.200", "HA8IH", "59", 1, "59 043", "KN06LN")),
        at(13, 15, contact("144.300", "ha8ih ", "59", 3, "59 044", "KN18DO")),
        at(14, 20, contact("432.200", "LZ6Z", "59", 2, "59 012", "KN13OL")),
    };
    const PreparedLog log = PrepareExport(h, contacts);
    QVERIFY(log.warnings.empty());
    QVERIFY(log.contacts[3].duplicateOf);
    QCOMPARE(log.contacts[3].duplicateOf->serial, std::string("002"));
    const std::vector<EdiFile> edi = EdiFiles(log);
    QCOMPARE(edi.size(), std::size_t{2});
    QCOMPARE(linesOf(edi[0].text), (std::vector<std::string>{
                                       "[REG1TEST;1]",
                                       "TName=May Contest",
                                       "TDate=20160507;20160507",
                                       "PCall=LZ1JH",
                                       "PWWLo=KN12PQ",
                                       "PExch=",
                                       "PAdr1=Sofia",
                                       "PSect=SINGLE",
                                       "PBand=144 MHz",
                                       "RName=Ivan Petrov",
                                       "RCall=LZ1JH",
                                       "RHBBS=lz1jh@example.org",
                                       "CQSOs=2;1",
                                       "CQSOP=558",
                                       "CWWLs=2;0;1",
                                       "CWWLB=0",
                                       "CExcs=0;0;1",
                                       "CExcB=0",
                                       "CDXCs=0;0;1",
                                       "CDXCB=0",
                                       "CToSc=558",
                                       "CODXC=HA8IH;KN06LN;469",
                                       "[Remarks]",
                                       "[QSORecords;3]",
                                       "160507;1401;LZ6Z;1;59;001;59;011;;KN13OL;89;;N;;",
                                       "160507;1405;HA8IH;1;59;002;59;042;;KN06LN;469;;N;;",
                                       "160507;1415;ha8ih;1;59;003;59;044;;KN18DO;0;;;;D",
                                       "",
                                   }));
    const std::vector<std::string> uhf = linesOf(edi[1].text);
    const std::vector<std::string> uhfTail(uhf.end() - 4, uhf.end());
    QCOMPARE(uhfTail, (std::vector<std::string>{
                          "[QSORecords;2]",
                          "160507;1410;HA8IH;1;59;001;59;043;;KN06LN;469;;N;;",
                          "160507;1420;LZ6Z;1;59;002;59;012;;KN13OL;89;;N;;",
                          "",
                      }));
    QCOMPARE(ediHeader(edi[1].text).at("CQSOs"), std::string("2;1"));
    QCOMPARE(ediHeader(edi[1].text).at("CToSc"), std::string("558"));

    // Cabrillo and ADIF carry every contact with its serial; the claim leaves the duplicate out.
    const ProgramStamp program{"Tessarin", "2.1.0", {{2026, 12, 15}, {10, 4}}, 9};
    const std::vector<std::string> cabrillo = linesOf(CabrilloText(log, program));
    QVERIFY(std::find(cabrillo.begin(), cabrillo.end(), "CLAIMED-SCORE: 1116") != cabrillo.end());
    std::vector<std::string> sent;
    for (const std::string& line : cabrillo) {
        if (line.starts_with("QSO: "))
            sent.push_back(line.substr(5, 6) + line.substr(48, 3));
    }
    QCOMPARE(sent, (std::vector<std::string>{"144   001", "144   002", "432   001", "144   003",
                                             "432   002"}));
    const AdifFile adif = readAdif(AdifText(log, program));
    QCOMPARE(adif.records.size(), std::size_t{5});
    QCOMPARE(adif.records[3].at("CALL"), std::string("ha8ih"));
    QCOMPARE(adif.records[3].at("STX"), std::string("3"));
    QCOMPARE(ClaimedScoreLines(log),
             (std::vector<std::string>{
                 "Claimed score, 2m: 2 contacts, 558 points, 2 locator squares, best DX HA8IH "
                 "KN06LN 468 km (469 points), 1 duplicate without points",
                 "Claimed score, 70cm: 2 contacts, 558 points, 2 locator squares, best DX HA8IH "
                 "KN06LN 468 km (469 points)",
                 "Claimed points, all bands: 1116"}));
}

void ContestFilesTest::contactsThatCannotBeExported() {
    const EntrantHeader h = header("LZ1JH", "KN12PQ");
    const auto refusal = [&](Contact values, const EntrantHeader& with) -> std::string {
        const std::vector<LoggedContact> contacts{logged(10, {{2016, 5, 7}, {14, 1}}, values)};
        try {
            const PreparedLog log = PrepareExport(with, contacts);
            EdiFiles(log);
            CabrilloText(log, {});
        } catch (const ExportError& error) {
            return error.what();
        }
        return "exported";
    };
    QCOMPARE(refusal(contact("144.3", "LZ6Z", "59", 1, "59", "KN13OL"), h),
             std::string("line 10, RCVD: '59' cannot be split into a report and a number: no "
                         "number after the report"));
    QCOMPARE(refusal(contact("144.3", "", "59", 1, "59 001", "KN13OL"), h),
             std::string("line 10, STATION: no call sign"));
    QCOMPARE(refusal(contact("14025", "LZ6Z", "599", 1, "599 001", "KN13OL"), h),
             std::string("line 10, FREQ: EDI files take bands from 50 MHz up, not 20m"));
    QCOMPARE(refusal(contact("144.3", "LZ6Z", "5NN", 1, "599 001", "KN13OL"), h),
             std::string("line 10, RPT: the reports '5NN' and '599' tell neither CW nor phone"));
    EntrantHeader noLocator = h;
    noLocator.values[7] = "KN12";
    QCOMPARE(refusal(contact("144.3", "LZ6Z", "59", 1, "59 001", "KN13OL"), noLocator),
             std::string("exported")); // a four-character square is a locator
    noLocator.values[7] = "Sofia";
    QCOMPARE(refusal(contact("144.3", "LZ6Z", "59", 1, "59 001", "KN13OL"), noLocator),
             std::string("header, grid square sent: 'Sofia' is not a locator, and EDI files need "
                         "one"));
    EntrantHeader noCall = h;
    noCall.values[1] = " ";
    QCOMPARE(refusal(contact("144.3", "LZ6Z", "59", 1, "59 001", "KN13OL"), noCall),
             std::string("header, call sign sent: the call sign is empty"));
}

// A contact whose FREQ places it on no band is left out of every file, named in a warning with
// its line and why; the contacts around it are written and claim what they scored.
void ContestFilesTest::aContactOnNoBandIsLeftOut_data() {
    QTest::addColumn<QString>("frequency");
    QTest::addColumn<QString>("warning");
    QTest::newRow("empty") << ""
                           << "line 11, FREQ: '' is no frequency: the contact is left out of the "
                              "files";
    QTest::newRow("on no band")
        << "100"
        << "line 11, FREQ: '100' is on no amateur band, read as MHz, kHz or Hz: the contact is "
           "left out of the files";
    QTest::newRow("on two bands")
        << "3500"
        << "line 11, FREQ: '3500' is on two bands: 9cm (3500 MHz) or 80m (3.5 MHz): the contact "
           "is left out of the files";
    QTest::newRow("not a number") << "2m"
                                  << "line 11, FREQ: '2m' is not a number: the contact is left out "
                                     "of the files";
}

void ContestFilesTest::aContactOnNoBandIsLeftOut() {
    QFETCH(QString, frequency);
    QFETCH(QString, warning);
    const EntrantHeader h = header("LZ1JH", "KN12PQ");
    const std::vector<LoggedContact> contacts{
        logged(10, {{2016, 5, 7}, {14, 1}}, contact("144.3", "LZ6Z", "59", 1, "59 001", "KN13OL")),
        logged(11, {{2016, 5, 7}, {14, 2}},
               contact(frequency.toStdString(), "9A4V", "59", 2, "59 002", "JN95KI")),
        logged(12, {{2016, 5, 7}, {14, 3}}, contact("144.3", "LZ3A", "59", 3, "59 003", "KN12QP"))};
    const PreparedLog log = PrepareExport(h, contacts);
    std::vector<std::string> warnings;
    for (const ExportWarning& each : log.warnings)
        warnings.push_back(PlaceText(each.place, {}, {}) + ": " + each.message);
    QCOMPARE(warnings.size(), std::size_t{1});
    QCOMPARE(QString::fromStdString(warnings[0]), warning);
    QCOMPARE(log.contacts.size(), std::size_t{2});
    QCOMPARE(log.points(), 89LL + 9LL);

    const std::vector<EdiRecord> records = ediRecords(EdiFiles(log).at(0).text);
    QCOMPARE(records.size(), std::size_t{2});
    QCOMPARE(records[1][2], std::string("LZ3A"));
    QCOMPARE(ediHeader(EdiFiles(log)[0].text).at("CQSOs"), std::string("2;1"));
    const AdifFile adif = readAdif(AdifText(log, {}));
    QCOMPARE(adif.records.size(), std::size_t{2});
    const std::string cabrillo = CabrilloText(log, {});
    QVERIFY(cabrillo.find("9A4V") == std::string::npos &&
            cabrillo.find("LZ3A") != std::string::npos);
}

// Cabrillo's CATEGORY-* lines from the category of entry as typed, and from the log: its band
// (ALL for several), its modes and a portable call; nothing the two do not tell.
void ContestFilesTest::cabrilloCategoriesFromTheCategoryOfEntry_data() {
    QTest::addColumn<QString>("category");
    QTest::addColumn<QString>("call");
    QTest::addColumn<QStringList>("frequencies"); // with a CW report unless ending in " ph"
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("single operator, one band, phone")
        << "SINGLE"
        << "LZ1JH" << QStringList{"144.3 ph", "144.3 ph"}
        << QStringList{"CATEGORY-BAND: 2M", "CATEGORY-MODE: SSB", "CATEGORY-OPERATOR: SINGLE-OP"};
    QTest::newRow("everything said, in small letters")
        << "multi-op high, assisted, two"
        << "LZ1JH" << QStringList{"432.2", "432.2"}
        << QStringList{"CATEGORY-ASSISTED: ASSISTED", "CATEGORY-BAND: 432",
                       "CATEGORY-MODE: CW",           "CATEGORY-OPERATOR: MULTI-OP",
                       "CATEGORY-POWER: HIGH",        "CATEGORY-TRANSMITTER: TWO"};
    QTest::newRow("short words, portable, bands and modes mixed")
        << "SO LP"
        << "LZ1JH/P" << QStringList{"144.3 ph", "1296.2"}
        << QStringList{"CATEGORY-BAND: ALL", "CATEGORY-MODE: MIXED", "CATEGORY-OPERATOR: SINGLE-OP",
                       "CATEGORY-POWER: LOW", "CATEGORY-STATION: PORTABLE"};
    QTest::newRow("the mode as said, on 23 cm")
        << "SINGLE FM FIXED"
        << "LZ1JH/P" << QStringList{"1296.2 ph"}
        << QStringList{"CATEGORY-BAND: 1.2G", "CATEGORY-MODE: FM", "CATEGORY-OPERATOR: SINGLE-OP",
                       "CATEGORY-STATION: FIXED"};
    QTest::newRow("a category that says none of it")
        << "Section B"
        << "LZ1JH" << QStringList{"50.2"} << QStringList{"CATEGORY-BAND: 6M", "CATEGORY-MODE: CW"};
}

void ContestFilesTest::cabrilloCategoriesFromTheCategoryOfEntry() {
    QFETCH(QString, category);
    QFETCH(QString, call);
    QFETCH(QStringList, frequencies);
    QFETCH(QStringList, lines);
    EntrantHeader h = header(call.toStdString(), "KN12PQ");
    h.values[EntrantHeader::kCategory] = category.toStdString();
    std::vector<LoggedContact> contacts;
    for (const QString& frequency : frequencies) {
        const bool phone = frequency.endsWith(" ph");
        const std::string report = phone ? "59" : "599";
        const std::size_t number = contacts.size() + 1;
        contacts.push_back(
            logged(10 + number, {{2016, 5, 7}, {14, static_cast<int>(number)}},
                   contact(frequency.section(' ', 0, 0).toStdString(), "LZ6Z", report, number,
                           report + " 00" + std::to_string(number), "KN13OL")));
    }
    QStringList categories;
    for (const std::string& line : linesOf(CabrilloText(PrepareExport(h, contacts), {}))) {
        if (line.starts_with("CATEGORY-"))
            categories << QString::fromStdString(line);
    }
    QCOMPARE(categories, lines);
}

void ContestFilesTest::valuesThatWouldSplitAField_data() {
    QTest::addColumn<QString>("ownCall");
    QTest::addColumn<QString>("ownSquare");
    QTest::addColumn<QString>("report");
    QTest::addColumn<QString>("square");
    QTest::addColumn<QString>("outcome"); // the warning, or the refusal
    QTest::newRow("';' in SQUARE")
        << "LZ1JH"
        << "KN12PQ"
        << "59"
        << "KN13OL;KN13"
        << "line 10, SQUARE: 'KN13OL;KN13' holds a ';' or a space, which would split the file's "
           "field: written as 'KN13OL_KN13'";
    QTest::newRow("space in SQUARE")
        << "LZ1JH"
        << "KN12PQ"
        << "59"
        << "KN13 OL"
        << "line 10, SQUARE: 'KN13 OL' holds a ';' or a space, which would split the file's "
           "field: written as 'KN13_OL'";
    QTest::newRow("TAB in SQUARE")
        << "LZ1JH"
        << "KN12PQ"
        << "59"
        << "KN13\tOL"
        << "line 10, SQUARE: 'KN13 OL' holds a ';' or a space, which would split the file's "
           "field: written as 'KN13_OL'";
    QTest::newRow("';' in RPT") << "LZ1JH"
                                << "KN12PQ"
                                << "5;9"
                                << "KN13OL"
                                << "line 10, RPT: '5;9' holds a ';' or a space, which would split "
                                   "the file's field: written as '5_9'";
    QTest::newRow("space in the own square")
        << "LZ1JH"
        << "KN12 PQ"
        << "59"
        << "KN13OL"
        << "header, grid square sent: 'KN12 PQ' holds a ';' or a space, which would split the "
           "file's field: written as 'KN12_PQ'";
    QTest::newRow("';' in STATION refused") << "LZ1JH"
                                            << "KN12PQ"
                                            << "59"
                                            << "KN13OL"
                                            << "STATION";
    QTest::newRow("space in the own call refused")
        << "LZ1 JH"
        << "KN12PQ"
        << "59"
        << "KN13OL"
        << "header, call sign sent: 'LZ1 JH' is not a call sign: it holds a space or a ';'";
}

// A ';' or a space inside a value must not shift the fields after it: EDI records keep their
// 15 fields and Cabrillo's QSO lines their 13 columns, whichever value carried it.
void ContestFilesTest::valuesThatWouldSplitAField() {
    QFETCH(QString, ownCall);
    QFETCH(QString, ownSquare);
    QFETCH(QString, report);
    QFETCH(QString, square);
    QFETCH(QString, outcome);
    const bool stationRefused = outcome == "STATION";
    const std::vector<LoggedContact> contacts{
        logged(10, {{2016, 5, 7}, {14, 1}},
               contact("144.3", stationRefused ? "LZ6Z;X" : "LZ6Z", report.toStdString(), 1,
                       "59 001", square.toStdString())),
        logged(11, {{2016, 5, 7}, {14, 2}}, contact("144.3", "LZ3A", "59", 2, "59 002", "KN22AA"))};
    PreparedLog log;
    try {
        log = PrepareExport(header(ownCall.toStdString(), ownSquare.toStdString()), contacts);
    } catch (const ExportError& error) {
        QCOMPARE(q(error.what()), stationRefused ? QString("line 10, STATION: 'LZ6Z;X' is not a "
                                                           "call sign: it holds a space or a ';'")
                                                 : outcome);
        return;
    }
    QStringList warnings;
    for (const ExportWarning& warning : log.warnings)
        warnings << q(ExportError(warning.place, warning.message).what());
    QVERIFY2(warnings.contains(outcome), qPrintable(warnings.join('\n')));
    if (log.header.locatorValid) {
        for (const EdiRecord& record : ediRecords(EdiFiles(log).front().text))
            QCOMPARE(record.fields.size(), std::size_t{15});
    }
    if (log.contacts.front().mode != Mode::None) {
        for (const std::string& line : linesOf(CabrilloText(log, {}))) {
            if (line.starts_with("QSO:"))
                QCOMPARE(QString::fromStdString(line).simplified().split(' ').size(), 13);
        }
    }
}

// A pasted page in a field must not flood the terminal: a message quotes its first 40
// characters and says how long it is.
void ContestFilesTest::longValuesAreQuotedCut() {
    const std::string page(2000000, 'X');
    const std::vector<LoggedContact> contacts{
        logged(10, {{2016, 5, 7}, {14, 1}}, contact("144.3", "LZ6Z", "59", 1, "59 001", page))};
    const PreparedLog log = PrepareExport(header("LZ1JH", "KN12PQ"), contacts);
    QCOMPARE(log.warnings.size(), std::size_t{1});
    QCOMPARE(q(log.warnings[0].message),
             "'" + QString(40, 'X') + "...' (2000000 characters) is not a locator: 0 points");
    const std::vector<LoggedContact> unsplit{
        logged(10, {{2016, 5, 7}, {14, 1}}, contact("144.3", "LZ6Z", "59", 1, "Ж" + page, ""))};
    try {
        PrepareExport(header("LZ1JH", "KN12PQ"), unsplit);
        QFAIL("exported");
    } catch (const ExportError& error) {
        QCOMPARE(q(error.why()), "'Ж" + QString(39, 'X') +
                                     "...' (2000001 characters) cannot be split into a report and "
                                     "a number: does not start with a report");
    }
}

void ContestFilesTest::ediStationDetails() {
    // Typed values as the header writes them: accents dropped, control characters and the
    // spaces around them gone; a character without a 7-bit form is refused, not written "?".
    QCOMPARE(EdiStationText("  Antenne für 2 m\t"), std::optional<std::string>("Antenne fur 2 m"));
    QCOMPARE(EdiStationText("Yagi 2×9"), std::optional<std::string>());
    QCOMPARE(EdiStationDetailNamed("power")->ediKey, std::string_view("SPowe"));
    QCOMPARE(EdiStationDetailNamed("SPowe"), nullptr);

    const std::vector<LoggedContact> contacts{logged(
        10, {{2016, 5, 7}, {14, 1}}, contact("144.300", "LZ6Z", "59", 1, "59 001", "KN13OL"))};
    PreparedLog log = PrepareExport(header("LZ1JH", "KN12PQ"), contacts);
    const std::string plain = EdiFiles(log).front().text;
    log.ediStation.operators = "LZ2AB;LZ3CD";
    log.ediStation.power = "100";
    log.ediStation.antenna = "2 x 9 el. Yagi";
    log.ediStation.antennaHeight = "12;560";
    log.ediStation.section = "6H";
    const std::string text = EdiFiles(log).front().text;
    // The details given, in REG1TEST's order after RHBBS; PSect is the section given.
    std::string expected = plain;
    expected.replace(expected.find("PSect=SINGLE"), 12, "PSect=6H");
    expected.insert(expected.find("CQSOs="), "MOpe1=LZ2AB;LZ3CD\r\n"
                                             "SPowe=100\r\n"
                                             "SAnte=2 x 9 el. Yagi\r\n"
                                             "SAntH=12;560\r\n");
    QCOMPARE(text, expected);
}

QTEST_APPLESS_MAIN(ContestFilesTest)
#include "contest_files_test.moc"
