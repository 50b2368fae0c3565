// SPDX-License-Identifier: GPL-3.0-or-later
// The contest formats without Qt in the code under test: the shared rules as tables, conlog.txt
// read back, the claimed score, a real contest log typed back and exported, and the three files
// of a short log field by field.
// moc cannot parse the C++20 library headers these bring in, and needs none of them.
#ifndef Q_MOC_RUN
#include "conlog/conlog_reader.h"
#include "conlog/log_file_format.h"
#include "formats/civil_time.h"
#include "formats/contest_files.h"
#include "formats/edi_station.h"
#include "formats/log_score.h"
#include "formats/prepared_log.h"
#include "formats/seven_bit.h"
#endif

#include <QStringList>
#include <QTest>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

using namespace tessarin;

namespace {

QString q(const std::string& text) {
    return QString::fromStdString(text);
}

std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream stream(text);
    while (std::getline(stream, part, separator))
        parts.push_back(part);
    if (!text.empty() && text.back() == separator)
        parts.emplace_back();
    return parts;
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    for (std::string line : split(text, '\n')) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

Contact contact(std::string frequency, std::string station, std::string report, std::size_t number,
                std::string received, std::string square, std::string notes = {}) {
    return {"",
            "",
            std::move(frequency),
            std::move(station),
            std::move(report),
            SerialText(number),
            std::move(received),
            std::move(square),
            std::move(notes)};
}

EntrantHeader header(std::string call, std::string locator) {
    EntrantHeader h;
    h.values = {"May Contest", std::move(call),     "SINGLE",     "Ivan Petrov",
                "Sofia",       "lz1jh@example.org", "07.05.2016", std::move(locator)};
    return h;
}

LoggedContact logged(std::size_t line, UtcMinute utc, Contact values) {
    return {"line " + std::to_string(line), utc, std::move(values)};
}

// A REG1TEST record's fields.
struct EdiRecord {
    std::vector<std::string> fields;
    const std::string& operator[](std::size_t i) const { return fields[i]; }
};

std::vector<EdiRecord> ediRecords(const std::string& text) {
    std::vector<EdiRecord> records;
    bool inRecords = false;
    for (const std::string& line : linesOf(text)) {
        if (line.starts_with("[QSORecords")) {
            inRecords = true;
        } else if (line.starts_with("[")) {
            inRecords = false;
        } else if (inRecords && !line.empty()) {
            records.push_back({split(line, ';')});
        }
    }
    return records;
}

std::map<std::string, std::string> ediHeader(const std::string& text) {
    std::map<std::string, std::string> values;
    for (const std::string& line : linesOf(text)) {
        if (line.starts_with("[Remarks"))
            break;
        const std::size_t equals = line.find('=');
        if (equals != std::string::npos)
            values[line.substr(0, equals)] = line.substr(equals + 1);
    }
    return values;
}

// ADIF read the strict way: every field <NAME:length>, the length counted exactly.
struct AdifFile {
    std::map<std::string, std::string> header;
    std::vector<std::map<std::string, std::string>> records;
};

AdifFile readAdif(const std::string& text) {
    AdifFile file;
    std::map<std::string, std::string> fields;
    bool inHeader = true;
    std::size_t at = text.find('<');
    while (at != std::string::npos) {
        const std::size_t close = text.find('>', at);
        if (close == std::string::npos)
            throw std::runtime_error("unclosed tag");
        const std::string tag = text.substr(at + 1, close - at - 1);
        const std::size_t colon = tag.find(':');
        if (colon == std::string::npos) {
            if (tag == "EOH" || tag == "eoh") {
                file.header = fields;
                inHeader = false;
            } else if (tag == "EOR") {
                file.records.push_back(fields);
            } else {
                throw std::runtime_error("unknown tag " + tag);
            }
            fields.clear();
            at = text.find('<', close);
            continue;
        }
        const std::size_t length = std::stoul(tag.substr(colon + 1));
        const std::string value = text.substr(close + 1, length);
        if (value.size() != length || value.find('<') != std::string::npos)
            throw std::runtime_error("field " + tag + " runs past its data");
        fields[tag.substr(0, colon)] = value;
        at = text.find('<', close + 1 + length);
        // Between fields only spaces and line ends may stand.
        const std::string gap =
            text.substr(close + 1 + length,
                        (at == std::string::npos ? text.size() : at) - (close + 1 + length));
        if (gap.find_first_not_of(" \r\n") != std::string::npos)
            throw std::runtime_error("text outside a field: " + gap);
    }
    if (inHeader || !fields.empty())
        throw std::runtime_error("no header end, or a record without <EOR>");
    return file;
}

} // namespace

class FormatsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void locatorsAndPoints_data();
    void locatorsAndPoints();
    void invalidLocators();
    void bandsFromFrequency_data();
    void bandsFromFrequency();
    void receivedSplit_data();
    void receivedSplit();
    void modesFromReports();
    void whiteSpaceAroundValues();
    void typedDates_data();
    void typedDates();
    void clockTimes();
    void stampsThroughTheTimeZone();
    void instantsInUtcMinutes_data();
    void instantsInUtcMinutes();
    void sevenBitText();
    void runningScore();
    void scoreLine();
    void scoreLineClaimsWhatTheFilesClaim_data();
    void scoreLineClaimsWhatTheFilesClaim();
    void stationAndReport_data();
    void stationAndReport();
    void logFileReadBack();
    void logFileFaultsNameTheLine_data();
    void logFileFaultsNameTheLine();
    void realLogTypedBack();
    void shortLogFieldByField();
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

void FormatsTest::locatorsAndPoints_data() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<double>("km");
    QTest::addColumn<int>("points");
    QTest::newRow("JO55WW-JO65FR") << "JO55WW"
                                   << "JO65FR" << 43.17 << 44;
    QTest::newRow("identical squares") << "KN12PQ"
                                       << "kn12pq" << 0.0 << 1;
    QTest::newRow("next subsquare") << "KN12PQ"
                                    << "KN12QP" << 8.24 << 9;
    QTest::newRow("LZ1JH-UT5DV") << "KN12PQ"
                                 << "KN18DO" << 662.49 << 663;
    // A four-character square counts from its centre.
    QTest::newRow("four characters") << "JO55"
                                     << "JO65" << 125.96 << 126;
    QTest::newRow("across the date line") << "RJ99XA"
                                          << "AJ09AA" << 9.15 << 10;
}

void FormatsTest::locatorsAndPoints() {
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(double, km);
    QFETCH(int, points);
    const auto a = LocatorCentre(from.toStdString());
    const auto b = LocatorCentre(to.toStdString());
    QVERIFY(a && b);
    const double distance = DistanceKm(*a, *b);
    QVERIFY2(std::abs(distance - km) < 0.01, QByteArray::number(distance));
    QCOMPARE(PointsForDistance(distance), points);
}

void FormatsTest::invalidLocators() {
    for (const char* text : {"", "JO5", "JO55W", "JO55WW1", "SS55AA", "JO55YA", "J055WW", "JOAAWW",
                             "JO55 W", "JO55WÜ"}) {
        QVERIFY2(!IsLocator(text), text);
        QVERIFY(!LocatorCentre(text));
    }
    QVERIFY(IsLocator("rr99xx"));
    QCOMPARE(SquareOf("kn12pq"), std::string("KN12"));
}

void FormatsTest::bandsFromFrequency_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("adif"); // empty: no band
    QTest::addColumn<QString>("mhz");  // or the problem's start
    QTest::addColumn<QString>("edi");
    QTest::addColumn<QString>("cabrillo");
    QTest::newRow("MHz") << "144.300"
                         << "2m"
                         << "144.3"
                         << "144 MHz"
                         << "144";
    QTest::newRow("kHz") << "144300"
                         << "2m"
                         << "144.3"
                         << "144 MHz"
                         << "144";
    QTest::newRow("Hz") << "144300000"
                        << "2m"
                        << "144.3"
                        << "144 MHz"
                        << "144";
    QTest::newRow("whole MHz") << "145"
                               << "2m"
                               << "145"
                               << "144 MHz"
                               << "144";
    QTest::newRow("23 cm") << "1296.2"
                           << "23cm"
                           << "1296.2"
                           << "1,3 GHz"
                           << "1.2G";
    QTest::newRow("decimal comma") << "1296,2"
                                   << "23cm"
                                   << "1296.2"
                                   << "1,3 GHz"
                                   << "1.2G";
    QTest::newRow("70 cm") << "432.2"
                           << "70cm"
                           << "432.2"
                           << "432 MHz"
                           << "432";
    QTest::newRow("6 m") << "50.150"
                         << "6m"
                         << "50.15"
                         << "50 MHz"
                         << "50";
    QTest::newRow("4 m") << "70.200"
                         << "4m"
                         << "70.2"
                         << "70 MHz"
                         << "70";
    QTest::newRow("3 cm") << "10368.1"
                          << "3cm"
                          << "10368.1"
                          << "10 GHz"
                          << "10G";
    QTest::newRow("13 cm") << "2320.2"
                           << "13cm"
                           << "2320.2"
                           << "2,3 GHz"
                           << "2.3G";
    QTest::newRow("1.2 cm kHz") << "24048100"
                                << "1.25cm"
                                << "24048.1"
                                << "24 GHz"
                                << "24G";
    QTest::newRow("with its unit") << " 432.2 MHz "
                                   << "70cm"
                                   << "432.2"
                                   << "432 MHz"
                                   << "432";
    QTest::newRow("HF in kHz") << "14025"
                               << "20m"
                               << "14.025"
                               << ""
                               << "";
    QTest::newRow("no band") << "100"
                             << ""
                             << "on no amateur band"
                             << ""
                             << "";
    QTest::newRow("two bands") << "3500"
                               << ""
                               << "on two bands"
                               << ""
                               << "";
    QTest::newRow("empty") << ""
                           << ""
                           << "no frequency"
                           << ""
                           << "";
    QTest::newRow("words") << "two metres"
                           << ""
                           << "not a number"
                           << ""
                           << "";
    QTest::newRow("two points") << "144.300.1"
                                << ""
                                << "not a number"
                                << ""
                                << "";
}

