// SPDX-License-Identifier: GPL-3.0-or-later
// The keyer, driven on a thread of its own so that nothing of the pages ever waits for it: a
// text to send, a stop (which cuts the text short at once) and a change of speed are taken at
// once and done there. cwdaemon is spoken to over UDP (cwdaemon_protocol.h) and tells when it has
// sent a text; the radio's keyer is driven through Hamlib on the radio poller's thread, which
// holds the radio, and is taken to be done when Morse at that speed would be. A keyer that does
// not answer is tried again with the radio's growing pause (RetryPause).
#pragma once

#include "keyer/keyer_options.h"
#include "radio/hamlib_thread.h"
#include "radio/radio_poller.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace tessarin {

// What the keyer is doing, told after every change.
struct KeyerState {
    // Unknown until the first try.
    std::optional<bool> answering;
    // Why it does not answer, in an operator's words.
    std::string reason;
    // The text being sent; empty while none is.
    std::string sending;

    bool operator==(const KeyerState&) const = default;
};

class Keyer {
public:
    // Called on the keyer's thread after each change; it must hand the state over, not show it.
    // Never called once the keyer is gone.
    using Listener = std::function<void(const KeyerState&)>;

    // `radioWork` runs work on the radio poller's thread (RadioPoller::radioWork); needed for the
    // radio's keyer only.
    Keyer(KeyerOptions options, Listener listener, RadioPoller::RadioWork radioWork = {});
    // Stops a text being sent and ends the thread, waiting at most half a second.
    ~Keyer();
    Keyer(const Keyer&) = delete;
    Keyer& operator=(const Keyer&) = delete;

    // Sends `text`, in place of one being sent.
    void send(std::string text);
    // Stops the text being sent; nothing when none is.
    void stop();
    void setSpeed(int wpm);

private:
    struct Shared;

    std::shared_ptr<Shared> shared_;
    HamlibThread thread_;
};

} // namespace tessarin
