// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/edi_station.h"

#include "core/text_pieces.h"
#include "formats/seven_bit.h"

#include <array>

namespace tessarin {

namespace {

constexpr std::array<EdiStationDetail, 8> kDetails{{
    {"section", "PSect", &EdiStation::section},
    {"operators", "MOpe1", &EdiStation::operators},
    {"more-operators", "MOpe2", &EdiStation::moreOperators},
    {"tx-equipment", "STXEq", &EdiStation::txEquipment},
    {"power", "SPowe", &EdiStation::power},
    {"rx-equipment", "SRXEq", &EdiStation::rxEquipment},
    {"antenna", "SAnte", &EdiStation::antenna},
    {"antenna-height", "SAntH", &EdiStation::antennaHeight},
}};

} // namespace

std::span<const EdiStationDetail> EdiStationDetails() {
    return kDetails;
}

const EdiStationDetail* EdiStationDetailNamed(std::string_view name) {
    for (const EdiStationDetail& detail : kDetails) {
        if (detail.name == name)
            return &detail;
    }
    return nullptr;
}

std::vector<std::pair<std::string_view, std::string>> EdiStationLines(const EdiStation& station) {
    std::vector<std::pair<std::string_view, std::string>> lines;
    for (const EdiStationDetail& detail : kDetails) {
        const std::string& value = station.*detail.value;
        if (detail.value != &EdiStation::section && !value.empty())
            lines.emplace_back(detail.ediKey, value);
    }
    return lines;
}

std::string_view EdiSection(const EdiStation& station, std::string_view category) {
    return station.section.empty() ? category : std::string_view(station.section);
}

std::optional<std::string> EdiStationText(std::string_view typed) {
    SevenBitText plain = SevenBit(WithoutOuterSpaces(typed));
    if (plain.changed)
        return std::nullopt;
    return std::string(WithoutOuterSpaces(plain.text));
}

} // namespace tessarin
