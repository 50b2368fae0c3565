// SPDX-License-Identifier: GPL-3.0-or-later
#include "local_time/local_clock.h"

#include <ctime>

namespace tessarin {

namespace {

constexpr std::int64_t kSecondsPerHour = 3600;
// The offsets in use before and after any change of the clocks near a date lie within a day
// and a half of it.
constexpr std::int64_t kSearchSeconds = 36 * kSecondsPerHour;

// Fields of the local clock at an instant. localtime_r need not read TZ again by itself; the
// caller has called tzset, as mktime does.
std::tm localFields(std::int64_t utcSeconds) {
    const std::time_t instant = static_cast<std::time_t>(utcSeconds);
    std::tm fields{};
    ::localtime_r(&instant, &fields);
    return fields;
}

WallClock wallClockOf(const std::tm& fields) {
    return {{fields.tm_year + 1900, fields.tm_mon + 1, fields.tm_mday},
            {fields.tm_hour, fields.tm_min}};
}

bool shows(std::int64_t utcSeconds, const CivilDate& date, const ClockTime& time) {
    const std::tm fields = localFields(utcSeconds);
    const WallClock wall = wallClockOf(fields);
    return fields.tm_sec == 0 && wall.date == date && wall.time == time;
}

// The reading taken as if it were UTC, in seconds since 1970.
std::int64_t secondsAsUtc(const CivilDate& date, const ClockTime& time) {
    // Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's days_from_civil).
    const int year = date.year - (date.month <= 2 ? 1 : 0);
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const std::int64_t yearOfEra = year - era * 400;
    const std::int64_t dayOfYear =
        (153 * (date.month + (date.month > 2 ? -3 : 9)) + 2) / 5 + date.day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    const std::int64_t days = era * 146097 + dayOfEra - 719468;
    return days * 86400 + time.hour * kSecondsPerHour + time.minute * 60;
}

} // namespace

WallClock LocalWallClockAt(std::int64_t utcSeconds) {
    ::tzset();
    return wallClockOf(localFields(utcSeconds));
}

LocalInUtc LocalClockInUtc(const CivilDate& date, const ClockTime& time) {
    std::set<std::int64_t> instants;
    // The C library's own answer, summer time or not as it decides (tm_isdst -1). For a reading
    // the clocks jumped over it answers a neighbouring instant, which does not show the reading.
    std::tm fields{};
    fields.tm_year = date.year - 1900;
    fields.tm_mon = date.month - 1;
    fields.tm_mday = date.day;
    fields.tm_hour = time.hour;
    fields.tm_min = time.minute;
    fields.tm_isdst = -1;
    const std::time_t chosen = ::mktime(&fields);
    if (chosen != std::time_t(-1) && shows(chosen, date, time))
        instants.insert(chosen);
    // A reading the clocks went back over has a second instant, at another offset from UTC:
    // each offset in use near it gives one candidate, which counts if it shows the reading.
    const std::int64_t wall = secondsAsUtc(date, time);
    for (const std::int64_t shift : {-kSearchSeconds, std::int64_t{0}, kSearchSeconds}) {
        const std::int64_t candidate = wall - localFields(wall + shift).tm_gmtoff;
        if (shows(candidate, date, time))
            instants.insert(candidate);
    }
    return LocalInUtcOfInstants(instants);
}

LocalInUtc LocalInUtcOfInstants(const std::set<std::int64_t>& utcSeconds) {
    LocalInUtc result;
    if (utcSeconds.empty()) {
        result.kind = LocalInUtc::Kind::Skipped;
        return result;
    }
    result.earlier = UtcMinuteOfSeconds(*utcSeconds.begin());
    result.later = UtcMinuteOfSeconds(*utcSeconds.rbegin());
    result.kind = utcSeconds.size() == 1 ? LocalInUtc::Kind::Unique : LocalInUtc::Kind::Repeated;
    return result;
}

} // namespace tessarin
