// SPDX-License-Identifier: GPL-3.0-or-later
// The local clock's stamps as the page writes them and as the export reads them back: local
// times into UTC under every kind of TZ value the C library takes (its own answer, found by
// trying every minute, is the reference), and the regional stamp of every locale Qt knows read
// back to the instant it was written at.
#ifndef Q_MOC_RUN
#include "core/open_log.h"
#include "core/text_pieces.h"
#include "formats/civil_time.h"
#include "local_time/regional_stamp.h"
#include "local_time/system_time.h"
#endif

#include <QLocale>
#include <QTest>
#include <cstdlib>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

using namespace tessarin;

Q_DECLARE_METATYPE(tessarin::LocalInUtc::Kind)

namespace {

// The page's stamp of a real-time contact logged at this instant: the date and time texts
// conlog.txt keeps.
std::pair<std::string, std::string> pageStamp(std::int64_t utcSeconds, const QLocale& locale) {
    const ClockReading reading = ClockReadingAt(utcSeconds, locale);
    return {reading.shortDate, ContactTimeText(reading)};
}

// How tessarin-export reads the stamps of a log saved on this computer.
TimeReading commandReading(const QLocale& locale) {
    return LocalTimeReading(locale);
}

std::int64_t secondsOfUtc(const UtcMinute& minute) {
    std::tm fields{};
    fields.tm_year = minute.date.year - 1900;
    fields.tm_mon = minute.date.month - 1;
    fields.tm_mday = minute.date.day;
    fields.tm_hour = minute.time.hour;
    fields.tm_min = minute.time.minute;
    return ::timegm(&fields);
}

// The C library's answer: every instant within a day of the wall-clock reading (taken as UTC)
// that its localtime_r shows as that reading.
std::vector<UtcMinute> cLibraryInstants(const CivilDate& date, const ClockTime& time) {
    const std::int64_t wall = secondsOfUtc({date, time});
    std::vector<UtcMinute> instants;
    for (std::int64_t t = wall - 26 * 3600; t <= wall + 26 * 3600; t += 60) {
        const std::time_t instant = static_cast<std::time_t>(t);
        std::tm local{};
        ::localtime_r(&instant, &local);
        if (local.tm_year + 1900 == date.year && local.tm_mon + 1 == date.month &&
            local.tm_mday == date.day && local.tm_hour == time.hour &&
            local.tm_min == time.minute && local.tm_sec == 0)
            instants.push_back(UtcMinuteOfSeconds(t));
    }
    return instants;
}

class ZoneInForce {
public:
    explicit ZoneInForce(const QByteArray& zone)
        : before_(qgetenv("TZ")), had_(qEnvironmentVariableIsSet("TZ")) {
        qputenv("TZ", zone);
        ::tzset();
    }
    ~ZoneInForce() {
        if (had_)
            qputenv("TZ", before_);
        else
            qunsetenv("TZ");
        ::tzset();
    }
    ZoneInForce(const ZoneInForce&) = delete;
    ZoneInForce& operator=(const ZoneInForce&) = delete;

private:
    QByteArray before_;
    bool had_;
};

UtcMinute minuteOf(const QString& text) {
    const QDateTime utc = QDateTime::fromString(text, Qt::ISODate);
    return {{utc.date().year(), utc.date().month(), utc.date().day()},
            {utc.time().hour(), utc.time().minute()}};
}

QString textOf(const UtcMinute& minute) {
    return QString::fromStdString(IsoDateText(minute.date) + " " + TwoDigits(minute.time.hour) +
                                  ":" + TwoDigits(minute.time.minute));
}

} // namespace

class LocalTimeTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void localTimesIntoUtc_data();
    void localTimesIntoUtc();
    void everyLocaleReadsItsOwnStamp();
};

