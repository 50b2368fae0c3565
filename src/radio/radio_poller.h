// SPDX-License-Identifier: GPL-3.0-or-later
// Reads the radio's frequency and mode through Hamlib on a thread of its own, so that a radio
// that answers slowly or not at all never holds up the caller, not even when the poller goes
// at the program's end. The frequency is read every 40 ms while the dial moves and every
// 100 ms while it is still, the mode every 300 ms (ReadPause, radio_rules.h). A radio that does not
// answer is closed and tried again with a growing pause. The listener hears every try; what of it
// changes the row is the RadioState's to decide (radio_state.h).
#pragma once

#include "radio/hamlib_thread.h"
#include "radio/radio_state.h"
#include "radio/rig_options.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct s_rig;

namespace tessarin {

struct HamlibFunctions;

class RadioPoller {
public:
    // Called on the poller's thread after each try; it must hand the answer over, not show it.
    // Never called once the poller is gone.
    using Listener = std::function<void(const RadioAnswer&)>;

    RadioPoller(RigOptions options, Listener listener);
    // Stops reading the radio, waiting a moment for a read under way so that the radio is
    // closed in order. A radio that holds Hamlib longer (one that answers a byte at a time can
    // hold it for minutes) is left to the thread, which ends once Hamlib lets go, without a
    // word to the listener: the end of the program never waits for the radio.
    ~RadioPoller();
    RadioPoller(const RadioPoller&) = delete;
    RadioPoller& operator=(const RadioPoller&) = delete;

    // Work on the radio from elsewhere (its own keyer), run on the poller's thread before its
    // next read, with Hamlib's functions and the open rig; with null ones while the radio is not
    // open. The hand-over stays safe to call after the poller is gone: it then returns false.
    using RigWork = std::function<void(const HamlibFunctions*, s_rig*)>;
    using RadioWork = std::function<bool(RigWork)>;
    RadioWork radioWork() const;

private:
    // What the poller and its thread share; the thread keeps it for as long as it runs.
    struct Shared;

    std::shared_ptr<Shared> shared_;
    HamlibThread thread_;
};

// What stands in the way of a serial device the radio (or `deviceOf`, "rotator") should be on,
// in an operator's words; nothing when the device is there and may be used, or is not a path
// (host:port).
std::optional<std::string> DeviceProblem(const std::string& device,
                                         std::string_view deviceOf = "radio");

} // namespace tessarin
