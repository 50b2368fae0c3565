// SPDX-License-Identifier: GPL-3.0-or-later
// The clock as the operator's regional settings show it.
#pragma once

#include "open_log.h"

#include <QDateTime>
#include <QLocale>
#include <QString>

namespace tessarin {

// The separator that follows the hour in a time format ("HH:mm:ss" gives ":", "h.mm" gives
// "."), quoted literals unquoted; ":" when the format shows none.
QString TimeSeparatorOf(const QString& timeFormat);

// One reading: the short date, the hour and minute of the same instant and the separator.
ClockReading ClockReadingAt(const QDateTime& instant, const QLocale& locale);

// The local clock now, under the system's regional settings in force at this moment.
ClockReading ReadSystemClock();

} // namespace tessarin