void LocalTimeTest::localTimesIntoUtc_data() {
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QString>("local"); // YYYY-MM-DDTHH:MM on the wall clock
    QTest::addColumn<LocalInUtc::Kind>("kind");
    QTest::addColumn<QStringList>("utc"); // the instants, earlier first
    using K = LocalInUtc::Kind;
    const auto row = [](const char* name, const char* zone, const char* local, K kind,
                        QStringList utc) {
        QTest::newRow(name) << QByteArray(zone) << QString(local) << kind << utc;
    };
    row("UTC", "UTC", "2016-07-01T12:00", K::Unique, {"2016-07-01T12:00"});
    row("Olson, winter", "Europe/Sofia", "2016-01-15T01:15", K::Unique, {"2016-01-14T23:15"});
    row("Olson, summer", "Europe/Sofia", "2016-07-01T12:00", K::Unique, {"2016-07-01T09:00"});
    row("Olson, hour that never happened", "Europe/Sofia", "2016-03-27T03:30", K::Skipped, {});
    row("Olson, hour that happened twice", "Europe/Sofia", "2016-10-30T03:30", K::Repeated,
        {"2016-10-30T00:30", "2016-10-30T01:30"});
    row("Olson, west, doubled", "America/New_York", "2016-11-06T01:30", K::Repeated,
        {"2016-11-06T05:30", "2016-11-06T06:30"});
    row("Olson, standard offset put back", "Europe/Moscow", "2014-10-26T01:30", K::Repeated,
        {"2014-10-25T21:30", "2014-10-25T22:30"});
    // POSIX values: the offset is west of Greenwich, so GMT+3 and UTC+3 are three hours behind.
    row("POSIX without rules, winter", "CET-1CEST", "2016-01-15T01:15", K::Unique,
        {"2016-01-15T00:15"});
    row("POSIX without rules, summer", "CET-1CEST", "2016-07-01T12:00", K::Unique,
        {"2016-07-01T10:00"});
    row("POSIX GMT+3", "GMT+3", "2016-07-01T12:00", K::Unique, {"2016-07-01T15:00"});
    row("POSIX UTC+3", "UTC+3", "2016-01-15T22:30", K::Unique, {"2016-01-16T01:30"});
    row("POSIX half hour, across midnight", "IST-5:30", "2016-01-15T01:15", K::Unique,
        {"2016-01-14T19:45"});
    row("POSIX with rules, winter", "CET-1CEST,M3.5.0,M10.5.0/3", "2016-01-15T01:15", K::Unique,
        {"2016-01-15T00:15"});
    row("POSIX with rules, summer", "CET-1CEST,M3.5.0,M10.5.0/3", "2016-07-01T12:00", K::Unique,
        {"2016-07-01T10:00"});
    row("POSIX with rules, never happened", "CET-1CEST,M3.5.0,M10.5.0/3", "2016-03-27T02:30",
        K::Skipped, {});
    row("POSIX with rules, happened twice", "CET-1CEST,M3.5.0,M10.5.0/3", "2016-10-30T02:30",
        K::Repeated, {"2016-10-30T00:30", "2016-10-30T01:30"});
    row("POSIX southern, summer in January", "AEST-10AEDT,M10.1.0,M4.1.0/3", "2016-01-15T12:00",
        K::Unique, {"2016-01-15T01:00"});
    row("POSIX southern, doubled in April", "AEST-10AEDT,M10.1.0,M4.1.0/3", "2016-04-03T02:30",
        K::Repeated, {"2016-04-02T15:30", "2016-04-02T16:30"});
    row("POSIX southern, skipped in October", "AEST-10AEDT,M10.1.0,M4.1.0/3", "2016-10-02T02:30",
        K::Skipped, {});
}

