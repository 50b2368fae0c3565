// SPDX-License-Identifier: GPL-3.0-or-later
// This computer's local clock, read through the C library as every other program on it reads
// TZ (an Olson name such as Europe/Sofia, a POSIX rule such as CET-1CEST or GMT+3, or nothing):
// the page stamps contacts with it and the export turns those stamps back into UTC with it.
#pragma once

#include "formats/civil_time.h"

#include <cstdint>
#include <set>

namespace tessarin {

// A reading of the wall clock, to the minute.
struct WallClock {
    CivilDate date;
    ClockTime time;
};

// The wall clock at an instant given in seconds since 1970-01-01 00:00 UTC.
WallClock LocalWallClockAt(std::int64_t utcSeconds);

// The instant a wall-clock reading names: one, none (the clocks jumped over it) or two (the
// clocks went back over it), never guessed.
LocalInUtc LocalClockInUtc(const CivilDate& date, const ClockTime& time);

// What the instants (seconds since 1970) that show one wall-clock reading make of it: none is
// a reading skipped, two a reading repeated.
LocalInUtc LocalInUtcOfInstants(const std::set<std::int64_t>& utcSeconds);

} // namespace tessarin
