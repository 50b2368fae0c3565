// SPDX-License-Identifier: GPL-3.0-or-later
#include "local_time/regional_stamp.h"

#include "core/text_pieces.h"
#include "local_time/local_clock.h"

#include <ctime>

namespace tessarin {

namespace {

bool isHourLetter(QChar c) {
    return c == u'h' || c == u'H';
}

qsizetype firstHourLetter(const QString& format) {
    bool quoted = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        if (format[i] == u'\'')
            quoted = !quoted;
        else if (!quoted && isHourLetter(format[i]))
            return i;
    }
    return -1;
}

// The literal text from `start` up to the next format letter; '' inside or outside quotes is
// one apostrophe.
QString literalFrom(const QString& format, qsizetype start) {
    QString literal;
    bool quoted = false;
    for (qsizetype i = start; i < format.size(); ++i) {
        const QChar c = format[i];
        if (c == u'\'') {
            if (i + 1 < format.size() && format[i + 1] == u'\'') {
                literal += c;
                ++i;
            } else {
                quoted = !quoted;
            }
        } else if (!quoted && c.isLetter()) {
            break;
        } else {
            literal += c;
        }
    }
    return literal;
}

// The file's bytes are the locale's 8-bit text of the page's strings, as the pages hand them on.
std::string bytesOf(const QString& text) {
    return text.toLocal8Bit().toStdString();
}

QString textOf(std::string_view bytes) {
    return QString::fromLocal8Bit(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

bool isAscii(std::string_view text) {
    for (const char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    }
    return true;
}

// The text with the decimal digits of every script (Arabic-Indic, Devanagari, Bengali, Adlam,
// …) as ASCII digits, the rest as it stands.
std::string withAsciiDigits(std::string_view bytes) {
    if (isAscii(bytes))
        return std::string(bytes);
    QString ascii;
    for (const char32_t c : textOf(bytes).toUcs4()) {
        if (c >= 0x80 && QChar::category(c) == QChar::Number_DecimalDigit)
            ascii += QChar(u'0' + QChar::digitValue(c));
        else
            ascii += QString::fromUcs4(&c, 1);
    }
    return bytesOf(ascii);
}

std::optional<int> twoAsciiDigits(std::string_view text) {
    if (text.size() != 2 || !IsAsciiDigit(text[0]) || !IsAsciiDigit(text[1]))
        return std::nullopt;
    return (text[0] - '0') * 10 + (text[1] - '0');
}

} // namespace

QString TimeSeparatorOf(const QString& timeFormat) {
    qsizetype hour = firstHourLetter(timeFormat);
    if (hour < 0)
        return QStringLiteral(":");
    while (hour < timeFormat.size() && isHourLetter(timeFormat[hour]))
        ++hour;
    const QString separator = literalFrom(timeFormat, hour);
    return separator.isEmpty() ? QStringLiteral(":") : separator;
}

RegionalStamp::RegionalStamp(const QLocale& locale)
    : locale_(locale), pattern_(locale.dateFormat(QLocale::ShortFormat)),
      patternText_(pattern_.toStdString()), numericPattern_(IsNumericDatePattern(patternText_)),
      timeSeparator_(bytesOf(TimeSeparatorOf(locale.timeFormat(QLocale::LongFormat)))) {}

ClockReading RegionalStamp::at(std::int64_t utcSeconds) const {
    // Date, hour and minute of one instant, read once, so a contact logged at midnight cannot
    // get the previous day's date.
    const WallClock wall = LocalWallClockAt(utcSeconds);
    ClockReading reading;
    reading.shortDate = bytesOf(locale_.toString(
        QDate(wall.date.year, wall.date.month, wall.date.day), QLocale::ShortFormat));
    reading.hour = wall.time.hour;
    reading.minute = wall.time.minute;
    reading.timeSeparator = timeSeparator_;
    reading.utcSeconds = utcSeconds;
    return reading;
}

std::optional<CivilDate> RegionalStamp::readDate(std::string_view text) const {
    if (numericPattern_)
        return ReadDateByPattern(withAsciiDigits(text), patternText_);
    QDate date = locale_.toDate(textOf(text), pattern_);
    if (!date.isValid())
        return std::nullopt;
    // Qt reads two-digit years as 19xx; the program's stamps are of this century.
    if (!pattern_.contains(QStringLiteral("yyyy")) && date.year() < 2000)
        date = date.addYears(100);
    return CivilDate{date.year(), date.month(), date.day()};
}

std::optional<ClockTime> RegionalStamp::readTime(std::string_view typed) const {
    const std::string text = withAsciiDigits(typed);
    const std::string_view view(text);
    // Two digits, the separator, two digits: the page's own form, whatever the separator.
    if (view.size() == 4 + timeSeparator_.size() && view.substr(2).starts_with(timeSeparator_)) {
        const std::optional<int> hour = twoAsciiDigits(view.substr(0, 2));
        const std::optional<int> minute = twoAsciiDigits(view.substr(view.size() - 2));
        if (hour && minute && *hour <= 23 && *minute <= 59)
            return ClockTime{*hour, *minute};
    }
    return ReadClockTime(view);
}

ClockReading ReadSystemClock() {
    return RegionalStamp(QLocale::system()).at(static_cast<std::int64_t>(std::time(nullptr)));
}

} // namespace tessarin
