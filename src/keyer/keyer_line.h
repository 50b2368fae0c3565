// SPDX-License-Identifier: GPL-3.0-or-later
// What the entry page's keyer line says, decided once for each change: the speed first, then
// what is being sent ("25 WPM · sending: CQ TEST LZ1JH"), or that the keyer does not answer
// and why. A screen reader is told a change of speed and of whether the keyer answers, once
// each: a keyer that goes on not answering for the same reason is not told again.
#pragma once

#include "keyer/keyer.h"

#include <optional>
#include <string>

namespace tessarin {

struct KeyerLineView {
    std::string line;
    // To tell a screen reader.
    std::optional<std::string> announcement;
};

class KeyerLine {
public:
    KeyerLine(std::string keyerName, int wpm) : name_(std::move(keyerName)), wpm_(wpm) {}

    KeyerLineView hear(const KeyerState& state);
    // The speed the page set (Page Up, Page Down).
    KeyerLineView speed(int wpm);
    // The line as it stands, for a line shown late.
    KeyerLineView whole() const { return {line(), std::nullopt}; }

    int wpm() const { return wpm_; }
    bool sending() const { return !state_.sending.empty(); }

private:
    std::string line() const;

    std::string name_;
    int wpm_;
    KeyerState state_;
};

} // namespace tessarin
