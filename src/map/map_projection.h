// SPDX-License-Identifier: GPL-3.0-or-later
// The azimuthal equidistant projection centred on the own locator: a straight line from the
// centre is the great-circle bearing and the radius the distance, on the sphere the contest's
// distances are scored on. MapView places that plane on a picture of some size, zoomed and moved.
#pragma once

#include "formats/locator.h"

namespace tessarin {

// A point of the projection's plane in km: east and north of the centre.
struct PlanePoint {
    double east = 0;
    double north = 0;
};

struct BearingDistance {
    double bearing = 0; // degrees from true north, clockwise, [0, 360)
    double km = 0;
};

// The point at that bearing and distance from the centre, and back.
PlanePoint PlaneOf(BearingDistance polar);
BearingDistance PolarOf(PlanePoint point);

class AzimuthalProjection {
public:
    explicit AzimuthalProjection(GeoPoint centre) : centre_(centre) {}
    GeoPoint centre() const { return centre_; }
    // Bearing and distance as the score and the entry row compute them (formats/locator).
    BearingDistance polar(GeoPoint point) const;
    PlanePoint project(GeoPoint point) const { return PlaneOf(polar(point)); }

private:
    GeoPoint centre_;
};

// A point of a picture in pixels: right and down from its top left corner.
struct PixelPoint {
    double x = 0;
    double y = 0;
};

// Where the plane lies on a picture: its scale and the plane point at the picture's middle.
// North is up.
class MapView {
public:
    MapView(double width, double height);

    double width() const { return width_; }
    double height() const { return height_; }
    double kmPerPixel() const { return kmPerPixel_; }
    PlanePoint middle() const { return middle_; }

    // Keeps the scale and the plane point at the middle.
    void resize(double width, double height);
    // The circle of that radius around the centre fills the picture's shorter side, with a
    // margin for the labels; a radius under 50 km is shown as 50 km.
    void fit(double radiusKm);
    // Magnifies by `factor` (> 1 closer), keeping the plane point under `about` in its place;
    // the scale stays between 0.01 km and 200 km a pixel.
    void zoom(double factor, PixelPoint about);
    // The plane follows a drag of the picture by so many pixels.
    void pan(double dx, double dy);

    PixelPoint toPixel(PlanePoint point) const {
        return {width_ / 2 + (point.east - middle_.east) / kmPerPixel_,
                height_ / 2 - (point.north - middle_.north) / kmPerPixel_};
    }
    PlanePoint toPlane(PixelPoint pixel) const;
    // The distance from the centre of the projection to the farthest corner of the picture.
    double visibleRadiusKm() const;

private:
    double width_;
    double height_;
    double kmPerPixel_ = 1;
    PlanePoint middle_;
};

} // namespace tessarin
