// SPDX-License-Identifier: GPL-3.0-or-later
#include "map_drawing/map_painter.h"

#include <QFontMetricsF>
#include <QPaintEngine>
#include <QPainterPath>
#include <QPolygonF>
#include <QStaticText>
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace tessarin {

namespace {

constexpr double kWholeGlobeKm = 20050;
constexpr double kKmPerDegree = 111.2;
// Below this width in pixels a square's grid line is left out, below the other its label.
constexpr double kSmallestGridPixels = 8;
constexpr double kSmallestLabelPixels = 34;
// A shoreline that jumps this far between two points has crossed the far side of the globe.
constexpr double kShorelineJumpKm = 1500;
constexpr double kDotRadius = 3.5;
constexpr double kBeamHalfWidthDegrees = 15;

const QColor kBackground(250, 250, 247);
const QColor kCoast(120, 140, 160);
const QColor kBorder(150, 135, 170);
const QColor kGrid(214, 214, 208);
const QColor kGridLabel(150, 150, 145);
const QColor kWorked(70, 160, 90, 70);
const QColor kRing(120, 120, 120);
const QColor kBearing(185, 185, 185);
const QColor kBeam(240, 150, 30, 60);
const QColor kTyped(20, 90, 200);
const QColor kText(40, 40, 40);
// Told apart by most eyes, colour-blind ones included, and none the typed locator's blue.
const std::array kBandDots{QColor(190, 30, 30),  QColor(0, 114, 178),   QColor(0, 158, 115),
                           QColor(230, 159, 0),  QColor(204, 121, 167), QColor(86, 180, 233),
                           QColor(240, 228, 66), QColor(90, 90, 90)};

QPointF Pixel(const MapView& view, PlanePoint point) {
    const PixelPoint pixel = view.toPixel(point);
    return {pixel.x, pixel.y};
}

QPolygonF Polygon(const MapView& view, const PlaneLine& line) {
    QPolygonF polygon;
    polygon.reserve(static_cast<qsizetype>(line.size()));
    for (const PlanePoint& point : line)
        polygon.append(Pixel(view, point));
    return polygon;
}

// The plane's part the picture shows, with a margin.
PlaneBox Shown(const MapView& view) {
    const PlanePoint topLeft = view.toPlane({-2, -2});
    const PlanePoint bottomRight = view.toPlane({view.width() + 2, view.height() + 2});
    return {topLeft.east, bottomRight.east, bottomRight.north, topLeft.north};
}

PlaneBox BoxOf(const PlaneLine& line) {
    PlaneBox box{line.front().east, line.front().east, line.front().north, line.front().north};
    for (const PlanePoint& point : line) {
        box.west = std::min(box.west, point.east);
        box.east = std::max(box.east, point.east);
        box.south = std::min(box.south, point.north);
        box.north = std::max(box.north, point.north);
    }
    return box;
}

// Draws the lines that cross the picture, each without the points that lie within a pixel of
// the point before (a coast of thousands of points is a few hundred pixels long).
void DrawLines(QPainter& painter, const MapView& view, const std::vector<BoxedLine>& lines) {
    const PlaneBox shown = Shown(view);
    QPolygonF polygon;
    for (const BoxedLine& line : lines) {
        if (!shown.meets(line.box))
            continue;
        polygon.clear();
        for (const PlanePoint& point : line.points) {
            const QPointF at = Pixel(view, point);
            if (!polygon.isEmpty() && std::abs(at.x() - polygon.back().x()) < 1 &&
                std::abs(at.y() - polygon.back().y()) < 1)
                continue;
            polygon.append(at);
        }
        const QPointF last = Pixel(view, line.points.back());
        if (polygon.back() != last)
            polygon.append(last);
        painter.drawPolyline(polygon);
    }
}

std::vector<BoxedLine> Boxed(std::vector<PlaneLine> lines) {
    std::vector<BoxedLine> boxed;
    boxed.reserve(lines.size());
    for (PlaneLine& line : lines) {
        const PlaneBox box = BoxOf(line);
        boxed.push_back({std::move(line), box});
    }
    return boxed;
}

std::vector<PlaneLine> Projected(const AzimuthalProjection& projection, const GeoLines& lines,
                                 double radiusKm) {
    std::vector<PlaneLine> projected;
    for (const std::vector<GeoPoint>& line : lines) {
        PlaneLine piece;
        for (const GeoPoint& point : line) {
            const BearingDistance polar = projection.polar(point);
            const PlanePoint at = PlaneOf(polar);
            const bool breaks =
                polar.km > radiusKm ||
                (!piece.empty() && std::hypot(at.east - piece.back().east,
                                              at.north - piece.back().north) > kShorelineJumpKm);
            if (breaks) {
                if (piece.size() > 1)
                    projected.push_back(std::move(piece));
                piece.clear();
                if (polar.km > radiusKm)
                    continue;
            }
            piece.push_back(at);
        }
        if (piece.size() > 1)
            projected.push_back(std::move(piece));
    }
    return projected;
}

// The width of a square in pixels near the centre: 2° of longitude.
double SquarePixels(const AzimuthalProjection& projection, const MapView& view) {
    const double km =
        2 * kKmPerDegree * std::cos(projection.centre().latitude * std::numbers::pi / 180);
    return std::max(km, 1.0) / view.kmPerPixel();
}

// One dot as the painter draws it, on a transparent square of whole pixels.
QImage DotImage(const QColor& colour) {
    const int side = 2 * static_cast<int>(std::ceil(kDotRadius + 1)) + 1;
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(Qt::white, 1));
    painter.setBrush(colour);
    painter.drawEllipse(QPointF(side / 2.0, side / 2.0), kDotRadius, kDotRadius);
    return image;
}

QString KmText(double km) {
    return QString::number(km, 'f', km < 10 ? 1 : 0) + QStringLiteral(" km");
}

QString CaptionText(const MapContent& content) {
    if (!content.projection())
        return QStringLiteral("The map needs your grid square on the set-up page");
    QString caption = QString::fromStdString(LocatorText(content.ownLocator())) +
                      QStringLiteral(" · %1 on the map · %2 squares")
                          .arg(content.dots().size())
                          .arg(content.workedSquares().size());
    if (content.farthest())
        caption += QStringLiteral(" · farthest ") +
                   QString::fromStdString(content.dots()[*content.farthest()].station) + " " +
                   KmText(std::floor(content.farthestKm()));
    return caption;
}

QFont CaptionFont(QFont font) {
    font.setPixelSize(13);
    return font;
}

QRectF CaptionBox(const QFont& font, const QString& caption) {
    const QFontMetricsF metrics(font);
    return QRectF(8, 8, metrics.horizontalAdvance(caption) + 12, metrics.height() + 6);
}

constexpr double kLegendRowGap = 2;

// Below the caption, a row for each band: only a map of several bands has a legend.
QRectF LegendBox(const QFont& font, const MapContent& content, const QRectF& caption) {
    if (content.bands().size() < 2)
        return {};
    const QFontMetricsF metrics(font);
    double widest = 0;
    for (const std::string& band : content.bands())
        widest = std::max(widest, metrics.horizontalAdvance(QString::fromStdString(band)));
    const double rows = static_cast<double>(content.bands().size());
    return QRectF(caption.left(), caption.bottom() + 4, widest + 4 * kDotRadius + 18,
                  rows * (metrics.height() + kLegendRowGap) + 6);
}

} // namespace

