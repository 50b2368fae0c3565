// SPDX-License-Identifier: GPL-3.0-or-later
#include "radio/radio_rules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <hamlib/rig.h>

namespace tessarin {

namespace {

constexpr std::chrono::milliseconds kFirstRetryPause{500};
constexpr std::chrono::milliseconds kLongestRetryPause{4000};
constexpr std::chrono::milliseconds kMovingDialPause{40};
constexpr std::chrono::milliseconds kStillDialPause{100};
// A dial still for this long has stopped, not paused between two steps of a turn.
constexpr std::chrono::milliseconds kDialStopsAfter{1500};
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
    if (!std::isfinite(hertz) || hertz <= 0 || hertz > kHighestHertz)
        return std::nullopt;
    const long long kilohertz = std::llround(hertz / 1000.0);
    char text[32];
    std::snprintf(text, sizeof text, "%lld.%03lld", kilohertz / 1000, kilohertz % 1000);
    return std::string(text);
}

std::string HamlibReason(const char* rigerrorText) {
    if (rigerrorText == nullptr)
        return {};
    std::string_view rest(rigerrorText);
    constexpr std::string_view kBlank = " \t\r\n";
    rest.remove_suffix(rest.size() - (rest.find_last_not_of(kBlank) + 1));
    const std::size_t lineEnd = rest.find_last_of("\r\n");
    if (lineEnd != std::string_view::npos)
        rest.remove_prefix(lineEnd + 1);
    const std::size_t start = rest.find_first_not_of(kBlank);
    return start == std::string_view::npos ? std::string() : std::string(rest.substr(start));
}

std::string NotAnsweringText(std::string_view notAnswering, const char* rigerrorText) {
    const std::string reason = HamlibReason(rigerrorText);
    return reason.empty() ? std::string(notAnswering) : std::string(notAnswering) + ": " + reason;
}

std::chrono::milliseconds RetryPause(int failuresInARow) {
    const int doublings = std::clamp(failuresInARow - 1, 0, 8);
    return std::min(kFirstRetryPause * (1 << doublings), kLongestRetryPause);
}

std::chrono::milliseconds ReadPause(std::chrono::milliseconds sinceDialMoved) {
    return sinceDialMoved < kDialStopsAfter ? kMovingDialPause : kStillDialPause;
}

} // namespace tessarin
