// SPDX-License-Identifier: GPL-3.0-or-later
#include "presentation/antenna_turn.h"

#include <utility>

namespace tessarin {

void AntennaTurn::useRotator(RotatorState* state, Sender send) {
    state_ = state;
    send_ = std::move(send);
}

std::string AntennaTurn::press(std::optional<int> bearing) {
    const RotatorPress pressed = state_ ? state_->press(bearing) : PressWithoutRotator();
    if (pressed.command && send_)
        send_(*pressed.command);
    return pressed.said;
}

std::string BearingLineText(const BearingLine& line, std::string_view antenna) {
    if (antenna.empty())
        return line.text;
    return line.text + "\n" + std::string(antenna);
}

} // namespace tessarin
