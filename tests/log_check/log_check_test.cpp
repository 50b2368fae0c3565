// SPDX-License-Identifier: GPL-3.0-or-later
// The log's check without the command: small logs with one fault each and the line printed for
// it, a clean log, a contact breaking several rules, and the contest period across midnight and
// across a change of the clocks in a real time zone (Europe/Sofia).
#ifndef Q_MOC_RUN
#include "formats/civil_time.h"
#include "known_stations/known_stations_reader.h"
#include "local_time/system_time.h"
#include "log_check/log_check.h"
#endif

#include <QStringList>
#include <QTest>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

using namespace tessarin;

namespace {

QString q(const std::string& text) {
    return QString::fromStdString(text);
}

EntrantHeader cleanHeader() {
    return {{"MAY VHF Contest", "LZ1JH/P", "SINGLE", "Ivan", "Sofia", "lz1jh@example.org",
             "07.05.2016", "KN12PQ"}};
}

Contact contact(std::size_t number, std::string date, std::string time, std::string station,
                std::string square = "KN13OL") {
    return {std::move(date),
            std::move(time),
            "144.300",
            std::move(station),
            "59",
            SerialText(number),
            "59 " + SerialText(number),
            std::move(square),
            ""};
}

// Three contacts at 14:10, 14:20 and 14:30 UTC on 7 May 2016, nothing to find.
std::vector<Contact> cleanContacts() {
    return {contact(1, "2016-05-07", "14:10", "LZ6Z"), contact(2, "2016-05-07", "14:20", "LZ2HQ"),
            contact(3, "2016-05-07", "14:30", "9A4V", "JN95KI")};
}

TimeReading typedUtc() {
    TimeReading reading;
    reading.typedAsUtc = true;
    reading.regionalOrder = DateOrder::DayMonthYear;
    reading.regionalPattern = "dd/MM/yyyy";
    return reading;
}

// The 24 hours from 14:00 UTC on 7 May 2016.
ContestPeriod mayContest() {
    return {UtcMinute{{2016, 5, 7}, {14, 0}}, UtcMinute{{2016, 5, 8}, {14, 0}}};
}

QStringList linesOf(const LogCheck& check) {
    QStringList lines;
    for (const LogProblem& problem : check.problems)
        lines << q(ProblemLine(problem));
    return lines;
}

using Change = std::function<void(EntrantHeader&, std::vector<Contact>&)>;

Change contactField(std::size_t index, std::string Contact::*field, std::string value) {
    return [=](EntrantHeader&, std::vector<Contact>& contacts) { contacts[index].*field = value; };
}

Change headerValue(std::size_t index, std::string value) {
    return [=](EntrantHeader& header, std::vector<Contact>&) { header.values[index] = value; };
}

} // namespace

Q_DECLARE_METATYPE(Change)

class LogCheckTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanLogHasNothingToSay();
    void oneFaultOneLine_data();
    void oneFaultOneLine();
    void everyProblemAtOnceInOrder();
    void serialsPerBandAndDuplicates();
    void clockStampsMayGoBackwards();
    void periodAcrossMidnight();
    void periodAcrossClockChange();
    void sameMinuteInTheRealLogIsNotBackwards();
    void offeredPeriodNeverRunsBackwards_data();
    void offeredPeriodNeverRunsBackwards();
    void longAndControlTextIsShownSafely();
    void callsAreJudgedAsTheKnownStationsReaderJudgesThem_data();
    void callsAreJudgedAsTheKnownStationsReaderJudgesThem();
};

void LogCheckTest::cleanLogHasNothingToSay() {
    const LogCheck check = CheckLog(cleanHeader(), cleanContacts(), mayContest(), typedUtc());
    QCOMPARE(linesOf(check), QStringList{});
    QCOMPARE(q(CheckSummary(check)), QString("3 contacts checked: no problems found"));
    // Letter case and spaces around a value are the files' business, not faults.
    EntrantHeader header = cleanHeader();
    header.values[EntrantHeader::kGridSquareSent] = "kn12pq ";
    std::vector<Contact> contacts = cleanContacts();
    contacts[1].square = " kn13ol";
    contacts[2].station = "9a4v/p";
    QCOMPARE(linesOf(CheckLog(header, contacts, mayContest(), typedUtc())), QStringList{});
}

