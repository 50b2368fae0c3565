// SPDX-License-Identifier: GPL-3.0-or-later
// The fixed drawing of the map as plane data: the grid of four-character squares (2° of
// longitude by 1° of latitude) with their labels, a square's outline, the rings of distance and
// the bearing marks.
#pragma once

#include "map/map_projection.h"

#include <string>
#include <vector>

namespace tessarin {

using PlaneLine = std::vector<PlanePoint>;
// Lines on the globe: coasts and borders.
using GeoLines = std::vector<std::vector<GeoPoint>>;

struct SquareLabel {
    std::string square; // "KN12"
    PlanePoint at;      // the square's centre
};

struct SquareGrid {
    double radiusKm = 0; // what it covers
    std::vector<PlaneLine> lines;
    std::vector<SquareLabel> labels;
};

// The grid lines (meridians every 2°, parallels every 1°) and the labels of the squares whose
// centre lies within `radiusKm` of the projection's centre, each line cut where it leaves the
// circle. A radius past 20,000 km is the whole globe.
SquareGrid GridWithin(const AzimuthalProjection& projection, double radiusKm);

// The four-character square a point lies in ("KN12"); the poles' row and the antimeridian
// belong to the squares below and west of them.
std::string SquareAt(GeoPoint point);

// The outline of a four-character square ("KN12", "kn12"), closed, its edges bent as the
// projection bends them; empty when the text is not a square.
PlaneLine SquareOutline(const AzimuthalProjection& projection, std::string_view square);

// A round step for the rings of distance, so that a circle of `radiusKm` holds three to six of
// them: 1, 2, 2.5 or 5 times a power of ten km.
double RingStepKm(double radiusKm);

// The radii of the rings, a step apart, up to and including `radiusKm`.
std::vector<double> RingsKm(double radiusKm);

} // namespace tessarin