void FormatsTest::bandsFromFrequency() {
    QFETCH(QString, typed);
    QFETCH(QString, adif);
    QFETCH(QString, mhz);
    QFETCH(QString, edi);
    QFETCH(QString, cabrillo);
    const FrequencyReading reading = ReadFrequency(typed.toStdString());
    if (adif.isEmpty()) {
        QVERIFY(!reading.band);
        QVERIFY2(q(reading.problem).startsWith(mhz), reading.problem.c_str());
        return;
    }
    QVERIFY2(reading.band, reading.problem.c_str());
    QCOMPARE(q(std::string(reading.band->adif)), adif);
    QCOMPARE(q(reading.mhzText), mhz);
    QCOMPARE(q(std::string(reading.band->edi)), edi);
    QCOMPARE(q(std::string(reading.band->cabrillo)), cabrillo);
}

void FormatsTest::receivedSplit_data() {
    QTest::addColumn<QString>("received");
    QTest::addColumn<QString>("sent");
    QTest::addColumn<QString>("report"); // empty: refused
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("rest");
    QTest::newRow("space") << "59 001"
                           << "59"
                           << "59"
                           << "001"
                           << "";
    QTest::newRow("joined") << "59001"
                            << "59"
                            << "59"
                            << "001"
                            << "";
    QTest::newRow("CW with space") << "599 012"
                                   << "599"
                                   << "599"
                                   << "012"
                                   << "";
    QTest::newRow("slash") << "59/001"
                           << "59"
                           << "59"
                           << "001"
                           << "";
    QTest::newRow("exchange after") << "59 001 KN12 Sofia"
                                    << "59"
                                    << "59"
                                    << "001"
                                    << "KN12 Sofia";
    QTest::newRow("joined, exchange") << "59001 SF"
                                      << "59"
                                      << "59"
                                      << "001"
                                      << "SF";
    QTest::newRow("seven joined") << "5991234"
                                  << "599"
                                  << "599"
                                  << "1234"
                                  << "";
    // Six digits: the tone digit is never 0, so 590 is no report.
    QTest::newRow("six, only 2 + 4") << "590123"
                                     << "599"
                                     << "59"
                                     << "0123"
                                     << "";
    QTest::newRow("six, as sent") << "599012"
                                  << "599"
                                  << "599"
                                  << "012"
                                  << "";
    QTest::newRow("six, as sent SSB") << "599012"
                                      << "59"
                                      << "59"
                                      << "9012"
                                      << "";
    QTest::newRow("six, no sent report") << "599012"
                                         << ""
                                         << ""
                                         << ""
                                         << "";
    QTest::newRow("report alone") << "59"
                                  << "59"
                                  << ""
                                  << ""
                                  << "";
    QTest::newRow("report, space") << "59 "
                                   << "59"
                                   << ""
                                   << ""
                                   << "";
    QTest::newRow("four digits") << "5901"
                                 << "59"
                                 << ""
                                 << ""
                                 << "";
    QTest::newRow("words") << "KN12"
                           << "59"
                           << ""
                           << ""
                           << "";
    QTest::newRow("empty") << ""
                           << "59"
                           << ""
                           << ""
                           << "";
}

void FormatsTest::receivedSplit() {
    QFETCH(QString, received);
    QFETCH(QString, sent);
    QFETCH(QString, report);
    QFETCH(QString, number);
    QFETCH(QString, rest);
    const ReceivedExchange split = SplitReceived(received.toStdString(), sent.toStdString());
    if (report.isEmpty()) {
        QVERIFY(!split.problem.empty());
        return;
    }
    QVERIFY2(split.problem.empty(), split.problem.c_str());
    QCOMPARE(q(split.report), report);
    QCOMPARE(q(split.number), number);
    QCOMPARE(q(split.rest), rest);
}

void FormatsTest::modesFromReports() {
    QCOMPARE(ModeFromReports("59", "57"), Mode::Ssb);
    QCOMPARE(ModeFromReports("599", "579"), Mode::Cw);
    // REG1TEST's mode 3 is SSB transmitted, CW received: the report sent has three digits.
    QCOMPARE(EdiModeCode(ModeFromReports("599", "59")), 3);
    QCOMPARE(EdiModeCode(ModeFromReports("59", "599")), 4);
    QCOMPARE(ModeFromReports("5NN", "599"), Mode::None);
    QCOMPARE(ModeFromReports("", "59"), Mode::None);
    QCOMPARE(EdiModeCode(Mode::None), 0);
    QCOMPARE(std::string(CabrilloMode(Mode::SsbCw)), std::string("PH"));
    QCOMPARE(std::string(AdifMode(Mode::CwSsb)), std::string("CW"));
}

