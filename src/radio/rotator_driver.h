// SPDX-License-Identifier: GPL-3.0-or-later
// Drives the rotator through Hamlib on a thread of its own, so that a rotator that answers
// slowly or not at all never holds up the caller: turns it and stops it when asked, reads its
// heading about twice a second while it turns and every two seconds while it stands, and tries
// a rotator that does not answer again with a growing pause. The listener hears every try;
// what of it changes the page is the RotatorState's to decide (rotator_state.h).
#pragma once

#include "radio/hamlib_thread.h"
#include "radio/rig_options.h"
#include "radio/rotator_state.h"

#include <functional>
#include <memory>

namespace tessarin {

class RotatorDriver {
public:
    // Called on the driver's thread after each try; it must hand the answer over, not show it.
    // Never called once the driver is gone.
    using Listener = std::function<void(const RotatorAnswer&)>;

    RotatorDriver(RotatorOptions options, Listener listener);
    // Waits at most half a second for a call under way (HamlibThread); a turn under way goes on
    // as the rotator's own controller takes it.
    ~RotatorDriver();
    RotatorDriver(const RotatorDriver&) = delete;
    RotatorDriver& operator=(const RotatorDriver&) = delete;

    // Asks for the command at the next moment the thread is free; a newer command replaces
    // one not yet sent.
    void send(const RotatorCommand& command);

private:
    struct Shared;

    std::shared_ptr<Shared> shared_;
    HamlibThread thread_;
};

} // namespace tessarin
