// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/civil_time.h"

#include "core/text_pieces.h"

#include <vector>

namespace tessarin {

namespace {

bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

int numberOf(std::string_view digits) {
    int value = 0;
    for (const char c : digits)
        value = value * 10 + (c - '0');
    return value;
}

bool allDigits(std::string_view text) {
    if (text.empty())
        return false;
    for (const char c : text) {
        if (!IsAsciiDigit(c))
            return false;
    }
    return true;
}

int fullYear(std::string_view digits) {
    const int year = numberOf(digits);
    return digits.size() == 2 ? 2000 + year : year;
}

std::optional<CivilDate> realDate(CivilDate date) {
    if (!IsRealDate(date))
        return std::nullopt;
    return date;
}

std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == separator) {
            parts.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    return parts;
}

// Day, month and year parts of a separated date, each 1-2 digits but the year 2 or 4.
std::optional<CivilDate> fromParts(std::string_view day, std::string_view month,
                                   std::string_view year) {
    if (!allDigits(day) || !allDigits(month) || !allDigits(year) || day.size() > 2 ||
        month.size() > 2 || (year.size() != 2 && year.size() != 4))
        return std::nullopt;
    return realDate({fullYear(year), numberOf(month), numberOf(day)});
}

// A pattern read into its parts: runs of one letter, and literal text.
struct PatternPart {
    char letter = 0; // 0 for literal text
    std::size_t count = 0;
    std::string literal;
};

std::vector<PatternPart> patternParts(std::string_view pattern) {
    std::vector<PatternPart> parts;
    bool quoted = false;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c == '\'') {
            if (i + 1 < pattern.size() && pattern[i + 1] == '\'') {
                parts.push_back({0, 0, "'"});
                ++i;
            } else {
                quoted = !quoted;
            }
        } else if (!quoted && isLetter(c)) {
            if (!parts.empty() && parts.back().letter == c)
                ++parts.back().count;
            else
                parts.push_back({c, 1, {}});
        } else {
            parts.push_back({0, 0, std::string(1, c)});
        }
    }
    return parts;
}

bool knownPart(const PatternPart& part) {
    switch (part.letter) {
    case 0:
        return true;
    case 'd':
    case 'M':
        return part.count <= 2;
    case 'y':
        return part.count == 2 || part.count == 4;
    default:
        return false;
    }
}

} // namespace

bool IsRealDate(const CivilDate& date) {
    if (date.year < 1900 || date.year > 9999 || date.month < 1 || date.month > 12 || date.day < 1)
        return false;
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (date.year % 4 == 0 && date.year % 100 != 0) || date.year % 400 == 0;
    const int days = kDays[date.month - 1] + (date.month == 2 && leap ? 1 : 0);
    return date.day <= days;
}

std::string IsoDateText(const CivilDate& date) {
    return std::to_string(date.year) + "-" + TwoDigits(date.month) + "-" + TwoDigits(date.day);
}

std::string CompactDateText(const CivilDate& date) {
    return std::to_string(date.year) + TwoDigits(date.month) + TwoDigits(date.day);
}

std::string ShortYearDateText(const CivilDate& date) {
    return TwoDigits(date.year % 100) + TwoDigits(date.month) + TwoDigits(date.day);
}

std::string CompactTimeText(const ClockTime& time) {
    return TwoDigits(time.hour) + TwoDigits(time.minute);
}

DateOrder DateOrderOfPattern(std::string_view pattern) {
    for (const PatternPart& part : patternParts(pattern)) {
        if (part.letter == 'd')
            return DateOrder::DayMonthYear;
        if (part.letter == 'M')
            return DateOrder::MonthDayYear;
        if (part.letter == 'y')
            return DateOrder::YearMonthDay;
    }
    return DateOrder::DayMonthYear;
}

bool IsNumericDatePattern(std::string_view pattern) {
    for (const PatternPart& part : patternParts(pattern)) {
        if (!knownPart(part))
            return false;
    }
    return true;
}

std::optional<CivilDate> ReadDateByPattern(std::string_view text, std::string_view pattern) {
    CivilDate date;
    for (const PatternPart& part : patternParts(pattern)) {
        if (!knownPart(part))
            return std::nullopt;
        if (part.letter == 0) {
            if (!text.starts_with(part.literal))
                return std::nullopt;
            text.remove_prefix(part.literal.size());
            continue;
        }
        // A single letter takes one or two digits, a doubled one exactly its count.
        std::size_t digits = 0;
        const std::size_t most = part.count == 1 ? 2 : part.count;
        while (digits < most && digits < text.size() && IsAsciiDigit(text[digits]))
            ++digits;
        if (digits == 0 || (part.count > 1 && digits != part.count))
            return std::nullopt;
        const std::string_view number = text.substr(0, digits);
        text.remove_prefix(digits);
        if (part.letter == 'd')
            date.day = numberOf(number);
        else if (part.letter == 'M')
            date.month = numberOf(number);
        else
            date.year = fullYear(number);
    }
    if (!text.empty())
        return std::nullopt;
    return realDate(date);
}