QColor BandDotColour(std::size_t band) {
    return kBandDots[band % kBandDots.size()];
}

void MapPainter::setShorelines(std::shared_ptr<const GeoLines> coasts,
                               std::shared_ptr<const GeoLines> borders) {
    coasts_ = std::move(coasts);
    borders_ = std::move(borders);
    shorelineRadiusKm_ = 0;
    coastLines_.clear();
    borderLines_.clear();
}

void MapPainter::prepare(const MapContent& content, const MapView& view) {
    const AzimuthalProjection& projection = *content.projection();
    const GeoPoint centre = projection.centre();
    if (!centre_ || centre_->latitude != centre.latitude ||
        centre_->longitude != centre.longitude) {
        centre_ = centre;
        grid_ = {};
        gridLines_.clear();
        outlines_.clear();
        shorelineRadiusKm_ = 0;
    }
    const double reach = std::min(view.visibleRadiusKm(), kWholeGlobeKm);
    // The grid is made again when the view reaches past it, or shows a small part of it.
    if (SquarePixels(projection, view) >= kSmallestGridPixels &&
        (grid_.radiusKm < reach || grid_.radiusKm > 4 * reach)) {
        grid_ = GridWithin(projection, std::min(reach * 1.5, kWholeGlobeKm));
        gridLines_ = Boxed(std::move(grid_.lines));
    }
    if ((coasts_ || borders_) && shorelineRadiusKm_ < reach) {
        shorelineRadiusKm_ = std::min(std::max(reach * 2, 3000.0), kWholeGlobeKm);
        coastLines_ = Boxed(coasts_ ? Projected(projection, *coasts_, shorelineRadiusKm_)
                                    : std::vector<PlaneLine>());
        borderLines_ = Boxed(borders_ ? Projected(projection, *borders_, shorelineRadiusKm_)
                                      : std::vector<PlaneLine>());
    }
}

