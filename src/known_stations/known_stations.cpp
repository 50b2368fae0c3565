// SPDX-License-Identifier: GPL-3.0-or-later
#include "known_stations/known_stations.h"

#include <algorithm>

namespace tessarin {

namespace {

char upper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string_view textOf(const auto& slot) {
    return {slot.locator.data(), slot.length};
}

// Entries come in the order read, so the later one wins unless both carry dates and its own
// is older.
bool laterIsNewer(std::uint32_t laterDate, std::uint32_t earlierDate) {
    return laterDate == 0 || earlierDate == 0 || laterDate >= earlierDate;
}

} // namespace

std::size_t KnownStations::add(const KnownStationsReading& reading, std::stop_token stop) {
    stations_.reserve(std::min(stations_.size() + reading.entries.size(), mostCalls_));
    std::size_t leftOut = 0;
    for (const KnownStationEntry& entry : reading.entries) {
        if (stop.stop_requested())
            break;
        leftOut += add(entry) ? 0 : 1;
    }
    return leftOut;
}

bool KnownStations::add(const KnownStationEntry& entry) {
    Slot slot;
    slot.length = static_cast<std::uint8_t>(std::min(entry.locator.size(), slot.locator.size()));
    std::copy_n(entry.locator.begin(), slot.length, slot.locator.begin());
    slot.date = entry.date;
    auto known = stations_.find(entry.call);
    if (known == stations_.end()) {
        if (full())
            return false;
        known = stations_.emplace(entry.call, Station{}).first;
    }
    Station& station = known->second;
    if (station.newest.length == 0) {
        station.newest = slot;
        return true;
    }
    const bool sameAsNewest = textOf(slot) == textOf(station.newest);
    if (laterIsNewer(slot.date, station.newest.date)) {
        if (!sameAsNewest)
            station.also = station.newest;
        station.newest = slot;
    } else if (!sameAsNewest &&
               (station.also.length == 0 || laterIsNewer(slot.date, station.also.date))) {
        station.also = slot;
    }
    return true;
}

std::optional<KnownLocator> KnownStations::find(std::string_view call) const {
    std::string key(call);
    std::transform(key.begin(), key.end(), key.begin(), upper);
    const auto found = stations_.find(key);
    if (found == stations_.end())
        return std::nullopt;
    return KnownLocator{std::string(textOf(found->second.newest)),
                        std::string(textOf(found->second.also))};
}

std::string KnownLocatorText(const KnownLocator& known) {
    return known.also.empty() ? known.locator : known.locator + ", also " + known.also;
}

} // namespace tessarin
