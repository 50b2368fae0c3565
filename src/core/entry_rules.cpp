// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/entry_rules.h"

#include "core/duplicate_rule.h"

#include <array>
#include <utility>

namespace tessarin {

namespace {

struct RulesNames {
    ContestRules rules;
    std::string_view name;
    std::string_view label;
};

constexpr std::array<RulesNames, 2> kRules = {{
    {ContestRules::OneLog, "one-log", "Every station once in the log"},
    {ContestRules::IaruRegion1, "iaru-r1", "IARU Region 1 VHF/UHF/SHF: each station once per band"},
}};

} // namespace

std::string_view RulesName(ContestRules rules) {
    for (const RulesNames& known : kRules) {
        if (known.rules == rules)
            return known.name;
    }
    return kRules.front().name;
}

std::optional<ContestRules> RulesNamed(std::string_view name) {
    for (const RulesNames& known : kRules) {
        if (known.name == name)
            return known.rules;
    }
    return std::nullopt;
}

std::string_view RulesLabel(ContestRules rules) {
    for (const RulesNames& known : kRules) {
        if (known.rules == rules)
            return known.label;
    }
    return kRules.front().label;
}

EntryRules OneLogRules() {
    EntryRules rules;
    rules.bandOf = [](std::string_view) { return std::optional<std::string>(std::string()); };
    rules.stationKeyOf = [](std::string_view station) { return StationKey(station); };
    return rules;
}

} // namespace tessarin
