// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/duplicate_rule.h"

namespace tessarin {

namespace {

constexpr std::size_t kStationKeyWidth = 8;

bool isContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// The length of the well-formed UTF-8 sequence that starts the text, or 0 when it starts with
// a byte that begins none (a code-page letter, a stray or cut sequence, an overlong form, a
// surrogate or a value beyond U+10FFFF).
std::size_t sequenceLength(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    unsigned char secondLow = 0x80;
    unsigned char secondHigh = 0xBF;
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            secondLow = 0xA0; // shorter forms are overlong
        if (lead == 0xED)
            secondHigh = 0x9F; // beyond are surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            secondLow = 0x90;
        if (lead == 0xF4)
            secondHigh = 0x8F;
    } else {
        return 0;
    }
    if (text.size() < length || byte(1) < secondLow || byte(1) > secondHigh)
        return 0;
    for (std::size_t i = 2; i < length; ++i) {
        if (!isContinuation(byte(i)))
            return 0;
    }
    return length;
}

// Characters as the operator sees them: each code point of the UTF-8 text, and each byte that
// is not part of one.
std::size_t characterCount(std::string_view text) {
    std::size_t count = 0;
    while (!text.empty()) {
        const std::size_t length = sequenceLength(text);
        text.remove_prefix(length == 0 ? 1 : length);
        ++count;
    }
    return count;
}

} // namespace

std::string StationKey(std::string_view station) {
    std::string key(station);
    const std::size_t characters = characterCount(station);
    if (characters < kStationKeyWidth)
        key.append(kStationKeyWidth - characters, ' ');
    return key;
}

void WorkedStations::remove(std::string_view station) {
    const auto found = keys_.find(StationKey(station));
    if (found != keys_.end() && --found->second == 0)
        keys_.erase(found);
}

} // namespace tessarin