void LogCheckTest::oneFaultOneLine_data() {
    QTest::addColumn<Change>("change");
    QTest::addColumn<QStringList>("lines");
    const auto row = [](const char* name, Change change, QStringList lines) {
        QTest::newRow(name) << change << lines;
    };
    row("before the period", contactField(0, &Contact::time, "13:59"),
        {"001 LZ6Z: logged 2016-05-07 13:59 UTC, before the contest period begins "
         "(2016-05-07 14:00 UTC)"});
    row("at its end", contactField(2, &Contact::date, "2016-05-08"),
        {"003 9A4V: logged 2016-05-08 14:30 UTC, once the contest period has ended "
         "(2016-05-08 14:00 UTC)"});
    row("time goes backwards", contactField(1, &Contact::time, "14:05"),
        {"002 LZ2HQ: logged 2016-05-07 14:05 UTC, before 001 above it (2016-05-07 14:10 UTC): "
         "the time goes backwards"});
    row("date not read", contactField(1, &Contact::date, "2016-13-07"),
        {"002 LZ2HQ: DATE '2016-13-07' is not a date in YYYY-MM-DD, DD.MM.YYYY, YYYYMMDD, YYMMDD "
         "or the regional dd/MM/yyyy"});
    row("time not read", contactField(1, &Contact::time, "25:00"),
        {"002 LZ2HQ: TIME '25:00' is not a time HH:MM or HHMM"});
    row("square empty", contactField(1, &Contact::square, ""), {"002 LZ2HQ: SQUARE is empty"});
    row("square not a locator", contactField(1, &Contact::square, "KN1"),
        {"002 LZ2HQ: SQUARE 'KN1' is not a locator"});
    row("square of four", contactField(1, &Contact::square, "KN12"),
        {"002 LZ2HQ: SQUARE 'KN12' is a square of four characters, not a locator of six "
         "(KN12AA to KN12XX)"});
    row("no serial received", contactField(1, &Contact::received, "59"),
        {"002 LZ2HQ: RCVD '59' gives no serial number: no number after the report"});
    row("nothing received", contactField(1, &Contact::received, " "),
        {"002 LZ2HQ: RCVD is empty: the report and serial number received are missing"});
    row("call too short", contactField(1, &Contact::station, "LZ"),
        {"002 LZ: STATION 'LZ' cannot be a call sign: fewer than 3 characters, no digit"});
    row("call without letter", contactField(1, &Contact::station, "1234"),
        {"002 1234: STATION '1234' cannot be a call sign: no letter"});
    row("call with a dash", contactField(1, &Contact::station, "LZ2-HQ"),
        {"002 LZ2-HQ: STATION 'LZ2-HQ' cannot be a call sign: characters other than letters, "
         "digits and '/'"});
    row("no station", contactField(1, &Contact::station, ""), {"002: STATION is empty"});
    // The files get SO5A, a call sign: only the change is a problem.
    row("accented call", contactField(1, &Contact::station, "SÖ5A"),
        {"002 SÖ5A: STATION 'SÖ5A' is written 'SO5A' in the files' 7-bit ASCII"});
    row("notes beyond ASCII", contactField(1, &Contact::notes, "Grüße"),
        {"002 LZ2HQ: NOTES 'Grüße' is written 'Grusse' in the files' 7-bit ASCII"});
    row("no band", contactField(1, &Contact::frequency, "100"),
        {"002 LZ2HQ: FREQ '100' is on no amateur band, read as MHz, kHz or Hz"});
    row("no frequency", contactField(1, &Contact::frequency, ""), {"002 LZ2HQ: FREQ is empty"});
    row("worked again on the band", contactField(2, &Contact::station, " lz6z"),
        {"003 lz6z: duplicate of 001 on 144 MHz"});
    row("worked again on another band",
        [](EntrantHeader&, std::vector<Contact>& contacts) {
            contacts[2].station = "LZ6Z";
            contacts[2].frequency = "432.2";
        },
        {});
    row("title empty", headerValue(0, " "), {"header: contest title: empty"});
    row("own call empty", headerValue(1, ""), {"header: call sign sent: empty"});
    row("own call not a call", headerValue(1, "LZ1 JH"),
        {"header: call sign sent: 'LZ1 JH' cannot be a call sign: characters other than "
         "letters, digits and '/'"});
    row("category empty", headerValue(2, ""), {"header: category of entry: empty"});
    row("date empty", headerValue(6, ""), {"header: date: empty"});
    row("own square empty", headerValue(7, ""), {"header: grid square sent: empty"});
    row("own square of four", headerValue(7, "KN12"),
        {"header: grid square sent: 'KN12' is a square of four characters, not a locator of "
         "six (KN12AA to KN12XX)"});
    row("own square not a locator", headerValue(7, "Sofia"),
        {"header: grid square sent: 'Sofia' is not a locator"});
    row("name beyond ASCII", headerValue(3, "Иван"),
        {"header: name or group: 'Иван' is written '\?\?\?\?' in the files' 7-bit ASCII"});
    // The header's date goes into no file; the address and e-mail may stay empty.
    row("date beyond ASCII", headerValue(6, "7 Mär 2016"), {});
    row("address and e-mail empty",
        [](EntrantHeader& header, std::vector<Contact>&) {
            header.values[4].clear();
            header.values[5].clear();
        },
        {});
}

