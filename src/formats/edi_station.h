// SPDX-License-Identifier: GPL-3.0-or-later
// The station's details a REG1TEST header carries beside the log's eight header values
// (operators, power, equipment, antenna, section), by name, as the EDI file writes them.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tessarin {

// Each value in 7-bit ASCII, as EdiStationText gives it; empty when not given.
struct EdiStation {
    std::string operators;     // MOpe1: the other operators' calls
    std::string moreOperators; // MOpe2: more of them
    std::string power;         // SPowe: transmitter power in watts
    std::string txEquipment;   // STXEq
    std::string rxEquipment;   // SRXEq
    std::string antenna;       // SAnte
    std::string antennaHeight; // SAntH: metres above ground, ";", metres above sea level
    std::string section;       // PSect; the category of entry when empty

    bool operator==(const EdiStation&) const = default;
};

struct EdiStationDetail {
    std::string_view name;   // "power": the command's option --power, a settings key
    std::string_view ediKey; // "SPowe"
    std::string EdiStation::*value;
};

// The details in the order a REG1TEST header writes them, the section first.
std::span<const EdiStationDetail> EdiStationDetails();

// The detail of that name, or none.
const EdiStationDetail* EdiStationDetailNamed(std::string_view name);

// The key and value lines a header gets, after RHBBS: the details given, the section left
// out (it stands in PSect).
std::vector<std::pair<std::string_view, std::string>> EdiStationLines(const EdiStation& station);

// PSect: the section given, else the category of entry.
std::string_view EdiSection(const EdiStation& station, std::string_view category);

// A typed value as the header writes it: spaces around it left out, accents dropped, control
// characters as spaces. None when a character has no 7-bit form.
std::optional<std::string> EdiStationText(std::string_view typed);

} // namespace tessarin
