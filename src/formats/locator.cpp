// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/locator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tessarin {

namespace {

constexpr double kKmPerDegree = 111.2;

char upper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool letterUpTo(char c, char last) {
    const char u = upper(c);
    return u >= 'A' && u <= last;
}

bool digit(char c) {
    return c >= '0' && c <= '9';
}

double radians(double degrees) {
    return degrees * std::numbers::pi / 180.0;
}

} // namespace

bool IsLocator(std::string_view text) {
    if (text.size() != 4 && text.size() != 6)
        return false;
    if (!letterUpTo(text[0], 'R') || !letterUpTo(text[1], 'R') || !digit(text[2]) ||
        !digit(text[3]))
        return false;
    return text.size() == 4 || (letterUpTo(text[4], 'X') && letterUpTo(text[5], 'X'));
}

std::optional<GeoPoint> LocatorCentre(std::string_view locator) {
    if (!IsLocator(locator))
        return std::nullopt;
    // Field 20 x 10 degrees, square 2 x 1 degrees, subsquare 5 x 2.5 minutes.
    double longitude = -180.0 + (upper(locator[0]) - 'A') * 20.0 + (locator[2] - '0') * 2.0;
    double latitude = -90.0 + (upper(locator[1]) - 'A') * 10.0 + (locator[3] - '0') * 1.0;
    if (locator.size() == 6) {
        longitude += (upper(locator[4]) - 'A') * (2.0 / 24.0) + 1.0 / 24.0;
        latitude += (upper(locator[5]) - 'A') * (1.0 / 24.0) + 0.5 / 24.0;
    } else {
        longitude += 1.0;
        latitude += 0.5;
    }
    return GeoPoint{latitude, longitude};
}

std::string LocatorText(std::string_view locator) {
    std::string text(locator);
    std::transform(text.begin(), text.end(), text.begin(), upper);
    return text;
}

std::string SquareOf(std::string_view locator) {
    return LocatorText(locator.substr(0, 4));
}

double DistanceKm(GeoPoint from, GeoPoint to) {
    const double cosine = std::sin(radians(from.latitude)) * std::sin(radians(to.latitude)) +
                          std::cos(radians(from.latitude)) * std::cos(radians(to.latitude)) *
                              std::cos(radians(to.longitude - from.longitude));
    // Rounding may carry the cosine of identical points just past 1.
    const double angle = std::acos(std::clamp(cosine, -1.0, 1.0));
    return angle * 180.0 / std::numbers::pi * kKmPerDegree;
}

double InitialBearingDegrees(GeoPoint from, GeoPoint to) {
    const double deltaLongitude = radians(to.longitude - from.longitude);
    const double east = std::sin(deltaLongitude) * std::cos(radians(to.latitude));
    const double north = std::cos(radians(from.latitude)) * std::sin(radians(to.latitude)) -
                         std::sin(radians(from.latitude)) * std::cos(radians(to.latitude)) *
                             std::cos(deltaLongitude);
    // Both vanish (up to rounding) only where every direction or none leads there; atan2 of
    // rounding noise would give an arbitrary bearing.
    constexpr double kNoDirection = 1e-12;
    if (std::abs(east) < kNoDirection && std::abs(north) < kNoDirection)
        return 0;
    const double degrees = std::atan2(east, north) * 180.0 / std::numbers::pi;
    return degrees < 0 ? degrees + 360.0 : degrees;
}

long WholeKm(double km) {
    return static_cast<long>(std::floor(km));
}

long PointsForDistance(double km) {
    return WholeKm(km) + 1;
}

} // namespace tessarin