void LogCheckTest::oneFaultOneLine() {
    QFETCH(Change, change);
    QFETCH(QStringList, lines);
    EntrantHeader header = cleanHeader();
    std::vector<Contact> contacts = cleanContacts();
    change(header, contacts);
    const LogCheck check = CheckLog(header, contacts, mayContest(), typedUtc());
    QCOMPARE(linesOf(check), lines);
    QCOMPARE(q(CheckSummary(check)), lines.empty()
                                         ? QString("3 contacts checked: no problems found")
                                         : QString("3 contacts checked: 1 problem found"));
    // The log is only read.
    std::vector<Contact> unchanged = cleanContacts();
    EntrantHeader unchangedHeader = cleanHeader();
    change(unchangedHeader, unchanged);
    QCOMPARE(header, unchangedHeader);
    QVERIFY(contacts == unchanged);
}

void LogCheckTest::everyProblemAtOnceInOrder() {
    EntrantHeader header = cleanHeader();
    header.values[EntrantHeader::kGridSquareSent] = "KN12";
    header.values[EntrantHeader::kContestTitle] = "";
    std::vector<Contact> contacts = cleanContacts();
    // One contact breaking four rules: one line each, in the order of the row.
    contacts[0] = {"2016-05-07", "13:00", "14.300", "Л3", "59", "001", "59", "", "Ура"};
    contacts[2].square = "JN9";
    const LogCheck check = CheckLog(header, contacts, mayContest(), typedUtc());
    QCOMPARE(linesOf(check),
             (QStringList{
                 "header: contest title: empty",
                 "header: grid square sent: 'KN12' is a square of four characters, not a "
                 "locator of six (KN12AA to KN12XX)",
                 "001 Л3: logged 2016-05-07 13:00 UTC, before the contest period begins "
                 "(2016-05-07 14:00 UTC)",
                 "001 Л3: STATION 'Л3' cannot be a call sign: fewer than 3 characters, no letter, "
                 "characters other than letters, digits and '/'",
                 "001 Л3: STATION 'Л3' is written '?3' in the files' 7-bit ASCII",
                 "001 Л3: RCVD '59' gives no serial number: no number after the report",
                 "001 Л3: SQUARE is empty",
                 "001 Л3: NOTES 'Ура' is written '\?\?\?' in the files' 7-bit ASCII",
                 "003 9A4V: SQUARE 'JN9' is not a locator",
             }));
    // 14.300 MHz is a band (20 m): the contest's band is the export's to judge.
    QCOMPARE(q(CheckSummary(check)), QString("3 contacts checked: 9 problems found"));
    QCOMPARE(check.problems[0].rule, CheckRule::EmptyHeaderValue);
    QCOMPARE(check.problems[0].place.headerValue, std::optional<std::size_t>(0));
    QCOMPARE(check.problems[3].rule, CheckRule::CallSign);
    QCOMPARE(check.problems[3].place.contact, std::optional<std::size_t>(0));
    QCOMPARE(q(check.problems[3].place.field), QString("STATION"));
    QCOMPARE(check.problems[8].place.contact, std::optional<std::size_t>(2));
    // Without a period only the times themselves are checked.
    const LogCheck open = CheckLog(header, contacts, {}, typedUtc());
    QCOMPARE(open.problems.size(), std::size_t{8});
}

