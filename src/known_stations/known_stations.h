// SPDX-License-Identifier: GPL-3.0-or-later
// The directory of known stations, built from the readings of several files in the order they
// were read: for a call, the newest locator and the next different one, found at a cost that
// does not grow with the number of stations.
#pragma once

#include "known_stations/known_stations_reader.h"

#include <array>
#include <cstdint>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <unordered_map>

namespace tessarin {

struct KnownLocator {
    std::string locator; // the newest entry's
    std::string also;    // the next different locator, empty when the sources agree
};

// The most calls the directory holds, whatever number of files it is read from: several times
// any real list, and still a directory the program's end frees within a fraction of a second
// (bench_known_stations), where 8 files of 32 MB had made 18.6 million and 1.7 GB.
inline constexpr std::size_t kMostKnownStations = 1'000'000;

class KnownStations {
public:
    explicit KnownStations(std::size_t mostCalls = kMostKnownStations) : mostCalls_(mostCalls) {}

    // Adds a reading after those added before: where entries disagree, the newer date wins, and
    // where either has no date (or the dates are equal), the entry read later. Ends early once
    // `stop` is asked for, with part of the reading added. A call not known yet is left out
    // once the directory holds its most calls; returns how many entries were left out so.
    std::size_t add(const KnownStationsReading& reading, std::stop_token stop = {});
    bool full() const { return stations_.size() >= mostCalls_; }
    std::size_t mostCalls() const { return mostCalls_; }

    // The call in any letter case.
    std::optional<KnownLocator> find(std::string_view call) const;

    std::size_t size() const { return stations_.size(); }

private:
    struct Slot {
        std::array<char, 6> locator{};
        std::uint8_t length = 0; // 0 for an empty slot
        std::uint32_t date = 0;
    };
    struct Station {
        Slot newest;
        Slot also;
    };
    bool add(const KnownStationEntry& entry);

    std::size_t mostCalls_;
    std::unordered_map<std::string, Station> stations_;
};

// "KN05FJ", or "KN05FJ, also KN05FK" where an older entry named another locator.
std::string KnownLocatorText(const KnownLocator& known);

} // namespace tessarin
