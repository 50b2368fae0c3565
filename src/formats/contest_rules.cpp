// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/contest_rules.h"

#include "formats/band.h"
#include "formats/band_duplicates.h"

namespace tessarin {

EntryRules RulesFor(ContestRules rules) {
    if (rules == ContestRules::OneLog)
        return OneLogRules();
    EntryRules perBand;
    perBand.name = rules;
    perBand.bandOf = [](std::string_view frequency) -> std::optional<std::string> {
        const FrequencyReading reading = ReadFrequency(frequency);
        if (!reading.band)
            return std::nullopt;
        return BandName(*reading.band);
    };
    perBand.stationKeyOf = [](std::string_view station) { return ContestCallKey(station); };
    return perBand;
}

} // namespace tessarin
