// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/band_duplicates.h"

#include "core/text_pieces.h"
#include "formats/seven_bit.h"

#include <algorithm>

namespace tessarin {

namespace {

bool isPlainAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

const WorkedOnBand* onBand(const std::vector<WorkedOnBand>& bands, const Band* band) {
    for (const WorkedOnBand& worked : bands) {
        if (worked.band == band)
            return &worked;
    }
    return nullptr;
}

} // namespace

std::string ContestCallKey(std::string_view station) {
    const std::string_view typed = WithoutOuterSpaces(station);
    std::string key = isPlainAscii(typed) ? std::string(typed) : SevenBit(typed).text;
    for (char& c : key) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return key;
}

std::optional<WorkedOnBand> BandDuplicates::add(const Band* band, std::string_view station,
                                                std::string_view serial) {
    std::string key = ContestCallKey(station);
    if (!band || key.empty())
        return std::nullopt;
    std::vector<WorkedOnBand>& bands = worked_[std::move(key)];
    if (const WorkedOnBand* first = onBand(bands, band))
        return *first;
    bands.push_back({band, std::string(serial)});
    return std::nullopt;
}

std::optional<WorkedOnBand> BandDuplicates::firstOn(const Band* band,
                                                    std::string_view station) const {
    const auto found = worked_.find(ContestCallKey(station));
    if (found == worked_.end())
        return std::nullopt;
    if (const WorkedOnBand* first = onBand(found->second, band))
        return *first;
    return std::nullopt;
}

std::vector<WorkedOnBand> BandDuplicates::bandsOf(std::string_view station) const {
    const auto found = worked_.find(ContestCallKey(station));
    return found == worked_.end() ? std::vector<WorkedOnBand>() : found->second;
}

std::string BandName(const Band& band) {
    return std::string(band.edi.empty() ? band.adif : band.edi);
}

} // namespace tessarin
