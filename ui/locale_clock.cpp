// SPDX-License-Identifier: GPL-3.0-or-later
#include "locale_clock.h"

#include "widget_text.h"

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

ClockReading ClockReadingAt(const QDateTime& instant, const QLocale& locale) {
    ClockReading reading;
    reading.shortDate = CoreText(locale.toString(instant.date(), QLocale::ShortFormat));
    reading.hour = instant.time().hour();
    reading.minute = instant.time().minute();
    reading.timeSeparator = CoreText(TimeSeparatorOf(locale.timeFormat(QLocale::LongFormat)));
    reading.utcSeconds = instant.toSecsSinceEpoch();
    return reading;
}

ClockReading ReadSystemClock() {
    return ClockReadingAt(QDateTime::currentDateTime(), QLocale::system());
}

} // namespace tessarin