// Every reader of a typed value trims the same white space, spaces and TABs (a field keeps a
// TAB), so the score, the check and the files read one value alike.
void FormatsTest::whiteSpaceAroundValues() {
    for (const std::string pad : {" ", "\t", " \t "}) {
        QCOMPARE(q(ReadFrequency(pad + "144.300" + pad).mhzText), QString("144.3"));
        QVERIFY(ReadTypedDate(pad + "2016-05-07" + pad, DateOrder::DayMonthYear));
        QVERIFY(ReadClockTime(pad + "14:07" + pad));
        QCOMPARE(q(SplitReceived("59 001 SF" + pad, "59").rest), QString("SF"));
        QCOMPARE(q(EdiStationText(pad + "100" + pad).value_or("refused")), QString("100"));
    }
}

void FormatsTest::typedDates_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("order");
    QTest::addColumn<QString>("iso"); // empty: refused
    const int dmy = static_cast<int>(DateOrder::DayMonthYear);
    const int mdy = static_cast<int>(DateOrder::MonthDayYear);
    QTest::newRow("ISO") << "2016-05-07" << dmy << "2016-05-07";
    QTest::newRow("dots") << "07.05.2016" << mdy << "2016-05-07";
    QTest::newRow("dots, short year") << "7.5.16" << dmy << "2016-05-07";
    QTest::newRow("compact") << "20160507" << dmy << "2016-05-07";
    QTest::newRow("EDI") << "160507" << dmy << "2016-05-07";
    QTest::newRow("day first") << "07/05/2016" << dmy << "2016-05-07";
    QTest::newRow("month first") << "05/07/16" << mdy << "2016-05-07";
    QTest::newRow("year first, slashes") << "2016/05/07" << mdy << "2016-05-07";
    QTest::newRow("spaces around") << " 2016-05-07 " << dmy << "2016-05-07";
    QTest::newRow("leap day") << "29.02.2016" << dmy << "2016-02-29";
    QTest::newRow("no leap day") << "29.02.2015" << dmy << "";
    QTest::newRow("month 13") << "2016-13-01" << dmy << "";
    QTest::newRow("day first month 13") << "05/13/2016" << dmy << "";
    QTest::newRow("three-digit year") << "07.05.016" << dmy << "";
    QTest::newRow("dashes, day first") << "07-05-2016" << dmy << "";
    QTest::newRow("seven digits") << "2016057" << dmy << "";
    QTest::newRow("words") << "7 May 2016" << dmy << "";
}

void FormatsTest::typedDates() {
    QFETCH(QString, typed);
    QFETCH(int, order);
    QFETCH(QString, iso);
    const auto date = ReadTypedDate(typed.toStdString(), static_cast<DateOrder>(order));
    if (iso.isEmpty()) {
        QVERIFY(!date);
        return;
    }
    QVERIFY(date);
    QCOMPARE(q(IsoDateText(*date)), iso);
}

void FormatsTest::clockTimes() {
    const std::map<std::string, std::optional<ClockTime>> times{
        {"14:07", ClockTime{14, 7}},  {"1407", ClockTime{14, 7}},  {"9:05", ClockTime{9, 5}},
        {"905", ClockTime{9, 5}},     {"14.07", ClockTime{14, 7}}, {"00:00", ClockTime{0, 0}},
        {"23:59", ClockTime{23, 59}}, {"24:00", std::nullopt},     {"14:60", std::nullopt},
        {"14:7", std::nullopt},       {"140", ClockTime{1, 40}},   {"14", std::nullopt},
        {"", std::nullopt},           {"2:07 PM", std::nullopt}};
    for (const auto& [text, time] : times)
        QVERIFY2(ReadClockTime(text) == time, text.c_str());
    // The regional short date in Qt's pattern letters.
    QCOMPARE(ReadDateByPattern("07.05.16", "dd.MM.yy"), (std::optional<CivilDate>{{2016, 5, 7}}));
    QCOMPARE(ReadDateByPattern("5/7/16", "M/d/yy"), (std::optional<CivilDate>{{2016, 5, 7}}));
    QCOMPARE(ReadDateByPattern("2016-05-07", "yyyy-MM-dd"),
             (std::optional<CivilDate>{{2016, 5, 7}}));
    QCOMPARE(ReadDateByPattern("7.5.16", "dd.MM.yy"), std::nullopt);
    QCOMPARE(ReadDateByPattern("07.05.16 ", "dd.MM.yy"), std::nullopt);
    QCOMPARE(ReadDateByPattern("07.05.16", "dd MMM yy"), std::nullopt);
    QVERIFY(!IsNumericDatePattern("d MMM yyyy"));
    QCOMPARE(DateOrderOfPattern("M/d/yy"), DateOrder::MonthDayYear);
    QCOMPARE(DateOrderOfPattern("'Day' d.M.yy"), DateOrder::DayMonthYear);
}

