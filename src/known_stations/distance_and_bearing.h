// SPDX-License-Identifier: GPL-3.0-or-later
// The line beside the entry row that tells where a station's locator lies from the own one:
// the locator, the distance in whole km (the score's points are these plus one) and the bearing
// in whole degrees.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tessarin {

struct DistanceAndBearing {
    std::string locator; // the station's, in capitals
    long km = 0;         // whole kilometres between the centres of the two squares
    int degrees = 0;     // initial great-circle bearing, true north, 0 to 359
};

// std::nullopt unless both are locators (four or six characters, any letter case).
std::optional<DistanceAndBearing> DistanceAndBearingBetween(std::string_view ownLocator,
                                                            std::string_view stationLocator);

// "KN05FJ  233 km  127°"; empty while the station's square is not a locator; with such a
// square and no valid own locator, what is missing.
std::string DistanceAndBearingText(std::string_view ownLocator, std::string_view stationLocator);

} // namespace tessarin
