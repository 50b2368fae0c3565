// SPDX-License-Identifier: GPL-3.0-or-later
// Where to send the rotator so that the antenna points along a bearing, within the range of
// azimuths Hamlib gives for it (−180…180, 0…360, 0…450, 90…450 …), and the antenna's heading
// as the entry page shows it.
#pragma once

#include <optional>
#include <string>

namespace tessarin {

// Azimuths in degrees, as Hamlib counts them: 0 is north, 90 east; a rotator that turns past
// north (0…450) or counts west negative (−180…180) has angles outside 0…360.
struct AzimuthRange {
    double min = 0;
    double max = 360;

    bool operator==(const AzimuthRange&) const = default;
};

// The range as Hamlib gave it, or a whole turn from north (0…360) where what it gave cannot be
// used: missing, not a number, not wider than nothing, or more than two whole turns.
AzimuthRange UsableRange(std::optional<double> min, std::optional<double> max);

// What is wrong with a range the rotator did give, both ends read as numbers: "the rotator's
// own range is wrong: 200° to 100°" for one that is not finite, ends before it begins, holds no
// angle (0 to 0) or spans more than two whole turns. The rotator's own fault, told as such;
// nothing for a usable range.
std::optional<std::string> RangeFault(double min, double max);

// A heading read from the rotator as the page may show it: a finite angle within the range
// (a degree of overshoot allowed); none for anything else (NaN, infinity, 1e9), which is no
// heading, however Hamlib parsed it.
std::optional<double> HeadingWithin(double azimuth, AzimuthRange range);

// The azimuth to send the rotator to so that the antenna points along `bearing` (degrees from
// true north, 0 to 359): of the angles bearing + k·360 inside the range, the one nearest the
// heading, so the antenna takes the shorter way round where the range overlaps itself; the
// lowest while the heading is not known. Nothing when the range holds no such angle.
std::optional<double> TargetAzimuth(int bearing, AzimuthRange range, std::optional<double> heading);

// The direction of an azimuth as a bearing in whole degrees, 0 to 359: −90 is 270, 450 is 90,
// 359.6 is 0.
int BearingOf(double azimuth);

// A bearing as the page writes it: "127°".
std::string BearingText(int bearing);

// "antenna 127°"; while turning, "antenna 127°, turning to 200°".
std::string HeadingText(double heading, std::optional<double> turningTo);

// Why the rotator cannot point along `bearing`: "200° is outside the rotator's range, 0° to
// 180°" (short enough for the distance-and-bearing line).
std::string OutOfRangeText(int bearing, AzimuthRange range);

} // namespace tessarin