void FormatsTest::stampsThroughTheTimeZone() {
    // A zone of UTC+2 whose clocks skip 03:00-04:00 and repeat 03:00-04:00 on two days.
    TimeReading local;
    local.regionalPattern = "dd.MM.yy";
    local.readRegionalDate = [](std::string_view text) {
        return ReadDateByPattern(text, "dd.MM.yy");
    };
    local.toUtc = [](const CivilDate& date, const ClockTime& time) {
        LocalInUtc result;
        result.earlier = {date, {(time.hour + 22) % 24, time.minute}};
        if (time.hour < 2)
            result.earlier.date.day -= 1; // enough for the days used here
        if (date == CivilDate{2016, 3, 27} && time.hour == 3)
            result.kind = LocalInUtc::Kind::Skipped;
        if (date == CivilDate{2016, 10, 30} && time.hour == 3) {
            result.kind = LocalInUtc::Kind::Repeated;
            result.later = result.earlier;
            result.earlier.time.hour -= 1;
        }
        return result;
    };
    StampReading stamp = ReadStamp("08.05.16", "01:30", local);
    QVERIFY(stamp.utc);
    QCOMPARE(*stamp.utc, (UtcMinute{{2016, 5, 7}, {23, 30}}));
    stamp = ReadStamp("27.03.16", "03:30", local);
    QCOMPARE(q(stamp.field), QString("TIME"));
    QVERIFY2(q(stamp.problem).contains("never happened"), stamp.problem.c_str());
    stamp = ReadStamp("30.10.16", "03:30", local);
    QVERIFY(!stamp.utc);
    QVERIFY2(q(stamp.problem).contains("at 00:30 and at 01:30 UTC"), stamp.problem.c_str());
    // A local log's dates are the regional short date only.
    stamp = ReadStamp("2016-05-08", "01:30", local);
    QCOMPARE(q(stamp.field), QString("DATE"));
    QVERIFY2(q(stamp.problem).contains("dd.MM.yy"), stamp.problem.c_str());
    // Typed as UTC they stand as they are, the regional form included.
    local.typedAsUtc = true;
    stamp = ReadStamp("08.05.16", "0130", local);
    QCOMPARE(*stamp.utc, (UtcMinute{{2016, 5, 8}, {1, 30}}));
    stamp = ReadStamp("08.05.16", "1:3", local);
    QCOMPARE(q(stamp.field), QString("TIME"));

    // A contact that kept the instant it was stamped at is taken at it, even in the hour that
    // happened twice; one without is read from its texts, and a failure names the contact.
    local.typedAsUtc = false;
    std::vector<Contact> contacts(3);
    contacts[0].date = "30.10.16";
    contacts[0].time = "03:30";
    contacts[0].utcSeconds = 1477791000; // 2016-10-30 01:30 UTC, the second 03:30
    contacts[1].date = "08.05.16";
    contacts[1].time = "01:30";
    contacts[2] = contacts[0];
    contacts[2].utcSeconds.reset();
    const auto placeOf = [](std::size_t i) { return "contact " + std::to_string(i + 1); };
    try {
        LoggedContactsOf(contacts, local, placeOf);
        QFAIL("the third contact's time cannot be told");
    } catch (const ExportError& error) {
        QCOMPARE(q(error.place().contact), QString("contact 3"));
        QCOMPARE(q(error.place().field), QString("TIME"));
    }
    contacts.pop_back();
    const std::vector<LoggedContact> logged = LoggedContactsOf(contacts, local, placeOf);
    QCOMPARE(logged[0].utc, (UtcMinute{{2016, 10, 30}, {1, 30}}));
    QCOMPARE(logged[1].utc, (UtcMinute{{2016, 5, 7}, {23, 30}}));
}

void FormatsTest::instantsInUtcMinutes_data() {
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<QString>("minute");
    QTest::newRow("epoch") << qint64{0} << "1970-01-01 0000";
    QTest::newRow("a second before") << qint64{-1} << "1969-12-31 2359";
    QTest::newRow("leap day") << qint64{951827400} << "2000-02-29 1230";
    QTest::newRow("new year 2100") << qint64{4102444799} << "2099-12-31 2359";
    QTest::newRow("contest night") << qint64{1462660260} << "2016-05-07 2231";
}

void FormatsTest::instantsInUtcMinutes() {
    QFETCH(qint64, seconds);
    QFETCH(QString, minute);
    const UtcMinute utc = UtcMinuteOfSeconds(seconds);
    QCOMPARE(q(IsoDateText(utc.date) + " " + CompactTimeText(utc.time)), minute);
}

void FormatsTest::sevenBitText() {
    QCOMPARE(SevenBit("Šumen Ölberg Łódź Straße Ţăndărei").text,
             std::string("Sumen Olberg Lodz Strasse Tandarei"));
    QVERIFY(!SevenBit("Ærø Œuvre").changed);
    const SevenBitText cyrillic = SevenBit("София 73");
    QVERIFY(cyrillic.changed);
    QCOMPARE(cyrillic.text, std::string("????? 73"));
    QCOMPARE(SevenBit("a\tb\x7f").text, std::string("a b "));
    const SevenBitText broken = SevenBit("K\xC3(N\xE2\x82");
    QVERIFY(broken.changed);
    QCOMPARE(broken.text, std::string("K?(N??"));
}

