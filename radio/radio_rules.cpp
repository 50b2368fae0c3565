// SPDX-License-Identifier: GPL-3.0-or-later
#include "radio_rules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <hamlib/rig.h>

namespace tessarin {

namespace {

// Stateless rules that turn Hamlib's mode bits and hertz into the log's terms and space out tries
// after failures.
constexpr std::chrono::milliseconds kFirstRetryPause{500};
constexpr std::chrono::milliseconds kLongestRetryPause{4000};
// Above any amateur band Hamlib drives (the 241 GHz band).
constexpr double kHighestHertz = 1e12;

} // namespace

RadioMode ModeOf(std::uint64_t hamlibMode) {
    if (hamlibMode == RIG_MODE_NONE)
        return RadioMode::Unknown;
    return (hamlibMode & (RIG_MODE_CW | RIG_MODE_CWR)) != 0 ? RadioMode::Cw : RadioMode::Other;
}

std::string_view OfferedReport(RadioMode mode) {
    return mode == RadioMode::Cw ? "599" : "59";
}

std::optional<std::string> FrequencyText(double hertz) {
    // A reading of 0 or NaN gives no text, which the poller reports as not answering.
    if (!std::isfinite(hertz) || hertz <= 0 || hertz > kHighestHertz)
        return std::nullopt;
    // Rounded before the split so that a carry reaches the megahertz: 143999600 Hz becomes 144000,
    // then "144.000".
    const long long kilohertz = std::llround(hertz / 1000.0);
    char text[32];
    std::snprintf(text, sizeof text, "%lld.%03lld", kilohertz / 1000, kilohertz % 1000);
    return std::string(text);
}

std::chrono::milliseconds RetryPause(int failuresInARow) {
    // Failures 1, 2, 3 and 4 give 500, 1000, 2000 and 4000 ms; the clamp keeps the shift in range
    // however long the radio stays silent.
    const int doublings = std::clamp(failuresInARow - 1, 0, 8);
    return std::min(kFirstRetryPause * (1 << doublings), kLongestRetryPause);
}

} // namespace tessarin
