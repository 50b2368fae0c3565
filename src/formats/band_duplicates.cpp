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

// The key of a station on a band: the call's key, a byte no call holds, and the band's name.
std::string bandKey(std::string key, const Band& band) {
    key += '\n';
    key += band.adif;
    return key;
}

// The station's own call in a call with added parts: the longest part between the '/'s, the
// first of equal ones ("DL/S50AAA" and "S50AAA/P" are S50AAA). A call without '/' is itself.
std::string_view OwnCallOf(std::string_view call) {
    std::string_view longest;
    std::size_t at = 0;
    while (at <= call.size()) {
        const std::size_t end = std::min(call.find('/', at), call.size());
        if (end - at > longest.size())
            longest = call.substr(at, end - at);
        at = end + 1;
    }
    return longest.empty() ? call : longest;
}

} // namespace

std::string ContestCallKey(std::string_view station) {
    const std::string_view typed = WithoutOuterSpaces(station);
    const std::string ascii = isPlainAscii(typed) ? std::string(typed) : SevenBit(typed).text;
    std::string key(OwnCallOf(ascii));
    for (char& c : key) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return key;
}

std::optional<WorkedOnBand> BandDuplicates::add(const Band* band, std::string_view station,
                                                std::string_view serial) {
    std::string call = ContestCallKey(station);
    if (!band || call.empty())
        return std::nullopt;
    const auto [entry, first] = first_.try_emplace(bandKey(std::move(call), *band), serial);
    if (!first)
        return WorkedOnBand{band, entry->second};
    if (std::find(bands_.begin(), bands_.end(), band) == bands_.end())
        bands_.push_back(band);
    return std::nullopt;
}

void BandDuplicates::forget(const Band* band, std::string_view station, std::string_view serial) {
    if (!band)
        return;
    const auto found = first_.find(bandKey(ContestCallKey(station), *band));
    if (found != first_.end() && found->second == serial)
        first_.erase(found);
}

std::optional<WorkedOnBand> BandDuplicates::firstOn(const Band* band,
                                                    std::string_view station) const {
    if (!band)
        return std::nullopt;
    const auto found = first_.find(bandKey(ContestCallKey(station), *band));
    if (found == first_.end())
        return std::nullopt;
    return WorkedOnBand{band, found->second};
}

std::vector<WorkedOnBand> BandDuplicates::bandsOf(std::string_view station) const {
    const std::string call = ContestCallKey(station);
    std::vector<WorkedOnBand> worked;
    for (const Band* band : bands_) {
        const auto found = first_.find(bandKey(call, *band));
        if (found != first_.end())
            worked.push_back({band, found->second});
    }
    return worked;
}

std::string BandName(const Band& band) {
    return std::string(band.edi.empty() ? band.adif : band.edi);
}

} // namespace tessarin
