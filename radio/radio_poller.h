// SPDX-License-Identifier: GPL-3.0-or-later
// Reads the radio's frequency and mode through Hamlib about every 300 ms on a thread of its
// own, so that a radio that answers slowly or not at all never holds up the caller. A radio
// that does not answer is closed and tried again with a growing pause. The listener hears only
// news: a changed reading, and the radio starting or stopping to answer.
#pragma once

#include "radio_rules.h"
#include "rig_options.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace tessarin {

struct RadioReading {
    // As FREQ shows it, "144.300".
    std::string frequency;
    RadioMode mode = RadioMode::Unknown;

    bool operator==(const RadioReading&) const = default;
};

struct RadioStatus {
    bool answering = false;
    // In an operator's words: "radio answering", "radio not answering", with the reason
    // where one is known (the device missing, no permission to use it).
    std::string text;

    bool operator==(const RadioStatus&) const = default;
};

class RadioPoller {
public:
    // Both are called on the poller's thread; they must hand the news over, not show it.
    struct Listener {
        std::function<void(const RadioReading&)> reading;
        std::function<void(const RadioStatus&)> status;
    };

    RadioPoller(RigOptions options, Listener listener,
                std::chrono::milliseconds interval = std::chrono::milliseconds(300));
    // Stops the thread, waiting at most for the radio's own time-out of a read under way.
    ~RadioPoller();
    RadioPoller(const RadioPoller&) = delete;
    RadioPoller& operator=(const RadioPoller&) = delete;

private:
    void run(const std::stop_token& stop);
    // False once the poller is stopping.
    bool pause(const std::stop_token& stop, std::chrono::milliseconds length);
    void tell(const RadioStatus& status);

    const RigOptions options_;
    const Listener listener_;
    const std::chrono::milliseconds interval_;
    std::mutex mutex_;
    std::condition_variable_any wake_;
    bool told_ = false;
    RadioStatus lastStatus_;
    // Last: stops and joins before the members above go.
    std::jthread thread_;
};

// What stands in the way of a serial device the radio should be on, in an operator's words;
// nothing when the device is there and may be used, or is not a path (host:port).
std::optional<std::string> DeviceProblem(const std::string& device);

} // namespace tessarin
