// SPDX-License-Identifier: GPL-3.0-or-later
#include "radio/rotator_rules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tessarin {

namespace {

// Hamlib's limits arrive as text with six decimals: an angle at the edge is inside.
constexpr double kEdge = 1e-3;
constexpr double kMostTurns = 720;
// A rotator may stop a little past the end of its range.
constexpr double kOvershoot = 1.0;

std::string Degrees(double angle) {
    char text[32];
    std::snprintf(text, sizeof text, "%.0f\u00b0", angle == 0 ? 0.0 : angle);
    return text;
}

} // namespace

AzimuthRange UsableRange(std::optional<double> min, std::optional<double> max) {
    if (!min || !max || !std::isfinite(*min) || !std::isfinite(*max) || *max <= *min ||
        *max - *min > kMostTurns)
        return {};
    return {*min, *max};
}

std::optional<std::string> RangeFault(double min, double max) {
    if (std::isfinite(min) && std::isfinite(max) && max > min && max - min <= kMostTurns)
        return std::nullopt;
    const auto end = [](double angle) {
        return std::isfinite(angle) && std::fabs(angle) < 1e6 ? Degrees(std::round(angle))
                                                              : std::string("no angle");
    };
    return "the rotator's own range is wrong: " + end(min) + " to " + end(max);
}

std::optional<double> HeadingWithin(double azimuth, AzimuthRange range) {
    if (!std::isfinite(azimuth) || azimuth < range.min - kOvershoot ||
        azimuth > range.max + kOvershoot)
        return std::nullopt;
    return azimuth;
}

std::optional<double> TargetAzimuth(int bearing, AzimuthRange range,
                                    std::optional<double> heading) {
    // The lowest angle of the bearing at or above the range's minimum, then one turn on.
    double angle = bearing + 360.0 * std::ceil((range.min - kEdge - bearing) / 360.0);
    std::optional<double> best;
    for (; angle <= range.max + kEdge; angle += 360.0) {
        if (!best || (heading && std::fabs(angle - *heading) < std::fabs(*best - *heading)))
            best = angle;
    }
    if (best)
        best = std::clamp(*best, range.min, range.max);
    return best;
}

std::string BearingText(int bearing) {
    return Degrees(bearing);
}

int BearingOf(double azimuth) {
    const long whole = std::lround(azimuth);
    return static_cast<int>(((whole % 360) + 360) % 360);
}

std::string HeadingText(double heading, std::optional<double> turningTo) {
    std::string text = "antenna " + Degrees(BearingOf(heading));
    if (turningTo)
        text += ", turning to " + Degrees(BearingOf(*turningTo));
    return text;
}

std::string OutOfRangeText(int bearing, AzimuthRange range) {
    return Degrees(bearing) + " is outside the rotator's range, " + Degrees(std::round(range.min)) +
           " to " + Degrees(std::round(range.max));
}

} // namespace tessarin
