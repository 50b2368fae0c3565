// SPDX-License-Identifier: GPL-3.0-or-later
// Dates and times of a log read into UTC: the forms typed from a UTC paper log, the regional
// short date the program stamps with, and a seam through which the local clock's time zone
// turns a local date and time into UTC (or says that it cannot).
#pragma once

#include <compare>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tessarin {

struct CivilDate {
    int year = 0;
    int month = 0;
    int day = 0;
    auto operator<=>(const CivilDate&) const = default;
};

struct ClockTime {
    int hour = 0;
    int minute = 0;
    auto operator<=>(const ClockTime&) const = default;
};

struct UtcMinute {
    CivilDate date;
    ClockTime time;
    auto operator<=>(const UtcMinute&) const = default;
};

bool IsRealDate(const CivilDate& date);

// The UTC minute an instant falls in, from seconds since 1970-01-01 00:00 UTC.
UtcMinute UtcMinuteOfSeconds(std::int64_t seconds);

// "2016-05-07", "20160507", "160507" and "14:01", "1401".
std::string IsoDateText(const CivilDate& date);
std::string CompactDateText(const CivilDate& date);
std::string ShortYearDateText(const CivilDate& date);
std::string CompactTimeText(const ClockTime& time);

// Which comes first in a date with slashes, as the regional short date orders them.
enum class DateOrder { DayMonthYear, MonthDayYear, YearMonthDay };

// The order of a date pattern in Qt's letters ("dd/MM/yyyy", "M/d/yy", "yyyy-MM-dd").
DateOrder DateOrderOfPattern(std::string_view pattern);

// True when the pattern has only the letters ReadDateByPattern knows.
bool IsNumericDatePattern(std::string_view pattern);

// Reads a date written in a numeric pattern of Qt's letters: d, dd, M, MM, yy, yyyy and literal
// text, quoted or not. Two-digit years are 2000 to 2099. std::nullopt when the text does not
// match or the pattern holds other letters (names of days or months).
std::optional<CivilDate> ReadDateByPattern(std::string_view text, std::string_view pattern);

// A date typed from a UTC paper log: YYYY-MM-DD, DD.MM.YYYY (or DD.MM.YY), YYYYMMDD, YYMMDD,
// and day, month and year separated by "/" in the regional order (DD/MM/YYYY, MM/DD/YY, …).
// Two-digit years are 2000 to 2099.
std::optional<CivilDate> ReadTypedDate(std::string_view text, DateOrder regionalOrder);

// "14:07", "9:05", "1407", "905", or with another one-character separator ("14.07").
std::optional<ClockTime> ReadClockTime(std::string_view text);

// What a local date and time are in UTC under the local time zone.
struct LocalInUtc {
    enum class Kind {
        Unique,   // `earlier` is the instant
        Skipped,  // the clocks jumped over it: it never happened
        Repeated, // the clocks went back: it happened twice, `earlier` and `later`
    };
    Kind kind = Kind::Unique;
    UtcMinute earlier;
    UtcMinute later;
};

using LocalToUtc = std::function<LocalInUtc(const CivilDate&, const ClockTime&)>;

// How a log's date and time texts are read.
struct TimeReading {
    // True: the texts are UTC as they stand (typed from a UTC paper log). False: they are the
    // program's own stamps, the regional short date and the 24-hour local time.
    bool typedAsUtc = false;
    DateOrder regionalOrder = DateOrder::DayMonthYear;
    // The regional short date pattern, for messages ("dd/MM/yyyy").
    std::string regionalPattern;
    // Reads the regional short date of the current settings.
    std::function<std::optional<CivilDate>(std::string_view)> readRegionalDate;
    // Reads the program's own time stamp under the current settings ("14 h 07"), where
    // ReadClockTime does not.
    std::function<std::optional<ClockTime>(std::string_view)> readRegionalTime;
    // The local time zone (local reading only).
    LocalToUtc toUtc;
};

// One contact's instant in UTC, or the field that stops it and why.
struct StampReading {
    std::optional<UtcMinute> utc;
    std::string field; // "DATE" or "TIME" when it failed
    std::string problem;
};

StampReading ReadStamp(std::string_view date, std::string_view time, const TimeReading& reading);

} // namespace tessarin
