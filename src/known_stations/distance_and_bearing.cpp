// SPDX-License-Identifier: GPL-3.0-or-later
#include "known_stations/distance_and_bearing.h"

#include "formats/locator.h"

#include <cmath>

namespace tessarin {

std::optional<DistanceAndBearing> DistanceAndBearingBetween(std::string_view ownLocator,
                                                            std::string_view stationLocator) {
    const std::optional<GeoPoint> own = LocatorCentre(ownLocator);
    const std::optional<GeoPoint> station = LocatorCentre(stationLocator);
    if (!own || !station)
        return std::nullopt;
    // The score's points are these whole kilometres plus one.
    const long km = WholeKm(DistanceKm(*own, *station));
    int degrees = static_cast<int>(std::lround(InitialBearingDegrees(*own, *station)));
    if (degrees == 360)
        degrees = 0;
    return DistanceAndBearing{LocatorText(stationLocator), km, degrees};
}

std::string DistanceAndBearingText(std::string_view ownLocator, std::string_view stationLocator) {
    if (!IsLocator(stationLocator))
        return {};
    const std::optional<DistanceAndBearing> line =
        DistanceAndBearingBetween(ownLocator, stationLocator);
    if (!line)
        return LocatorText(stationLocator) +
               "  no distance or bearing: the grid square on the set-up page is not a locator";
    return line->locator + "  " + std::to_string(line->km) + " km  " +
           std::to_string(line->degrees) + "\u00B0";
}

} // namespace tessarin
