// SPDX-License-Identifier: GPL-3.0-or-later
#include "system_time.h"

#include <QDateTime>
#include <set>

namespace tessarin {

namespace {

constexpr qint64 kSecondsPerHour = 3600;
// Offsets before and after any clock change near a date lie within a day and a half of it.
constexpr qint64 kSearchSeconds = 36 * kSecondsPerHour;

UtcMinute utcMinuteOf(const QDateTime& utc) {
    return {{utc.date().year(), utc.date().month(), utc.date().day()},
            {utc.time().hour(), utc.time().minute()}};
}

std::optional<CivilDate> qtShortDate(const QLocale& locale, const QString& pattern,
                                     std::string_view text) {
    QDate date =
        locale.toDate(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())), pattern);
    if (!date.isValid())
        return std::nullopt;
    // Qt reads two-digit years as 19xx; the program's stamps are of this century.
    if (!pattern.contains(QStringLiteral("yyyy")) && date.year() < 2000)
        date = date.addYears(100);
    return CivilDate{date.year(), date.month(), date.day()};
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
    std::set<QDateTime> instants;
    for (const int offset : offsets) {
        const QDateTime candidate = wall.addSecs(-offset);
        if (zone.offsetFromUtc(candidate) == offset)
            instants.insert(candidate);
    }
    LocalInUtc result;
    if (instants.empty()) {
        result.kind = LocalInUtc::Kind::Skipped;
        return result;
    }
    result.earlier = utcMinuteOf(*instants.begin());
    result.later = utcMinuteOf(*instants.rbegin());
    result.kind = instants.size() == 1 ? LocalInUtc::Kind::Unique : LocalInUtc::Kind::Repeated;
    return result;
}

TimeReading SystemTimeReading(const QLocale& locale, const QTimeZone& zone) {
    const QString pattern = locale.dateFormat(QLocale::ShortFormat);
    const std::string patternText = pattern.toStdString();
    TimeReading reading;
    reading.regionalPattern = patternText;
    reading.regionalOrder = DateOrderOfPattern(patternText);
    reading.readRegionalDate = [locale, pattern, patternText](std::string_view text) {
        if (IsNumericDatePattern(patternText))
            return ReadDateByPattern(text, patternText);
        return qtShortDate(locale, pattern, text);
    };
    reading.toUtc = [zone](const CivilDate& date, const ClockTime& time) {
        return LocalTimeInUtc(zone, date, time);
    };
    return reading;
}

} // namespace tessarin