// A log on two bands numbered band by band is a normal log; each station worked again on a
// band is listed with the contact it repeats, and a contact on no band is a duplicate of none.
void LogCheckTest::serialsPerBandAndDuplicates() {
    const auto on = [](std::string frequency, std::size_t number, std::string time,
                       std::string station) {
        Contact made = contact(number, "2016-05-07", std::move(time), std::move(station));
        made.frequency = std::move(frequency);
        return made;
    };
    const std::vector<Contact> contacts{
        on("144.300", 1, "14:10", "HG1Z"), on("144.300", 2, "14:11", "LZ6Z"),
        on("432.200", 1, "14:20", "HG1Z"), on("432.200", 2, "14:21", "LZ6Z"),
        on("1296.2", 1, "14:30", "HG1Z"),  on("144.300", 3, "14:40", "hg1z"),
        on("100", 4, "14:41", "HG1Z"),     on("432.200", 3, "14:50", "LZ6Z"),
    };
    const LogCheck check = CheckLog(cleanHeader(), contacts, mayContest(), typedUtc());
    QCOMPARE(linesOf(check),
             (QStringList{"003 hg1z: duplicate of 001 on 144 MHz",
                          "004 HG1Z: FREQ '100' is on no amateur band, read as MHz, kHz or Hz",
                          "003 LZ6Z: duplicate of 002 on 432 MHz"}));
    QCOMPARE(check.problems[0].rule, CheckRule::Duplicate);
    QCOMPARE(check.problems[0].place.contact, std::optional<std::size_t>(5));
    QCOMPARE(check.problems[0].place.field, std::string("STATION"));
}

void LogCheckTest::clockStampsMayGoBackwards() {
    // The open log: real-time contacts carry the instant they were stamped at. A clock set back
    // by the operator is no typing error; a typed time before a stamped one is.
    std::vector<Contact> contacts = cleanContacts();
    contacts[0].utcSeconds = 1462630800; // 2016-05-07 14:20 UTC, whatever the text says
    contacts[1].utcSeconds = 1462630200; // 14:10
    contacts[2].time = "14:05";
    const LogCheck check = CheckLog(cleanHeader(), contacts, mayContest(), typedUtc());
    QCOMPARE(linesOf(check), (QStringList{"003 9A4V: logged 2016-05-07 14:05 UTC, before 002 above "
                                          "it (2016-05-07 14:10 UTC): the time goes backwards"}));
}

// LZ1JH's real 144 MHz log of May 2016, typed from its UTC times: LZ5IL and YO7BKX were both
// worked at 06:50, and two contacts in one minute are no time going backwards.
void LogCheckTest::sameMinuteInTheRealLogIsNotBackwards() {
    std::ifstream file(TESSARIN_CONTEST_LOGS "/LZ1JH_144.edi", std::ios::binary);
    QVERIFY2(file, "tests/fixtures/contest-logs/LZ1JH_144.edi cannot be read");
    std::vector<Contact> contacts;
    std::string line;
    bool records = false;
    bool sameMinuteSeen = false;
    while (std::getline(file, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.starts_with("[QSORecords")) {
            records = true;
            continue;
        }
        std::vector<std::string> fields;
        std::stringstream split(line);
        for (std::string field; std::getline(split, field, ';');)
            fields.push_back(field);
        if (!records || fields.size() < 10)
            continue;
        Contact c = contact(contacts.size() + 1, "20" + fields[0], fields[1], fields[2], fields[9]);
        c.received = fields[6] + " " + fields[7];
        if (!contacts.empty() && contacts.back().date == c.date && contacts.back().time == c.time)
            sameMinuteSeen = true;
        contacts.push_back(std::move(c));
    }
    QVERIFY(contacts.size() > 60);
    QVERIFY(sameMinuteSeen);
    const LogCheck check = CheckLog(cleanHeader(), contacts, {}, typedUtc());
    for (const LogProblem& problem : check.problems)
        QVERIFY2(problem.rule != CheckRule::TimeGoesBackwards, ProblemLine(problem).c_str());
}