void FormatsTest::runningScore() {
    ClaimedScore score("kn12pq");
    QVERIFY(score.hasOwnLocator());
    ContactScore first = score.add("LZ6Z", "KN13OL");
    QVERIFY(first.newSquare);
    QCOMPARE(first.points, 89L);
    QVERIFY(!score.add("LZ2ZY", "kn13ot").newSquare);
    const ContactScore bad = score.add("LZ9X", "KN1");
    QVERIFY(!bad.locatorValid);
    QCOMPARE(bad.points, 0L);
    score.add("UT5DV", "KN18DO");
    score.add("LZ1IQ", "KN12PQ");
    QCOMPARE(score.contacts(), std::size_t{5});
    QCOMPARE(score.points(), 89LL + 126 + 663 + 1);
    QCOMPARE(score.squares(), std::size_t{3});
    QCOMPARE(score.unscored(), std::size_t{1});
    QCOMPARE(score.best()->call, std::string("UT5DV"));
    QCOMPARE(score.best()->score.points, 663L);
    QCOMPARE(score.last()->call, std::string("LZ1IQ"));

    // Without an own locator nothing scores points, but squares still count.
    ClaimedScore unplaced("KN12P");
    QVERIFY(!unplaced.hasOwnLocator());
    QCOMPARE(unplaced.add("LZ6Z", "KN13OL").points, 0L);
    QCOMPARE(unplaced.squares(), std::size_t{1});
    QVERIFY(!unplaced.best());
}

void FormatsTest::scoreLine() {
    EntrantHeader own = header("LZ1JH", "KN12PQ");
    LogScore log;
    log.restart(own, {});
    QCOMPARE(q(ScoreLineText(log.score())), QString("0 contacts · 0 points · 0 squares"));
    std::vector<Contact> contacts{contact("144.3", "UT5DV", "59", 1, "59 001", "KN18DO"),
                                  contact("144.3", "LZ9X", "59", 2, "59 002", "KN1")};
    log.restart(own, contacts);
    QCOMPARE(q(ScoreLineText(log.score())),
             QString("2 contacts · 663 points · 1 square · 1 not a locator · best UT5DV KN18DO "
                     "662 km · last LZ9X no distance"));
    QCOMPARE(q(ContactDistanceText(log.add(contact("144.3", "LZ6Z", "59", 3, "59003", "KN13OL")))),
             QString("88 km"));
    QVERIFY(q(ScoreLineText(log.score())).endsWith(" · last LZ6Z 88 km"));
    for (int i = 0; i < 30; ++i)
        log.add(contact("144.3", "W" + std::to_string(i), "59", 4, "59004", "KN18DO"));
    QVERIFY(q(ScoreLineText(log.score())).startsWith("33 contacts · 20,642 points · "));

    // Counted afresh when the header has no locator: the line says what points need.
    own.values[7] = "near Sofia";
    log.restart(own, contacts);
    QCOMPARE(q(ScoreLineText(log.score())),
             QString("2 contacts · points need your grid square on the set-up page · 1 square · "
                     "1 not a locator · last LZ9X no distance"));
    QCOMPARE(q(GroupedNumber(1234567)), QString("1,234,567"));
    QCOMPARE(q(GroupedNumber(999)), QString("999"));
}

void FormatsTest::scoreLineClaimsWhatTheFilesClaim_data() {
    QTest::addColumn<QString>("ownSquare");
    QTest::addColumn<QString>("square");
    QTest::newRow("space after the own square") << "KN12PQ "
                                                << "KN13OL";
    QTest::newRow("blanks around the own square") << " kn12pq\t"
                                                  << "KN13OL";
    QTest::newRow("space after the square") << "KN12PQ"
                                            << "KN13OL ";
    QTest::newRow("TAB before the square") << "KN12PQ"
                                           << "\tkn13ol";
    QTest::newRow("an accent the files drop") << "KN12PQ"
                                              << "KN13ÓL";
    QTest::newRow("a ';' in the square") << "KN12PQ"
                                         << "KN13OL;KN13";
    QTest::newRow("a space inside the own square") << "KN12 PQ"
                                                   << "KN13OL";
}