void MapPainter::paint(QPainter& painter, const MapContent& content, const MapView& view) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillRect(QRectF(0, 0, view.width(), view.height()), kBackground);
    QFont font = painter.font();
    font.setPixelSize(11);
    painter.setFont(font);
    const QString caption = CaptionText(content);
    const QRectF captionBox = CaptionBox(CaptionFont(font), caption);
    const QRectF legendBox = content.projection() ? LegendBox(font, content, captionBox) : QRectF();
    if (content.projection()) {
        prepare(content, view);
        paintShorelines(painter, view);
        paintWorked(painter, content, view);
        paintGrid(painter, view);
        paintRingsAndBearings(painter, view,
                              legendBox.isNull() ? captionBox : captionBox.united(legendBox));
        paintBeamAndTypedLine(painter, content, view);
        paintDots(painter, content, view);
    }
    if (!legendBox.isNull())
        paintLegend(painter, content, legendBox);
    paintCaption(painter, caption, captionBox);
    painter.restore();
}

void MapPainter::paintShorelines(QPainter& painter, const MapView& view) const {
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(kBorder, 1));
    DrawLines(painter, view, borderLines_);
    painter.setPen(QPen(kCoast, 1));
    DrawLines(painter, view, coastLines_);
}

void MapPainter::paintGrid(QPainter& painter, const MapView& view) {
    const AzimuthalProjection projection(*centre_);
    const double squarePixels = SquarePixels(projection, view);
    if (squarePixels < kSmallestGridPixels)
        return;
    // Hairlines of one colour need no smoothing, and are drawn much faster without.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(kGrid, 1));
    DrawLines(painter, view, gridLines_);
    painter.setRenderHint(QPainter::Antialiasing, true);
    if (squarePixels < kSmallestLabelPixels)
        return;
    painter.setPen(kGridLabel);
    const QRectF picture(0, 0, view.width(), view.height());
    for (const SquareLabel& label : grid_.labels) {
        const QPointF at = Pixel(view, label.at);
        if (!picture.contains(at))
            continue;
        // Laid out once, not at every paint.
        auto text = labels_.find(label.square);
        if (text == labels_.end()) {
            text = labels_.emplace(label.square, QStaticText(QString::fromStdString(label.square)))
                       .first;
            text->second.setPerformanceHint(QStaticText::AggressiveCaching);
            text->second.prepare(QTransform(), painter.font());
        }
        const QSizeF size = text->second.size();
        painter.drawStaticText(QPointF(at.x() - size.width() / 2, at.y() - size.height() / 2),
                               text->second);
    }
}

void MapPainter::paintWorked(QPainter& painter, const MapContent& content, const MapView& view) {
    const AzimuthalProjection& projection = *content.projection();
    painter.setPen(Qt::NoPen);
    painter.setBrush(kWorked);
    for (const std::string& square : content.workedSquares()) {
        auto found = outlines_.find(square);
        if (found == outlines_.end())
            found = outlines_.emplace(square, SquareOutline(projection, square)).first;
        painter.drawPolygon(Polygon(view, found->second));
    }
}

void MapPainter::paintRingsAndBearings(QPainter& painter, const MapView& view,
                                       const QRectF& captionBox) const {
    const QPointF centre = Pixel(view, {});
    const double reach = std::min(view.visibleRadiusKm(), kWholeGlobeKm);
    // Rings a round step apart across the picture's shorter half.
    const double halfSideKm = std::min(view.width(), view.height()) / 2 * view.kmPerPixel();
    const double step = RingStepKm(halfSideKm);
    painter.setBrush(Qt::NoBrush);
    const double outer = std::floor(reach / step) * step;
    painter.setPen(QPen(kBearing, 1, Qt::DotLine));
    for (int degrees = 0; degrees < 360; degrees += 30) {
        const QPointF end = Pixel(view, PlaneOf({static_cast<double>(degrees), reach}));
        painter.drawLine(centre, end);
    }
    painter.setPen(QPen(kRing, 1));
    const QFontMetricsF metrics(painter.font());
    const QRectF picture(0, 0, view.width(), view.height());
    for (double km = step; km <= reach; km += step) {
        const double radius = km / view.kmPerPixel();
        painter.drawEllipse(centre, radius, radius);
        // A ring's km at its top, left out where the caption or the picture's edge would cut
        // it: the other rings give the step.
        const QString text = KmText(km);
        const QRectF ink(centre.x() + 3, centre.y() - radius - 3 - metrics.ascent(),
                         metrics.horizontalAdvance(text), metrics.height());
        if (picture.contains(ink) && !ink.intersects(captionBox))
            painter.drawText(QPointF(ink.left(), ink.top() + metrics.ascent()), text);
    }
    // The bearings' degrees just inside the outermost ring the picture shows whole, or its
    // edge.
    const double labelKm = std::max(step, std::min(outer, halfSideKm * 0.93));
    painter.setPen(kText);
    for (int degrees = 0; degrees < 360; degrees += 30) {
        const QPointF at = Pixel(view, PlaneOf({static_cast<double>(degrees), labelKm}));
        painter.drawText(QRectF(at.x() - 20, at.y() - 8, 40, 16), Qt::AlignCenter,
                         QString::number(degrees) + QChar(0x00B0));
    }
}

