// SPDX-License-Identifier: GPL-3.0-or-later
// One way to a keyer, as the keyer's thread drives it: each call returns soon, and waiting for a
// text to be sent is done in short slices, so that a stop is taken between two of them.
#pragma once

#include "keyer/keyer_options.h"
#include "radio/radio_poller.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <variant>

namespace tessarin {

class KeyerLink {
public:
    struct Going {};
    struct Sent {};
    // Why the keyer does not answer.
    struct Failed {
        std::string reason;
    };
    using Progress = std::variant<Going, Sent, Failed>;

    virtual ~KeyerLink() = default;
    // Asks whether the keyer is there; nothing when it answered, else why not.
    virtual std::optional<std::string> probe(int wpm) = 0;
    // Starts sending `text`; nothing when the keyer took it, else why not.
    virtual std::optional<std::string> start(const std::string& text, int wpm) = 0;
    // Waits at most `slice` for the text started last to be sent.
    virtual Progress wait(std::chrono::milliseconds slice) = 0;
    virtual void setSpeed(int wpm) = 0;
    // Cuts the text being sent short.
    virtual void abort() = 0;
    // A text not sent by then was lost on the way.
    virtual std::chrono::milliseconds longestWait(const std::string& text, int wpm) const = 0;
};

std::unique_ptr<KeyerLink> CwdaemonLink(const CwdaemonAddress& address);
std::unique_ptr<KeyerLink> RadioKeyerLink(RadioPoller::RadioWork radioWork);

} // namespace tessarin
