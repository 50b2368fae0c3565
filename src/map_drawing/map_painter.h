// SPDX-License-Identifier: GPL-3.0-or-later
// Draws the map of the log's contacts with a QPainter: the coast and borders where they are
// given, the grid of squares with their labels, the squares worked, the rings and bearings,
// the antenna's beam, the typed locator's bearing line and a dot for each contact, each band's
// dots in a colour of their own with a legend where there are several.
#pragma once

#include "map/map_content.h"
#include "map/map_grid.h"
#include "map/map_projection.h"

#include <QImage>
#include <QPainter>
#include <QStaticText>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace tessarin {

// A part of the plane, in km.
struct PlaneBox {
    double west, east, south, north;
    bool meets(const PlaneBox& other) const {
        return west <= other.east && other.west <= east && south <= other.north &&
               other.south <= north;
    }
};

// A line of the plane with the box around it, so that lines off the picture are passed over.
struct BoxedLine {
    PlaneLine points;
    PlaneBox box;
};

// The colour of the dots of a map's band, by its index in MapContent::bands(): the first
// band's is the one a map of one band has always had.
QColor BandDotColour(std::size_t band);

class MapPainter {
public:
    // Coastlines and borders to draw under the grid; none (the default) draws without them.
    void setShorelines(std::shared_ptr<const GeoLines> coasts,
                       std::shared_ptr<const GeoLines> borders);
    // The dot drawn larger, as the one pointed at.
    void setHighlighted(std::optional<std::size_t> dot) { highlighted_ = dot; }

    // Paints the whole picture of view's size. What only depends on the centre and the view's
    // reach (the grid, the shorelines, the squares' outlines) is kept from one call to the next.
    void paint(QPainter& painter, const MapContent& content, const MapView& view);

private:
    void prepare(const MapContent& content, const MapView& view);
    void paintShorelines(QPainter& painter, const MapView& view) const;
    void paintGrid(QPainter& painter, const MapView& view);
    void paintWorked(QPainter& painter, const MapContent& content, const MapView& view);
    void paintRingsAndBearings(QPainter& painter, const MapView& view,
                               const QRectF& captionBox) const;
    void paintBeamAndTypedLine(QPainter& painter, const MapContent& content,
                               const MapView& view) const;
    void paintDots(QPainter& painter, const MapContent& content, const MapView& view);
    void paintCaption(QPainter& painter, const QString& caption, const QRectF& box) const;
    void paintLegend(QPainter& painter, const MapContent& content, const QRectF& box) const;
    const QImage& dotImage(std::size_t band);

    std::shared_ptr<const GeoLines> coasts_;
    std::shared_ptr<const GeoLines> borders_;
    std::optional<std::size_t> highlighted_;
    // Kept for one centre.
    std::optional<GeoPoint> centre_;
    SquareGrid grid_;
    std::vector<BoxedLine> gridLines_;
    std::vector<BoxedLine> coastLines_;
    std::vector<BoxedLine> borderLines_;
    double shorelineRadiusKm_ = 0;
    std::unordered_map<std::string, PlaneLine> outlines_;
    std::vector<QImage> dots_; // by band
    std::unordered_map<std::string, QStaticText> labels_;
};

} // namespace tessarin
