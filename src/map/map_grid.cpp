// SPDX-License-Identifier: GPL-3.0-or-later
#include "map/map_grid.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tessarin {

namespace {

constexpr double kKmPerDegree = 111.2; // the sphere of formats/locator
constexpr double kWholeGlobeKm = 20000;
// Points along a grid line, close enough that its curve looks smooth: a quarter of a degree
// near the centre, where the map is seen closely, a degree on a map of a continent.
double LineStepDegrees(double radiusKm) {
    return radiusKm < 1500 ? 0.25 : 1.0;
}
constexpr int kOutlinePointsPerEdge = 8;

struct LatitudeRange {
    double south;
    double north;
};

struct LongitudeRange {
    double west;
    double east;
};

LatitudeRange LatitudesWithin(GeoPoint centre, double radiusKm) {
    const double reach = radiusKm / kKmPerDegree;
    return {std::max(-90.0, std::floor(centre.latitude - reach)),
            std::min(90.0, std::ceil(centre.latitude + reach))};
}

// Whole even degrees; the whole globe once the circle reaches a pole or half the world.
LongitudeRange LongitudesWithin(GeoPoint centre, double radiusKm, LatitudeRange latitudes) {
    const double widest = std::max(std::abs(latitudes.south), std::abs(latitudes.north));
    const double reach = radiusKm / kKmPerDegree;
    if (widest >= 89 || radiusKm >= kWholeGlobeKm / 2)
        return {-180, 180};
    const double spread = reach / std::cos(widest * std::numbers::pi / 180);
    if (spread >= 180)
        return {-180, 180};
    return {2 * std::floor((centre.longitude - spread) / 2),
            2 * std::ceil((centre.longitude + spread) / 2)};
}

double Wrapped(double longitude) {
    while (longitude >= 180)
        longitude -= 360;
    while (longitude < -180)
        longitude += 360;
    return longitude;
}

// Adds the line's pieces that lie within the circle.
void AddInside(const AzimuthalProjection& projection, double radiusKm,
               const std::vector<GeoPoint>& points, std::vector<PlaneLine>& lines) {
    PlaneLine piece;
    for (const GeoPoint& point : points) {
        const BearingDistance polar = projection.polar(point);
        if (polar.km <= radiusKm) {
            piece.push_back(PlaneOf(polar));
            continue;
        }
        if (piece.size() > 1)
            lines.push_back(std::move(piece));
        piece.clear();
    }
    if (piece.size() > 1)
        lines.push_back(std::move(piece));
}

} // namespace

std::string SquareAt(GeoPoint point) {
    const double lon = std::clamp(Wrapped(point.longitude) + 180, 0.0, 359.999999);
    const double lat = std::clamp(point.latitude + 90, 0.0, 179.999999);
    const int lonSteps = static_cast<int>(lon / 2); // 0..179
    const int latSteps = static_cast<int>(lat);     // 0..179
    return {static_cast<char>('A' + lonSteps / 10), static_cast<char>('A' + latSteps / 10),
            static_cast<char>('0' + lonSteps % 10), static_cast<char>('0' + latSteps % 10)};
}

SquareGrid GridWithin(const AzimuthalProjection& projection, double radiusKm) {
    SquareGrid grid;
    grid.radiusKm = radiusKm;
    const GeoPoint centre = projection.centre();
    const LatitudeRange lats = LatitudesWithin(centre, radiusKm);
    const LongitudeRange lons = LongitudesWithin(centre, radiusKm, lats);
    const bool wholeCircle = lons.east - lons.west >= 360;
    const double lastMeridian = wholeCircle ? lons.east - 2 : lons.east;
    const double step = LineStepDegrees(radiusKm);
    std::vector<GeoPoint> points;
    for (double lon = lons.west; lon <= lastMeridian; lon += 2) {
        points.clear();
        for (double lat = lats.south; lat <= lats.north; lat += step)
            points.push_back({lat, Wrapped(lon)});
        AddInside(projection, radiusKm, points, grid.lines);
    }
    for (double lat = std::max(-89.0, lats.south); lat <= std::min(89.0, lats.north); lat += 1) {
        points.clear();
        for (double lon = lons.west; lon <= lons.east; lon += step)
            points.push_back({lat, Wrapped(lon)});
        AddInside(projection, radiusKm, points, grid.lines);
    }
    for (double lat = lats.south + 0.5; lat < lats.north; lat += 1) {
        for (double lon = lons.west + 1; lon < lons.east; lon += 2) {
            const GeoPoint middle{lat, Wrapped(lon)};
            const BearingDistance polar = projection.polar(middle);
            if (polar.km <= radiusKm)
                grid.labels.push_back({SquareAt(middle), PlaneOf(polar)});
        }
    }
    return grid;
}

PlaneLine SquareOutline(const AzimuthalProjection& projection, std::string_view square) {
    if (square.size() < 4 || !IsLocator(square.substr(0, 4)))
        return {};
    const std::optional<GeoPoint> middle = LocatorCentre(square.substr(0, 4));
    const double west = middle->longitude - 1;
    const double south = middle->latitude - 0.5;
    const GeoPoint corners[] = {
        {south, west}, {south + 1, west}, {south + 1, west + 2}, {south, west + 2}, {south, west}};
    PlaneLine outline;
    for (int edge = 0; edge < 4; ++edge) {
        const GeoPoint from = corners[edge];
        const GeoPoint to = corners[edge + 1];
        for (int step = 0; step < kOutlinePointsPerEdge; ++step) {
            const double share = static_cast<double>(step) / kOutlinePointsPerEdge;
            outline.push_back(
                projection.project({from.latitude + (to.latitude - from.latitude) * share,
                                    from.longitude + (to.longitude - from.longitude) * share}));
        }
    }
    outline.push_back(outline.front());
    return outline;
}

double RingStepKm(double radiusKm) {
    const double wanted = std::max(radiusKm, 1.0) / 4;
    const double power = std::pow(10.0, std::floor(std::log10(wanted)));
    for (const double multiple : {1.0, 2.0, 2.5, 5.0, 10.0}) {
        if (multiple * power * 6 >= radiusKm)
            return multiple * power;
    }
    return 10 * power;
}

std::vector<double> RingsKm(double radiusKm) {
    const double step = RingStepKm(radiusKm);
    std::vector<double> rings;
    for (double km = step; km <= radiusKm * (1 + 1e-9); km += step)
        rings.push_back(km);
    return rings;
}

} // namespace tessarin
