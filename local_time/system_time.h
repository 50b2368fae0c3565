// SPDX-License-Identifier: GPL-3.0-or-later
// The regional short date and the local time zone of this computer, through Qt Core, as the
// program's clock stamps use them.
#pragma once

#include "civil_time.h"

#include <QLocale>
#include <QTimeZone>

namespace tessarin {

// A local date and time in UTC under the time zone: one instant, none (skipped by a clock
// change) or two (repeated when the clocks went back).
LocalInUtc LocalTimeInUtc(const QTimeZone& zone, const CivilDate& date, const ClockTime& time);

// The regional short date under `locale` as `tessarin` stamps it, and the time zone.
TimeReading SystemTimeReading(const QLocale& locale, const QTimeZone& zone);

} // namespace tessarin
