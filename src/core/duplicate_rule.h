// SPDX-License-Identifier: GPL-3.0-or-later
// The duplicate rule: a station counts as worked before when its station key equals the key of
// a station already committed to the log, byte for byte, letter case included.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

namespace tessarin {

// The station padded with spaces to eight characters; a longer text is kept whole. Case is
// kept. The same padded form stands in the log file's contact line. Characters are the code
// points of the UTF-8 text, so that the columns after the station line up whatever letters it
// has; a byte that is not part of a well-formed UTF-8 sequence counts as one character.
std::string StationKey(std::string_view station);

// The keys of the stations committed to the log, so that a lookup costs the same at any size.
// Each key is counted: a log read from a file may hold a station twice, and striking out one of
// them leaves the other worked.
class WorkedStations {
public:
    void add(std::string_view station) { ++keys_[StationKey(station)]; }
    void remove(std::string_view station);
    bool contains(std::string_view station) const { return keys_.contains(StationKey(station)); }
    void clear() { keys_.clear(); }
    void reserve(std::size_t stations) { keys_.reserve(stations); }

private:
    std::unordered_map<std::string, std::size_t> keys_;
};

} // namespace tessarin