// The score line and an export read one square alike: the same points, squares and contacts
// without a locator, however the square was typed.
void FormatsTest::scoreLineClaimsWhatTheFilesClaim() {
    QFETCH(QString, ownSquare);
    QFETCH(QString, square);
    const EntrantHeader own = header("LZ1JH", ownSquare.toStdString());
    const std::vector<Contact> contacts{
        contact("144.3", "LZ6Z", "59", 1, "59 001", square.toStdString()),
        contact("144.3", "UT5DV", "59", 2, "59 002", "KN18DO")};
    LogScore line;
    line.restart(own, contacts);
    std::vector<LoggedContact> logged;
    for (const Contact& values : contacts)
        logged.push_back({"line", {{2016, 5, 7}, {14, 1}}, values});
    const PreparedLog log = PrepareExport(own, logged);
    const ClaimedScore& files = log.bands.front().score;
    QCOMPARE(line.score().hasOwnLocator(), log.header.locatorValid);
    QCOMPARE(line.score().points(), log.points());
    QCOMPARE(line.score().squares(), files.squares());
    QCOMPARE(line.score().unscored(), files.unscored());
}

void FormatsTest::stationAndReport_data() {
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<QByteArray>("station"); // empty with a problem
    QTest::addColumn<QByteArray>("report");
    QTest::newRow("padded") << QByteArray("E71W    59") << QByteArray("E71W") << QByteArray("59");
    QTest::newRow("padded, no report")
        << QByteArray("E71W    ") << QByteArray("E71W") << QByteArray("");
    QTest::newRow("padded, any report")
        << QByteArray("LZ1JH   5NN") << QByteArray("LZ1JH") << QByteArray("5NN");
    QTest::newRow("padded, letters beyond ASCII")
        << QByteArray("ÖE1ÄB   599") << QByteArray("ÖE1ÄB") << QByteArray("599");
    QTest::newRow("eight characters")
        << QByteArray("YO5KDX/P59") << QByteArray("YO5KDX/P") << QByteArray("59");
    QTest::newRow("eight, no report")
        << QByteArray("YO5KDX/P") << QByteArray("YO5KDX/P") << QByteArray("");
    QTest::newRow("eight, ends in a digit")
        << QByteArray("OE/LZ1J459") << QByteArray("OE/LZ1J4") << QByteArray("59");
    QTest::newRow("longer, CW") << QByteArray("OE/LZ1JH/P599") << QByteArray("OE/LZ1JH/P")
                                << QByteArray("599");
    QTest::newRow("two readings") << QByteArray("OE/LZ1JH/P559") << QByteArray()
                                  << QByteArray("or as station");
    QTest::newRow("no report after a long call")
        << QByteArray("LZ1JH/MM5NN") << QByteArray() << QByteArray("cannot be told");
    QTest::newRow("too short") << QByteArray("E71W59") << QByteArray() << QByteArray("shorter");
}

void FormatsTest::stationAndReport() {
    QFETCH(QByteArray, field);
    QFETCH(QByteArray, station);
    QFETCH(QByteArray, report);
    const StationAndReport split = SplitStationAndReport(field.toStdString());
    if (station.isEmpty()) {
        QVERIFY2(q(split.problem).contains(QString::fromUtf8(report)), split.problem.c_str());
        return;
    }
    QVERIFY2(split.problem.empty(), split.problem.c_str());
    QCOMPARE(QByteArray::fromStdString(split.station), station);
    QCOMPARE(QByteArray::fromStdString(split.report), report);
}

void FormatsTest::logFileReadBack() {
    // The program's own writer makes the file; reading it back gives the same values.
    EntrantHeader h = header("LZ1JH", "KN12PQ");
    h.values[4] = ""; // an empty header line is a value, not the end of the header
    ContactStore store;
    store.commit(
        {"07/05/2016", "14:01", "144.300", "LZ6Z", "59", "001", "59 001", "KN13OL", "tnx Ö"});
    store.commit(
        {"07/05/2016", "14:24", "144.300", "YO5KDX/P", "599", "002", "599002", "kn27fh", ""});
    store.commit({"07/05/2016", "14:30", "", "", "", "003", "", "", ""});
    const std::string text = LogFileText(h, store);
    ReadBackLog log = ReadLogFileText(text);
    QVERIFY(log.header == h);
    QCOMPARE(log.contacts.size(), std::size_t{3});
    for (std::size_t i = 0; i < 3; ++i)
        QVERIFY(log.contacts[i] == store.contacts()[i]);
    // An editor that saved the file with LF alone and a byte-order mark changes nothing.
    std::string edited = "\xEF\xBB\xBF";
    for (const char c : text) {
        if (c != '\r')
            edited += c;
    }
    log = ReadLogFileText(edited);
    QVERIFY(log.contacts[1] == store.contacts()[1]);
    // Nor does one that left CR alone at each line's end.
    std::string crOnly;
    for (const char c : text) {
        if (c != '\n')
            crOnly += c;
    }
    log = ReadLogFileText(crOnly);
    QVERIFY(log.header == h);
    QCOMPARE(log.contacts.size(), std::size_t{3});
    QVERIFY(log.contacts[2] == store.contacts()[2]);
    QCOMPARE(LineOfContact(0), std::size_t{10});
    // No contacts: the header and two empty lines.
    QVERIFY(ReadLogFileText(LogFileText(h, ContactStore{})).contacts.empty());
}

