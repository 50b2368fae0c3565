// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/open_log.h"
#include "formats/civil_time.h"

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tessarin {

// The separator that follows the hour in a time format ("HH:mm:ss" gives ":", "h.mm" gives
// "."), quoted literals unquoted; ":" when the format shows none.
QString TimeSeparatorOf(const QString& timeFormat);

// The stamp of a real-time contact under one locale's regional settings, written and read in
// one place so that whatever the page writes, the export reads back: the regional short date
// (in the locale's own digits: "5.3.2019", "٥‏/٣‏/٢٠١٩") and the 24-hour time with the
// separator of the locale's time format ("14:07", "14.07", "14 h 07").
class RegionalStamp {
public:
    explicit RegionalStamp(const QLocale& locale);

    // The local clock at an instant (seconds since 1970-01-01 00:00 UTC), as the page stamps it.
    ClockReading at(std::int64_t utcSeconds) const;

    // What `at` wrote, read back; a date or time typed in ASCII digits reads too.
    std::optional<CivilDate> readDate(std::string_view text) const;
    std::optional<ClockTime> readTime(std::string_view text) const;

    // The short date's pattern in Qt's letters ("dd.MM.yy").
    const std::string& datePattern() const { return patternText_; }

private:
    QLocale locale_;
    QString pattern_;
    std::string patternText_;
    bool numericPattern_ = true;
    std::string timeSeparator_;
};

// One reading of the local clock under `locale`.
inline ClockReading ClockReadingAt(std::int64_t utcSeconds, const QLocale& locale) {
    return RegionalStamp(locale).at(utcSeconds);
}
inline ClockReading ClockReadingAt(const QDateTime& instant, const QLocale& locale) {
    return ClockReadingAt(instant.toSecsSinceEpoch(), locale);
}

// The local clock now, under the system's regional settings in force at this moment.
ClockReading ReadSystemClock();

} // namespace tessarin
