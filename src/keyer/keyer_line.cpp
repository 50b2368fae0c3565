// SPDX-License-Identifier: GPL-3.0-or-later
#include "keyer/keyer_line.h"

namespace tessarin {

namespace {

constexpr std::string_view kNotAnswering = "keyer not answering";

std::string NotAnswering(const KeyerState& state) {
    return state.reason.empty() ? std::string(kNotAnswering)
                                : std::string(kNotAnswering) + ": " + state.reason;
}

} // namespace

std::string KeyerLine::line() const {
    const std::string speed = std::to_string(wpm_) + " WPM · ";
    if (!state_.sending.empty())
        return speed + "sending: " + state_.sending;
    if (state_.answering == false)
        return speed + NotAnswering(state_);
    return speed + "keyer: " + name_;
}

KeyerLineView KeyerLine::hear(const KeyerState& state) {
    std::optional<std::string> announcement;
    if (state.answering == false && (state_.answering != false || state.reason != state_.reason))
        announcement = NotAnswering(state);
    else if (state.answering == true && state_.answering == false)
        announcement = "keyer answering";
    state_ = state;
    return {line(), std::move(announcement)};
}

KeyerLineView KeyerLine::speed(int wpm) {
    wpm_ = wpm;
    return {line(), std::to_string(wpm) + " WPM"};
}

} // namespace tessarin
