// SPDX-License-Identifier: GPL-3.0-or-later
// An open log with a scripted clock: the fixture of the core, log-file and model tests and of
// the core benchmark. The clock reads 05/03/2019 09:07 unless given other readings.
#pragma once

#include "core/open_log.h"

#include <deque>
#include <string>

namespace tessarin::testing {

// Hands out its readings in order; the last one repeats. Counts how often it was read.
class ScriptedClock {
public:
    std::deque<ClockReading> readings{{"05/03/2019", 9, 7, ":"}};
    int reads = 0;

    ClockReading read() {
        ++reads;
        const ClockReading now = readings.front();
        if (readings.size() > 1)
            readings.pop_front();
        return now;
    }
    Clock asClock() {
        return [this] { return read(); };
    }
};

// A row with the station and exchange typed and the rest as the page starts it.
inline TypedRow Row(std::string station, std::string received = "001",
                    std::string square = "KN22") {
    TypedRow row;
    row.station = std::move(station);
    row.report = "59";
    row.received = std::move(received);
    row.square = std::move(square);
    return row;
}

struct LogFixture {
    OpenLog log;
    ScriptedClock clock;

    LogFixture() { log.start(); }

    EntryOutcome enter(const TypedRow& row) { return log.enter(row, clock.asClock()); }
    EntryOutcome enter(const std::string& station) { return enter(Row(station)); }
    // Distinct stations, so every one is committed.
    void enterMany(std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            std::string station = "S";
            station += std::to_string(log.contacts().size() + 1);
            enter(station);
        }
    }
};

} // namespace tessarin::testing