void MapPainter::paintBeamAndTypedLine(QPainter& painter, const MapContent& content,
                                       const MapView& view) const {
    const QPointF centre = Pixel(view, {});
    const double reach = std::min(view.visibleRadiusKm(), kWholeGlobeKm);
    if (const std::optional<double>& heading = content.antennaHeading()) {
        const double radius = reach / view.kmPerPixel();
        QPainterPath beam(centre);
        // Qt's angles run anticlockwise from east.
        beam.arcTo(QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius),
                   90 - *heading - kBeamHalfWidthDegrees, 2 * kBeamHalfWidthDegrees);
        beam.closeSubpath();
        painter.setPen(Qt::NoPen);
        painter.setBrush(kBeam);
        painter.drawPath(beam);
    }
    if (const std::optional<TypedLocator>& typed = content.typedLocator()) {
        painter.setPen(QPen(kTyped, 1.5));
        painter.drawLine(centre, Pixel(view, PlaneOf({typed->polar.bearing, reach})));
        const QPointF at = Pixel(view, typed->at);
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(at, 6, 6);
        painter.drawText(QPointF(at.x() + 9, at.y() - 6), QString::fromStdString(typed->locator));
    }
}

const QImage& MapPainter::dotImage(std::size_t band) {
    const std::size_t colour = band % kBandDots.size();
    if (dots_.size() <= colour)
        dots_.resize(colour + 1);
    if (dots_[colour].isNull())
        dots_[colour] = DotImage(kBandDots[colour]);
    return dots_[colour];
}

void MapPainter::paintDots(QPainter& painter, const MapContent& content, const MapView& view) {
    painter.setPen(QPen(Qt::white, 1));
    const QRectF shown(-kDotRadius, -kDotRadius, view.width() + 2 * kDotRadius,
                       view.height() + 2 * kDotRadius);
    // On pixels one dot drawn once and copied is several times faster than each dot drawn; a
    // drawing (SVG) gets a circle for each.
    const bool onPixels = painter.paintEngine()->type() == QPaintEngine::Raster;
    for (const MapSpot& spot : content.spots()) {
        const QPointF at = Pixel(view, spot.at);
        if (!shown.contains(at))
            continue;
        if (onPixels) {
            const QImage& dot = dotImage(spot.band);
            const QPointF middle(dot.width() / 2.0, dot.height() / 2.0);
            painter.drawImage(
                QPointF(std::round(at.x() - middle.x()), std::round(at.y() - middle.y())), dot);
        } else {
            painter.setBrush(BandDotColour(spot.band));
            painter.drawEllipse(at, kDotRadius, kDotRadius);
        }
    }
    // The own station.
    const QPointF centre = Pixel(view, {});
    painter.setPen(QPen(kText, 2));
    painter.drawLine(centre - QPointF(6, 0), centre + QPointF(6, 0));
    painter.drawLine(centre - QPointF(0, 6), centre + QPointF(0, 6));
    if (highlighted_ && *highlighted_ < content.dots().size()) {
        painter.setPen(QPen(kText, 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(Pixel(view, content.dots()[*highlighted_].at), 7, 7);
    }
}

void MapPainter::paintLegend(QPainter& painter, const MapContent& content,
                             const QRectF& box) const {
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 220));
    painter.drawRect(box);
    const QFontMetricsF metrics(painter.font());
    const double row = metrics.height() + kLegendRowGap;
    for (std::size_t band = 0; band < content.bands().size(); ++band) {
        const double top = box.top() + 3 + static_cast<double>(band) * row;
        painter.setPen(QPen(Qt::white, 1));
        painter.setBrush(BandDotColour(band));
        painter.drawEllipse(QPointF(box.left() + 6 + kDotRadius, top + row / 2), kDotRadius,
                            kDotRadius);
        painter.setPen(kText);
        painter.drawText(QPointF(box.left() + 12 + 2 * kDotRadius, top + metrics.ascent()),
                         QString::fromStdString(content.bands()[band]));
    }
}

void MapPainter::paintCaption(QPainter& painter, const QString& caption, const QRectF& box) const {
    painter.setFont(CaptionFont(painter.font()));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 220));
    painter.drawRect(box);
    painter.setPen(kText);
    painter.drawText(box, Qt::AlignCenter, caption);
}

} // namespace tessarin
