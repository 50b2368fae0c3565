// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/call_sign.h"

#include "core/text_pieces.h"

#include <algorithm>
#include <array>

namespace tessarin {

namespace {

constexpr std::size_t kShortest = 3;
// Longer than any call a licence gives with a prefix and a suffix (SV9/LZ1JH/P is 11).
constexpr std::size_t kLongest = 15;

enum Fault : unsigned {
    kTooShort = 1U << 0,
    kTooLong = 1U << 1,
    kNoLetter = 1U << 2,
    kNoDigit = 1U << 3,
    kOtherCharacters = 1U << 4,
    kSlashAtEnd = 1U << 5,
};

constexpr std::array<std::string_view, 6> kFaultWords{
    "fewer than 3 characters",
    "more than 15 characters",
    "no letter",
    "no digit",
    "characters other than letters, digits and '/'",
    "a '/' at its start or end"};

bool isAsciiLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The rule itself, without an allocation: the known-stations reader asks it of every line.
unsigned faultsOf(std::string_view call) {
    unsigned faults = 0;
    if (call.size() < kShortest)
        faults |= kTooShort;
    if (call.size() > kLongest)
        faults |= kTooLong;
    bool letter = false;
    bool digit = false;
    for (const char c : call) {
        if (isAsciiLetter(c))
            letter = true;
        else if (IsAsciiDigit(c))
            digit = true;
        else if (c != '/')
            faults |= kOtherCharacters;
    }
    if (!letter)
        faults |= kNoLetter;
    if (!digit)
        faults |= kNoDigit;
    if (!call.empty() && (call.front() == '/' || call.back() == '/'))
        faults |= kSlashAtEnd;
    return faults;
}

} // namespace

std::vector<std::string> CallSignFaults(std::string_view call) {
    const unsigned faults = faultsOf(call);
    std::vector<std::string> words;
    for (std::size_t bit = 0; bit < kFaultWords.size(); ++bit) {
        if (faults & (1U << bit))
            words.emplace_back(kFaultWords[bit]);
    }
    return words;
}

bool IsCallSign(std::string_view call) {
    return faultsOf(call) == 0;
}

} // namespace tessarin