void FormatsTest::logFileFaultsNameTheLine_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("message");
    const QByteArray head = "T\r\nLZ1JH\r\nC\r\nN\r\nA\r\nE\r\nD\r\nKN12PQ\r\n";
    const QByteArray first = "d\tt\t144.3\tLZ6Z    59001\t59 001\tKN13OL\t\r\n";
    QTest::newRow("short header") << QByteArray("T\r\nLZ1JH\r\n") << 3 << "header lines";
    QTest::newRow("no empty line") << head + first << 9 << "should be empty";
    QTest::newRow("six fields") << head + "\r\n" + first +
                                       "d\tt\t144.3\tLZ2HQ   59002\t59 002\tKN12KR\r\n"
                                << 11 << "6 fields";
    QTest::newRow("TAB in notes") << head + "\r\n" + first +
                                         "d\tt\t144.3\tLZ2HQ   59002\t59 002\tKN12KR\ta\tb\r\n"
                                  << 11 << "8 fields";
    QTest::newRow("serial out of place")
        << head + "\r\n" + first + "d\tt\t144.3\tLZ2HQ   59003\t59 003\tKN12KR\t\r\n"
        << 11 << "does not end in 002";
    QTest::newRow("after the closing line")
        << head + "\r\n" + first + "\r\n" + first << 12 << "after the empty line";
    QTest::newRow("station and report")
        << head + "\r\n" + "d\tt\t144.3\tLZ1JH/MM5NN001\t59 001\tKN13OL\t\r\n"
        << 10 << "STATION: the station";
}

void FormatsTest::logFileFaultsNameTheLine() {
    QFETCH(QByteArray, text);
    QFETCH(int, line);
    QFETCH(QString, message);
    try {
        ReadLogFileText(text.toStdString());
        QFAIL("read without a complaint");
    } catch (const LogReadError& error) {
        QCOMPARE(error.line(), std::size_t(line));
        QVERIFY2(QString(error.what()).contains(message), error.what());
    }
}

// LZ1JH's 144 MHz log of May 2016 (the contest's real EDI file) typed back into Tessarin from
// a UTC paper log: the conlog.txt it gives, exported again, must claim what the real log
// claimed. The real log holds one duplicate, which Tessarin refuses, so it is left out.
void FormatsTest::realLogTypedBack() {
    std::ifstream file(TESSARIN_CONTEST_LOGS "/LZ1JH_144.edi", std::ios::binary);
    // The log travels with the tests (tests/fixtures/contest-logs): its absence is a fault.
    QVERIFY2(file, "tests/fixtures/contest-logs/LZ1JH_144.edi cannot be read");
    std::stringstream buffer;
    buffer << file.rdbuf();
    const std::string real = buffer.str();
    std::vector<EdiRecord> realRecords;
    for (EdiRecord& record : ediRecords(real)) {
        if (record[14] != "D")
            realRecords.push_back(std::move(record));
    }
    QCOMPARE(realRecords.size(), std::size_t{62});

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
    for (std::size_t i = 0; i < exported.size(); ++i) {
        const EdiRecord& mine = exported[i];
        const EdiRecord& theirs = realRecords[i];
        const QByteArray where = QByteArray::fromStdString(theirs[2]);
        for (const std::size_t field : {0, 1, 2, 4, 6, 7, 8, 9, 11, 12})
            QVERIFY2(mine[field] == theirs[field],
                     where + " field " + QByteArray::number(int(field)));
        QCOMPARE(mine[5], SerialText(i + 1)); // numbered by place, the duplicate left out
        QVERIFY2(mine[3] == theirs[3] || realModes.at(theirs[2]) == theirs[3], where);
        if (mine[10] != theirs[10]) {
            QVERIFY2(realPoints.contains(theirs[2]) && realPoints.at(theirs[2]) == theirs[10],
                     where + " " + QByteArray::fromStdString(mine[10]));
            pointDifference += std::stoll(theirs[10]) - std::stoll(mine[10]);
        }
    }
    QCOMPARE(pointDifference, 1LL);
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
        newSquares += r[12] == "N" ? 1 : 0;
    QCOMPARE(mine.at("CWWLs"), std::to_string(newSquares) + ";0;1");
    QCOMPARE(realHeader.at("CWWLs"), std::string("52;0;1"));
}

void FormatsTest::shortLogFieldByField() {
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

void FormatsTest::contactsThatCannotBeExported() {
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
void FormatsTest::aContactOnNoBandIsLeftOut_data() {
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

void FormatsTest::aContactOnNoBandIsLeftOut() {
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
void FormatsTest::cabrilloCategoriesFromTheCategoryOfEntry_data() {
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

void FormatsTest::cabrilloCategoriesFromTheCategoryOfEntry() {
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

void FormatsTest::valuesThatWouldSplitAField_data() {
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
void FormatsTest::valuesThatWouldSplitAField() {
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
void FormatsTest::longValuesAreQuotedCut() {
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

void FormatsTest::ediStationDetails() {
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

QTEST_APPLESS_MAIN(FormatsTest)
#include "formats_test.moc"
