// SPDX-License-Identifier: GPL-3.0-or-later
// What the rotator says at each try, what of it changes the entry page, and what the turn
// key (Ctrl+R) does: turn the antenna to the bearing, stop a turn under way, or say why not.
// Decided here once, without a widget; the page only shows the line and sends the command.
#pragma once

#include "radio/radio_state.h"
#include "radio/rotator_rules.h"

#include <optional>
#include <string>

namespace tessarin {

// One try at the rotator: whether it answered and, when it did, its heading and range, and
// whether it is turning and to which azimuth.
struct RotatorAnswer {
    // "rotator answering", or "rotator not answering: " with Hamlib's reason.
    RadioStatus status;
    std::optional<double> heading = std::nullopt;
    AzimuthRange range = {};
    std::optional<double> turningTo = std::nullopt;
};

// What to ask of the rotator.
struct RotatorCommand {
    enum class Kind { TurnTo, Stop };
    Kind kind = Kind::Stop;
    // For TurnTo, the azimuth within the rotator's range.
    double azimuth = 0;

    bool operator==(const RotatorCommand&) const = default;
};

// What the turn key does: a command for the rotator, if any, and what the page says at once.
struct RotatorPress {
    std::optional<RotatorCommand> command;
    std::string said;

    bool operator==(const RotatorPress&) const = default;
};

// What the page changes: the rotator's part of the distance-and-bearing line, and a status to
// announce (the rotator started or stopped answering, or its reason changed).
struct RotatorChange {
    std::optional<std::string> line = std::nullopt;
    std::optional<RadioStatus> status = std::nullopt;

    bool operator==(const RotatorChange&) const = default;
};

class RotatorState {
public:
    // The change in this answer: a line unlike the last ("antenna 127°", "antenna 127°, turning
    // to 200°", or the status while the rotator does not answer), a status unlike the last.
    // What the turn key said stays on the line for the next two answers (two to four seconds
    // of a standing antenna) unless they bring a change.
    RotatorChange hear(const RotatorAnswer& answer);
    // The turn key with the bearing of the distance-and-bearing line, if there is one: a
    // turn under way (or just asked for) is stopped; otherwise the antenna is turned to the
    // bearing if the rotator answers and its range holds it. What it says is the line now.
    RotatorPress press(std::optional<int> bearing);
    // The line as heard so far, for a page that starts showing the rotator now; empty before
    // the first answer.
    std::string line() const { return line_; }
    // The antenna's direction as a bearing (0 up to 360) while the rotator answers, for what
    // draws it; none while it does not.
    std::optional<double> heading() const;

private:
    RotatorPress said(RotatorPress press);

    std::optional<RotatorAnswer> last_;
    std::string line_;
    // While the key's word is on the line: the line before it, and answers it stays for.
    std::string lineBeforeWord_;
    int answersForWord_ = 0;
    // A turn asked for and not yet heard to have ended.
    bool turning_ = false;
};

// The turn key's press where no rotator was named on the command line.
RotatorPress PressWithoutRotator();

} // namespace tessarin
