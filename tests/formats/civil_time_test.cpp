// SPDX-License-Identifier: GPL-3.0-or-later
// Typed dates and times, clock stamps through a time zone, and instants in UTC minutes.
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

class CivilTimeTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void typedDates_data();
    void typedDates();
    void clockTimes();
    void stampsThroughTheTimeZone();
    void instantsInUtcMinutes_data();
    void instantsInUtcMinutes();
};

void CivilTimeTest::typedDates_data() {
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

void CivilTimeTest::typedDates() {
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

void CivilTimeTest::clockTimes() {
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

void CivilTimeTest::stampsThroughTheTimeZone() {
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

void CivilTimeTest::instantsInUtcMinutes_data() {
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<QString>("minute");
    QTest::newRow("epoch") << qint64{0} << "1970-01-01 0000";
    QTest::newRow("a second before") << qint64{-1} << "1969-12-31 2359";
    QTest::newRow("leap day") << qint64{951827400} << "2000-02-29 1230";
    QTest::newRow("new year 2100") << qint64{4102444799} << "2099-12-31 2359";
    QTest::newRow("contest night") << qint64{1462660260} << "2016-05-07 2231";
}

void CivilTimeTest::instantsInUtcMinutes() {
    QFETCH(qint64, seconds);
    QFETCH(QString, minute);
    const UtcMinute utc = UtcMinuteOfSeconds(seconds);
    QCOMPARE(q(IsoDateText(utc.date) + " " + CompactTimeText(utc.time)), minute);
}

QTEST_APPLESS_MAIN(CivilTimeTest)
#include "civil_time_test.moc"