// The period offered from the log's own contacts, each "YYYY-MM-DD HH:MM" typed as UTC (the
// first given one the header's date, read in the regional order): from the hour of the
// earliest to the end of the hour of the latest, so it never ends before it begins.
void LogCheckTest::offeredPeriodNeverRunsBackwards_data() {
    QTest::addColumn<QString>("headerDate");
    QTest::addColumn<QStringList>("stamps");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::newRow("in order") << "07.05.2016" << QStringList{"2016-05-07 14:10", "2016-05-07 15:30"}
                              << "2016-05-07 14:00"
                              << "2016-05-07 16:00";
    QTest::newRow("the last typed 1252 for 1522")
        << "07.05.2016" << QStringList{"2016-05-07 14:05", "2016-05-07 15:10", "2016-05-07 12:52"}
        << "2016-05-07 12:00"
        << "2016-05-07 16:00";
    QTest::newRow("across midnight")
        << "07.05.2016" << QStringList{"2016-05-07 23:10", "2016-05-08 00:20"} << "2016-05-07 23:00"
        << "2016-05-08 01:00";
    QTest::newRow("ending at midnight")
        << "07.05.2016" << QStringList{"2016-05-07 23:59"} << "2016-05-07 23:00"
        << "2016-05-08 00:00";
    QTest::newRow("the header's date, a day early")
        << "06.05.2016" << QStringList{"2016-05-07 14:10"} << "2016-05-06 14:00"
        << "2016-05-07 15:00";
    QTest::newRow("the header's date after the log")
        << "09.05.2016" << QStringList{"2016-05-07 14:10"} << "2016-05-07 14:00"
        << "2016-05-07 15:00";
    QTest::newRow("the last unreadable")
        << "" << QStringList{"2016-05-07 14:10", "2016-05-07 xx"} << "2016-05-07 14:00"
        << "2016-05-07 15:00";
    QTest::newRow("no contact") << "07.05.2016" << QStringList{} << ""
                                << "";
}

void LogCheckTest::offeredPeriodNeverRunsBackwards() {
    QFETCH(QString, headerDate);
    QFETCH(QStringList, stamps);
    QFETCH(QString, from);
    QFETCH(QString, to);
    EntrantHeader header = cleanHeader();
    header.values[EntrantHeader::kDate] = headerDate.toStdString();
    std::vector<Contact> contacts;
    for (const QString& stamp : stamps)
        contacts.push_back(contact(contacts.size() + 1, stamp.section(' ', 0, 0).toStdString(),
                                   stamp.section(' ', 1).toStdString(), "LZ6Z"));
    const ContestPeriod period = OfferedPeriod(header, contacts, typedUtc());
    QCOMPARE(period.begins ? q(PeriodEndText(*period.begins)) : QString(), from);
    QCOMPARE(period.ends ? q(PeriodEndText(*period.ends)) : QString(), to);
}

void LogCheckTest::periodAcrossMidnight() {
    const ContestPeriod night{UtcMinute{{2016, 5, 7}, {22, 0}}, UtcMinute{{2016, 5, 8}, {2, 0}}};
    const std::vector<Contact> contacts{
        contact(1, "2016-05-07", "21:59", "LZ6Z"), contact(2, "2016-05-07", "22:00", "LZ2HQ"),
        contact(3, "2016-05-07", "23:59", "9A4V"), contact(4, "08.05.2016", "0000", "LZ3A"),
        contact(5, "160508", "01:59", "HA8IH"),    contact(6, "20160508", "02:00", "LZ2FO")};
    QCOMPARE(linesOf(CheckLog(cleanHeader(), contacts, night, typedUtc())),
             (QStringList{"001 LZ6Z: logged 2016-05-07 21:59 UTC, before the contest period "
                          "begins (2016-05-07 22:00 UTC)",
                          "006 LZ2FO: logged 2016-05-08 02:00 UTC, once the contest period has "
                          "ended (2016-05-08 02:00 UTC)"}));
}

