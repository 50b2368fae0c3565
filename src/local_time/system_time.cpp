// SPDX-License-Identifier: GPL-3.0-or-later
#include "local_time/system_time.h"

#include "local_time/local_clock.h"
#include "local_time/regional_stamp.h"

#include <QDateTime>
#include <memory>
#include <set>

namespace tessarin {

namespace {

constexpr qint64 kSecondsPerHour = 3600;
// Offsets before and after any clock change near a date lie within a day and a half of it.
constexpr qint64 kSearchSeconds = 36 * kSecondsPerHour;

// The regional part of a reading, shared by every time zone.
TimeReading regionalReading(const QLocale& locale, LocalToUtc toUtc) {
    const auto stamp = std::make_shared<const RegionalStamp>(locale);
    TimeReading reading;
    reading.regionalPattern = stamp->datePattern();
    reading.regionalOrder = DateOrderOfPattern(stamp->datePattern());
    reading.readRegionalDate = [stamp](std::string_view text) { return stamp->readDate(text); };
    reading.readRegionalTime = [stamp](std::string_view text) { return stamp->readTime(text); };
    reading.toUtc = std::move(toUtc);
    return reading;
}

} // namespace

LocalInUtc LocalTimeInUtc(const QTimeZone& zone, const CivilDate& date, const ClockTime& time) {
    // The wall-clock reading taken as if it were UTC; each offset the zone uses near it gives
    // one candidate instant, which counts if the zone really uses that offset then.
    const QDateTime wall(QDate(date.year, date.month, date.day), QTime(time.hour, time.minute),
                         QTimeZone::utc());
    std::set<int> offsets;
    for (const qint64 shift : {-kSearchSeconds, qint64{0}, kSearchSeconds})
        offsets.insert(zone.offsetFromUtc(wall.addSecs(shift)));
    std::set<std::int64_t> instants;
    for (const int offset : offsets) {
        const QDateTime candidate = wall.addSecs(-offset);
        if (zone.offsetFromUtc(candidate) == offset)
            instants.insert(candidate.toSecsSinceEpoch());
    }
    return LocalInUtcOfInstants(instants);
}

TimeReading LocalTimeReading(const QLocale& locale) {
    return regionalReading(locale, LocalClockInUtc);
}

TimeReading SystemTimeReading(const QLocale& locale, const QTimeZone& zone) {
    return regionalReading(locale, [zone](const CivilDate& date, const ClockTime& time) {
        return LocalTimeInUtc(zone, date, time);
    });
}

} // namespace tessarin
