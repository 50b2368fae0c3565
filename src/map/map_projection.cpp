// SPDX-License-Identifier: GPL-3.0-or-later
#include "map/map_projection.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tessarin {

namespace {

constexpr double kRadiansPerDegree = std::numbers::pi / 180.0;
constexpr double kSmallestFitKm = 50;
constexpr double kFewestKmPerPixel = 0.01;
constexpr double kMostKmPerPixel = 200;
// The fitted circle's radius as a share of half the shorter side: room for the ring labels.
constexpr double kFitShare = 0.88;

} // namespace

PlanePoint PlaneOf(BearingDistance polar) {
    const double angle = polar.bearing * kRadiansPerDegree;
    return {polar.km * std::sin(angle), polar.km * std::cos(angle)};
}

BearingDistance PolarOf(PlanePoint point) {
    const double km = std::hypot(point.east, point.north);
    if (km == 0)
        return {0, 0};
    double bearing = std::atan2(point.east, point.north) / kRadiansPerDegree;
    if (bearing < 0)
        bearing += 360;
    if (bearing >= 360)
        bearing -= 360;
    return {bearing, km};
}

BearingDistance AzimuthalProjection::polar(GeoPoint point) const {
    return {InitialBearingDegrees(centre_, point), DistanceKm(centre_, point)};
}

MapView::MapView(double width, double height) : width_(width), height_(height) {
    fit(0);
}

void MapView::resize(double width, double height) {
    width_ = width;
    height_ = height;
}

void MapView::fit(double radiusKm) {
    const double halfSide = std::max(1.0, std::min(width_, height_) / 2 * kFitShare);
    kmPerPixel_ = std::clamp(std::max(radiusKm, kSmallestFitKm) / halfSide, kFewestKmPerPixel,
                             kMostKmPerPixel);
    middle_ = {};
}

void MapView::zoom(double factor, PixelPoint about) {
    if (!(factor > 0))
        return;
    const PlanePoint held = toPlane(about);
    kmPerPixel_ = std::clamp(kmPerPixel_ / factor, kFewestKmPerPixel, kMostKmPerPixel);
    const PixelPoint moved = toPixel(held);
    pan(about.x - moved.x, about.y - moved.y);
}

void MapView::pan(double dx, double dy) {
    middle_.east -= dx * kmPerPixel_;
    middle_.north += dy * kmPerPixel_;
}

PlanePoint MapView::toPlane(PixelPoint pixel) const {
    return {middle_.east + (pixel.x - width_ / 2) * kmPerPixel_,
            middle_.north - (pixel.y - height_ / 2) * kmPerPixel_};
}

double MapView::visibleRadiusKm() const {
    double farthest = 0;
    for (const PixelPoint corner : {PixelPoint{0, 0}, PixelPoint{width_, 0}, PixelPoint{0, height_},
                                    PixelPoint{width_, height_}}) {
        const PlanePoint p = toPlane(corner);
        farthest = std::max(farthest, std::hypot(p.east, p.north));
    }
    return farthest;
}

} // namespace tessarin