void LogCheckTest::periodAcrossClockChange() {
    // Clock stamps of Sofia (UTC+2, from 04:00 on 27 March 2016 UTC+3) under German regional
    // settings, checked against 00:00 to 01:30 UTC: the hour the clocks skipped moves 04:00
    // local into the period, and the hour repeated in October cannot be placed at all.
    const TimeReading local =
        SystemTimeReading(QLocale(QLocale::German, QLocale::Germany), QTimeZone("Europe/Sofia"));
    const ContestPeriod period{UtcMinute{{2016, 3, 27}, {0, 0}}, UtcMinute{{2016, 3, 27}, {1, 30}}};
    const std::vector<Contact> contacts{
        contact(1, "27.03.16", "01:59", "LZ6Z"),  contact(2, "27.03.16", "02:59", "LZ2HQ"),
        contact(3, "27.03.16", "04:00", "9A4V"),  contact(4, "27.03.16", "04:29", "LZ3A"),
        contact(5, "27.03.16", "04:30", "HA8IH"), contact(6, "30.10.16", "03:30", "LZ2FO"),
        contact(7, "27.03.16", "03:30", "LZ1AB")};
    QCOMPARE(linesOf(CheckLog(cleanHeader(), contacts, period, local)),
             (QStringList{"001 LZ6Z: logged 2016-03-26 23:59 UTC, before the contest period "
                          "begins (2016-03-27 00:00 UTC)",
                          "005 HA8IH: logged 2016-03-27 01:30 UTC, once the contest period has "
                          "ended (2016-03-27 01:30 UTC)",
                          "006 LZ2FO: TIME 03:30 on 2016-10-30 happened twice on this computer's "
                          "clock (the clocks were put back), at 00:30 and at 01:30 UTC; which "
                          "one cannot be told",
                          "007 LZ1AB: TIME 03:30 on 2016-03-27 never happened on this computer's "
                          "clock: the clocks were put forward over it"}));
}

void LogCheckTest::longAndControlTextIsShownSafely() {
    std::vector<Contact> contacts = cleanContacts();
    contacts[1].square = std::string(100000, 'X');
    contacts[0].station = "LZ6Z " + std::string(100000, 'Z');
    contacts[2].notes = "tnx\x1b[2J";
    const QStringList lines = linesOf(CheckLog(cleanHeader(), contacts, mayContest(), typedUtc()));
    const QString longCall = "LZ6Z " + QString(35, 'Z') + "...";
    QCOMPARE(lines, (QStringList{"001 " + longCall + ": STATION '" + longCall +
                                     "' (100005 characters) cannot be a call sign: more than 15 "
                                     "characters, characters other than letters, digits and '/'",
                                 "002 LZ2HQ: SQUARE '" + QString(40, 'X') +
                                     "...' (100000 characters) is not a locator",
                                 "003 9A4V: NOTES 'tnx?[2J' is written 'tnx [2J' in the files' "
                                 "7-bit ASCII"}));
}

void LogCheckTest::callsAreJudgedAsTheKnownStationsReaderJudgesThem_data() {
    QTest::addColumn<QString>("call");
    QTest::addColumn<QString>("faults");
    QTest::newRow("portable") << "LZ2HQ/P"
                              << "";
    QTest::newRow("prefix and suffix") << "SV9/LZ2HQ/P"
                                       << "";
    QTest::newRow("fifteen characters") << "SV9/LZ2HQ/P/123"
                                        << "";
    QTest::newRow("a '/' at the end") << "LZ2HQ/"
                                      << "a '/' at its start or end";
    QTest::newRow("a '/' at the start") << "/LZ2HQ"
                                        << "a '/' at its start or end";
    QTest::newRow("sixteen characters") << "SV9/LZ2HQ/P/1234"
                                        << "more than 15 characters";
    QTest::newRow("two characters") << "L2"
                                    << "fewer than 3 characters";
}

// One rule of what a call sign is: the check finds fault with exactly the calls the reader of
// known stations passes over, and says why.
void LogCheckTest::callsAreJudgedAsTheKnownStationsReaderJudgesThem() {
    QFETCH(QString, call);
    QFETCH(QString, faults);
    std::vector<Contact> contacts = cleanContacts();
    contacts[1].station = call.toStdString();
    const QStringList lines = linesOf(CheckLog(cleanHeader(), contacts, mayContest(), typedUtc()));
    const KnownStationsReading read = ReadKnownStationsText(call.toStdString() + " KN12PQ\n");
    if (faults.isEmpty()) {
        QCOMPARE(lines, QStringList());
        QCOMPARE(read.entries.size(), std::size_t{1});
    } else {
        QCOMPARE(lines, QStringList("002 " + call + ": STATION '" + call +
                                    "' cannot be a call sign: " + faults));
        QCOMPARE(read.entries.size(), std::size_t{0});
        QCOMPARE(read.skippedLines, std::size_t{1});
    }
}

QTEST_APPLESS_MAIN(LogCheckTest)
#include "log_check_test.moc"
