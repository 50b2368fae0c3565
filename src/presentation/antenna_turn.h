// SPDX-License-Identifier: GPL-3.0-or-later
// The entry page's turn key (Ctrl+R), decided without a widget: the antenna turned to the
// bearing on the distance-and-bearing line, a turn under way stopped, or a word on why not. The
// page shows what it says and the rotator's heading on that line; the rotator gets the command.
#pragma once

#include "presentation/station_hints.h"
#include "radio/rotator_state.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tessarin {

class AntennaTurn {
public:
    using Sender = std::function<void(const RotatorCommand&)>;

    // With a rotator: its state decides, and `send` takes its commands. Without one (the
    // default), the key says that there is none.
    void useRotator(RotatorState* state, Sender send);
    bool hasRotator() const { return state_ != nullptr; }

    // The key pressed with the bearing to the station, if one is known: what the page says.
    std::string press(std::optional<int> bearing);

private:
    RotatorState* state_ = nullptr;
    Sender send_;
};

// The distance-and-bearing line with the antenna's part below the station's: "KN05FJ  233 km
// 127°" and "antenna 127°" on two rows, either row empty while it has nothing to say.
std::string BearingLineText(const BearingLine& line, std::string_view antenna);

} // namespace tessarin