void LocalTimeTest::localTimesIntoUtc() {
    QFETCH(QByteArray, zone);
    QFETCH(QString, local);
    QFETCH(LocalInUtc::Kind, kind);
    QFETCH(QStringList, utc);
    const ZoneInForce inForce(zone);
    // The wall-clock reading, its fields as they stand (read as UTC, so no zone moves them).
    const QDateTime wall = QDateTime::fromString(local + ":00Z", Qt::ISODate);
    const CivilDate date{wall.date().year(), wall.date().month(), wall.date().day()};
    const ClockTime time{wall.time().hour(), wall.time().minute()};

    // The table is the C library's answer.
    QStringList reference;
    for (const UtcMinute& instant : cLibraryInstants(date, time))
        reference << textOf(instant);
    QStringList expected;
    for (const QString& instant : utc)
        expected << textOf(minuteOf(instant + ":00Z"));
    QCOMPARE(reference, expected);

    const TimeReading reading = commandReading(QLocale(QLocale::English, QLocale::UnitedKingdom));
    const LocalInUtc read = reading.toUtc(date, time);
    QCOMPARE(read.kind, kind);
    if (kind != LocalInUtc::Kind::Skipped) {
        QCOMPARE(textOf(read.earlier), expected.first());
        QCOMPARE(textOf(read.later), expected.last());
    }
    // What the page stamps at each instant reads back to that instant.
    for (const QString& instant : utc) {
        const UtcMinute minute = minuteOf(instant + ":00Z");
        const auto [dateText, timeText] = pageStamp(secondsOfUtc(minute), QLocale("en_GB"));
        QCOMPARE(QString::fromStdString(timeText), wall.toString("HH:mm"));
        const StampReading stamp = ReadStamp(dateText, timeText, reading);
        if (kind == LocalInUtc::Kind::Unique) {
            QVERIFY2(stamp.utc, stamp.problem.c_str());
            QCOMPARE(textOf(*stamp.utc), textOf(minute));
        } else {
            // A time that never happened, or happened twice, is reported, never guessed.
            QVERIFY(!stamp.utc);
            QCOMPARE(QString::fromStdString(stamp.field), QString("TIME"));
            QVERIFY2(stamp.problem.find("happened twice") != std::string::npos,
                     stamp.problem.c_str());
        }
    }
    if (kind == LocalInUtc::Kind::Skipped) {
        const StampReading stamp = ReadStamp(wall.toString("dd/MM/yyyy").toStdString(),
                                             wall.toString("HH:mm").toStdString(), reading);
        QVERIFY(!stamp.utc);
        QVERIFY2(stamp.problem.find("never happened") != std::string::npos, stamp.problem.c_str());
    }
}

void LocalTimeTest::everyLocaleReadsItsOwnStamp() {
    const ZoneInForce inForce("Europe/Sofia");
    // Days and months of one and two digits, the last and the first minute of a local day
    // (23:59 on 31 December, 00:00 on 9 October), a leap day; years of this century, written
    // with two digits in some locales.
    const std::vector<std::int64_t> instants = {
        secondsOfUtc({{2019, 3, 5}, {12, 7}}), secondsOfUtc({{2016, 12, 31}, {21, 59}}),
        secondsOfUtc({{2009, 10, 8}, {21, 0}}), secondsOfUtc({{2024, 2, 29}, {8, 30}})};
    const QList<QLocale> locales =
        QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory);
    QVERIFY(locales.size() > 500);
    QStringList failures;
    for (const QLocale& locale : locales) {
        const TimeReading reading = commandReading(locale);
        for (const std::int64_t instant : instants) {
            const auto [date, time] = pageStamp(instant, locale);
            const StampReading stamp = ReadStamp(date, time, reading);
            if (!stamp.utc || secondsOfUtc(*stamp.utc) != instant) {
                failures << QStringLiteral("%1: %2 %3 (%4)")
                                .arg(locale.name(), QString::fromStdString(date),
                                     QString::fromStdString(time),
                                     QString::fromStdString(stamp.problem));
                break;
            }
        }
    }
    for (const QString& failure : failures)
        qInfo("%s", qPrintable(failure));
    QVERIFY2(failures.isEmpty(),
             qPrintable(QStringLiteral("%1 of %2 locales do not read their own stamps back")
                            .arg(failures.size())
                            .arg(locales.size())));
}

// The time zone and locale are set by each case; CTest's are put back after it.
QTEST_APPLESS_MAIN(LocalTimeTest)

#include "local_time_test.moc"
