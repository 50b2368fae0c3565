// SPDX-License-Identifier: GPL-3.0-or-later
// The program's clock stamps and this computer's local time: the page writes a real-time
// contact's stamp and the export reads it back into UTC through the same regional settings
// (Qt Core) and the same local clock (the C library, as TZ tells it).
#pragma once

#include "formats/civil_time.h"

#include <QLocale>
#include <QTimeZone>

namespace tessarin {

// How the program's own stamps on this computer are read: the regional short date and time
// under `locale`, the local time through the C library, as the page stamped them.
TimeReading LocalTimeReading(const QLocale& locale);

// A local date and time in UTC under a named time zone: one instant, none (skipped by a clock
// change) or two (repeated when the clocks went back).
LocalInUtc LocalTimeInUtc(const QTimeZone& zone, const CivilDate& date, const ClockTime& time);

// The stamps under `locale` read as LocalTimeReading reads them, but in a named time zone
// rather than this computer's.
TimeReading SystemTimeReading(const QLocale& locale, const QTimeZone& zone);

} // namespace tessarin