std::optional<CivilDate> ReadTypedDate(std::string_view typed, DateOrder regionalOrder) {
    const std::string_view text = WithoutOuterSpaces(typed);
    if (allDigits(text) && text.size() == 8)
        return realDate({numberOf(text.substr(0, 4)), numberOf(text.substr(4, 2)),
                         numberOf(text.substr(6, 2))});
    if (allDigits(text) && text.size() == 6)
        return realDate({2000 + numberOf(text.substr(0, 2)), numberOf(text.substr(2, 2)),
                         numberOf(text.substr(4, 2))});
    for (const char separator : {'-', '.', '/'}) {
        const std::vector<std::string_view> parts = split(text, separator);
        if (parts.size() != 3)
            continue;
        if (parts[0].size() == 4)
            return fromParts(parts[2], parts[1], parts[0]);
        if (separator == '-')
            return std::nullopt; // only ISO order with dashes
        if (separator == '/' && regionalOrder == DateOrder::MonthDayYear)
            return fromParts(parts[1], parts[0], parts[2]);
        return fromParts(parts[0], parts[1], parts[2]);
    }
    return std::nullopt;
}

std::optional<ClockTime> ReadClockTime(std::string_view typed) {
    const std::string_view text = WithoutOuterSpaces(typed);
    std::string_view hour;
    std::string_view minute;
    if (allDigits(text) && (text.size() == 3 || text.size() == 4)) {
        hour = text.substr(0, text.size() - 2);
        minute = text.substr(text.size() - 2);
    } else {
        std::size_t digits = 0;
        while (digits < text.size() && IsAsciiDigit(text[digits]))
            ++digits;
        if (digits == 0 || digits > 2 || text.size() != digits + 3 || IsAsciiDigit(text[digits]))
            return std::nullopt;
        hour = text.substr(0, digits);
        minute = text.substr(digits + 1);
        if (!allDigits(minute))
            return std::nullopt;
    }
    const ClockTime time{numberOf(hour), numberOf(minute)};
    if (time.hour > 23 || time.minute > 59)
        return std::nullopt;
    return time;
}

namespace {

std::string clockText(const ClockTime& time) {
    return TwoDigits(time.hour) + ":" + TwoDigits(time.minute);
}

// The text as typed, in single quotes. Built by appending: GCC 12 warns (-Wrestrict, a false
// alarm) on "'" + std::string(text) in an optimized build.
std::string quoted(std::string_view text) {
    std::string result;
    result.reserve(text.size() + 2);
    result += '\'';
    result += text;
    result += '\'';
    return result;
}

StampReading failedStamp(std::string field, std::string problem) {
    StampReading reading;
    reading.field = std::move(field);
    reading.problem = std::move(problem);
    return reading;
}

} // namespace

UtcMinute UtcMinuteOfSeconds(std::int64_t seconds) {
    constexpr std::int64_t kSecondsPerDay = 86400;
    std::int64_t days = seconds / kSecondsPerDay;
    std::int64_t secondOfDay = seconds % kSecondsPerDay;
    if (secondOfDay < 0) {
        secondOfDay += kSecondsPerDay;
        --days;
    }
    // Days since 1970-01-01 into a proleptic Gregorian date (H. Hinnant's civil_from_days).
    const std::int64_t shifted = days + 719468;
    const std::int64_t era = (shifted >= 0 ? shifted : shifted - 146096) / 146097;
    const std::int64_t dayOfEra = shifted - era * 146097;
    const std::int64_t yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t monthIndex = (5 * dayOfYear + 2) / 153;
    const int day = static_cast<int>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
    const int month = static_cast<int>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
    const int year = static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
    return {{year, month, day},
            {static_cast<int>(secondOfDay / 3600), static_cast<int>(secondOfDay % 3600 / 60)}};
}

StampReading ReadStamp(std::string_view dateText, std::string_view timeText,
                       const TimeReading& reading) {
    std::optional<CivilDate> date;
    if (reading.typedAsUtc) {
        date = ReadTypedDate(dateText, reading.regionalOrder);
        if (!date && reading.readRegionalDate)
            date = reading.readRegionalDate(dateText);
    } else if (reading.readRegionalDate) {
        date = reading.readRegionalDate(dateText);
    }
    if (!date) {
        const std::string forms =
            reading.typedAsUtc ? "YYYY-MM-DD, DD.MM.YYYY, YYYYMMDD, YYMMDD or the regional " +
                                     reading.regionalPattern
                               : "the regional short date " + reading.regionalPattern;
        return failedStamp("DATE", quoted(dateText) + " is not a date in " + forms);
    }
    std::optional<ClockTime> time = ReadClockTime(timeText);
    if (!time && reading.readRegionalTime)
        time = reading.readRegionalTime(timeText);
    if (!time)
        return failedStamp("TIME", quoted(timeText) + " is not a time HH:MM or HHMM");
    StampReading stamp;
    if (reading.typedAsUtc) {
        stamp.utc = UtcMinute{*date, *time};
        return stamp;
    }
    const LocalInUtc local = reading.toUtc(*date, *time);
    const std::string when = clockText(*time) + " on " + IsoDateText(*date);
    switch (local.kind) {
    case LocalInUtc::Kind::Unique:
        stamp.utc = local.earlier;
        return stamp;
    case LocalInUtc::Kind::Skipped:
        return failedStamp("TIME", when + " never happened on this computer's clock: the "
                                          "clocks were put forward over it");
    case LocalInUtc::Kind::Repeated:
        return failedStamp("TIME", when +
                                       " happened twice on this computer's clock (the clocks "
                                       "were put back), at " +
                                       clockText(local.earlier.time) + " and at " +
                                       clockText(local.later.time) +
                                       " UTC; which one cannot be told");
    }
    return stamp;
}

} // namespace tessarin
