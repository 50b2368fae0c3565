// SPDX-License-Identifier: GPL-3.0-or-later
// The map window: the log's contacts around the own locator in a window of its own beside the
// entry page, following each contact as it is logged. The wheel zooms, a drag moves, F or Home
// fits the farthest contact again, pointing at a dot names it; "Save map…" writes PNG or SVG.
#pragma once

#include "map/map_content.h"
#include "map/map_projection.h"
#include "map_drawing/map_painter.h"

#include <QWidget>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>

class QLabel;
class QSpinBox;
class QThread;

namespace tessarin {
struct Shorelines;
}

namespace tessarin {

// The map itself: paints the content and takes the pointer.
class MapCanvas : public QWidget {
    Q_OBJECT
public:
    MapCanvas(const MapContent& content, MapPainter& painter, QWidget* parent = nullptr);

    const MapView& view() const { return view_; }
    // Fits the farthest contact into the canvas.
    void fitToLog();
    // The operator zoomed or moved the map since it was last fitted.
    bool movedByOperator() const { return moved_; }

Q_SIGNALS:
    // The text of the dot pointed at; empty when the pointer left it.
    void pointedAt(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void point(QPointF at);

    const MapContent& content_;
    MapPainter& painter_;
    MapView view_;
    std::optional<QPointF> dragFrom_;
    std::optional<std::size_t> pointed_;
    bool moved_ = false;
};

class MapWindow : public QWidget {
    Q_OBJECT
public:
    explicit MapWindow(QWidget* parent = nullptr);
    ~MapWindow() override;

    // The log as it stands: new contacts are added, another log is shown afresh. The map is
    // fitted again while the operator has not zoomed or moved it since it was last fitted.
    void follow(const std::string& ownLocator, std::span<const Contact> contacts);
    // The SQUARE being typed on the entry row: its bearing line while it is a locator.
    void setTypedLocator(const std::string& text);
    // The antenna's heading, where a rotator tells it; none hides the beam.
    void setAntennaHeading(std::optional<double> degrees);

    // Where the log is saved, asked at each save: the map never replaces it (or a recovery
    // copy), as an export never does.
    void setLogFile(std::function<std::filesystem::path()> logFile) {
        logFile_ = std::move(logFile);
    }

    const MapContent& content() const { return content_; }
    MapCanvas& canvas() { return *canvas_; }
    // Coastlines and borders to draw from now on.
    void setShorelines(std::shared_ptr<const GeoLines> coasts,
                       std::shared_ptr<const GeoLines> borders);
    // The coastlines are read on a thread of their own when the window first shows; true once
    // they have been drawn or found missing.
    bool shorelinesSettled() const { return shorelinesSettled_; }

    // Whether a picture is being drawn and written.
    bool saving() const;

Q_SIGNALS:
    // A save asked for has ended, written or reported.
    void mapSaved();

public Q_SLOTS:
    // Asks for a file and writes the map there at the size chosen, on a thread of its own.
    void saveMap();
    void fitToLog();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void describe();
    void readShorelines();
    // Takes the finished read's lines, once.
    void settleShorelines();

    MapContent content_;
    MapPainter painter_;
    MapCanvas* canvas_ = nullptr;
    QLabel* pointed_ = nullptr;
    QSpinBox* saveWidth_ = nullptr;
    QSpinBox* saveHeight_ = nullptr;
    std::unique_ptr<QThread> reading_;
    std::unique_ptr<QThread> saving_;
    QWidget* saveButton_ = nullptr;
    std::shared_ptr<Shorelines> read_;
    bool shorelinesSettled_ = false;
    // What the window draws, kept for the saved picture, which is painted afresh.
    std::shared_ptr<const GeoLines> coasts_;
    std::shared_ptr<const GeoLines> borders_;
    std::function<std::filesystem::path()> logFile_ = [] {
        return std::filesystem::path("conlog.txt");
    };
};

} // namespace tessarin
