// SPDX-License-Identifier: GPL-3.0-or-later
// Maidenhead locators (grid squares) and the distance score of VHF contests.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tessarin {

struct GeoPoint {
    double latitude = 0;  // degrees, north positive
    double longitude = 0; // degrees, east positive
};

// True for [A-R]{2}[0-9]{2}([A-X]{2})? in any letter case.
bool IsLocator(std::string_view text);

// The centre of the locator's square: of the six-character square, or of the four-character
// one; std::nullopt when the text is not a locator.
std::optional<GeoPoint> LocatorCentre(std::string_view locator);

// The locator in capitals, as the contest files write it.
std::string LocatorText(std::string_view locator);

// The four-character square a valid locator lies in, in capitals ("KN12" for "kn12pq").
std::string SquareOf(std::string_view locator);

// Great-circle distance on a sphere of 111.2 km per degree (law of cosines).
double DistanceKm(GeoPoint from, GeoPoint to);

// The great-circle initial bearing from one point towards the other, degrees from true north,
// clockwise, in [0, 360). Identical and antipodal points have no direction of their own: north
// (0) is given for them.
double InitialBearingDegrees(GeoPoint from, GeoPoint to);

// A distance as every text that says "km" gives it: the whole kilometres.
long WholeKm(double km);

// Points of a contact: the whole kilometres plus one, so identical squares score 1.
long PointsForDistance(double km);

} // namespace tessarin
