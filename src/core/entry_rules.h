// SPDX-License-Identifier: GPL-3.0-or-later
// The contest rules a log is kept by, chosen once per log: which contacts are duplicates of one
// another, what becomes of a duplicate, and how serials count. The log core applies them; what a
// band is and when two stations are one is given from above (the contest formats' rule), so the
// entry and the files decide it alike.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tessarin {

enum class ContestRules {
    OneLog,      // every station once in the log, one serial sequence
    IaruRegion1, // each station once per band, serials per band, duplicates logged at 0 points
};

// "one-log", "iaru-r1": the names on the command line and in the recovery copy.
std::string_view RulesName(ContestRules rules);
std::optional<ContestRules> RulesNamed(std::string_view name);
// What the operator is offered: "Every station once in the log", ...
std::string_view RulesLabel(ContestRules rules);

struct EntryRules {
    ContestRules name = ContestRules::OneLog;
    // The band of a contact's frequency, by the name the operator reads ("144 MHz"); none when
    // it is on no band. Under one-log every contact is in one part: the empty name.
    std::function<std::optional<std::string>(std::string_view frequency)> bandOf;
    // The station as the rules compare it.
    std::function<std::string(std::string_view station)> stationKeyOf;

    // A duplicate is logged (marked, without points) rather than refused.
    bool logsDuplicates() const { return name != ContestRules::OneLog; }
    bool countsPerBand() const { return name != ContestRules::OneLog; }
};

// Today's rules: the station key of the log file, letter case included; one part for all.
EntryRules OneLogRules();

} // namespace tessarin
