// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/map_window.h"

#include "map_drawing/map_picture.h"
#include "shorelines/shorelines.h"
#include "ui/error_report.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QSpinBox>
#include <QThread>
#include <QToolTip>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <cmath>
#include <exception>

namespace tessarin {

namespace {

// A wheel's notch (120 eighths of a degree) zooms by a fifth.
constexpr double kZoomPerNotch = 1.2;
constexpr double kPointingReachPixels = 8;

QSpinBox* SideBox(int value, const QString& name, QWidget* parent) {
    auto* box = new QSpinBox(parent);
    box->setRange(16, 10000);
    box->setValue(value);
    box->setSuffix(QStringLiteral(" px"));
    box->setAccessibleName(name);
    return box;
}

} // namespace

MapCanvas::MapCanvas(const MapContent& content, MapPainter& painter, QWidget* parent)
    : QWidget(parent), content_(content), painter_(painter), view_(640, 480) {
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(200, 150);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAccessibleName(QStringLiteral("map of the contacts"));
}

void MapCanvas::fitToLog() {
    view_.resize(width(), height());
    view_.fit(content_.farthestKm());
    moved_ = false;
    update();
}

void MapCanvas::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter_.setHighlighted(pointed_);
    painter_.paint(painter, content_, view_);
}

void MapCanvas::resizeEvent(QResizeEvent*) {
    view_.resize(width(), height());
}

void MapCanvas::wheelEvent(QWheelEvent* event) {
    const double notches = event->angleDelta().y() / 120.0;
    const QPointF at = event->position();
    view_.zoom(std::pow(kZoomPerNotch, notches), {at.x(), at.y()});
    moved_ = true;
    update();
    event->accept();
}

void MapCanvas::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        dragFrom_ = event->position();
        setCursor(Qt::ClosedHandCursor);
    }
}

void MapCanvas::mouseMoveEvent(QMouseEvent* event) {
    if (dragFrom_) {
        const QPointF moved = event->position() - *dragFrom_;
        dragFrom_ = event->position();
        view_.pan(moved.x(), moved.y());
        moved_ = true;
        update();
        return;
    }
    point(event->position());
}

void MapCanvas::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        dragFrom_.reset();
        unsetCursor();
    }
}

void MapCanvas::leaveEvent(QEvent*) {
    if (pointed_) {
        pointed_.reset();
        update();
        Q_EMIT pointedAt(QString());
    }
}

void MapCanvas::point(QPointF at) {
    const std::optional<std::size_t> dot =
        DotNear(content_, view_, {at.x(), at.y()}, kPointingReachPixels);
    if (dot == pointed_)
        return;
    pointed_ = dot;
    update();
    const QString text =
        dot ? QString::fromStdString(DotText(content_, content_.dots()[*dot])) : QString();
    setToolTip(text);
    if (dot)
        QToolTip::showText(mapToGlobal(at.toPoint()), text, this);
    else
        QToolTip::hideText();
    Q_EMIT pointedAt(text);
}

MapWindow::MapWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("MapWindow"));
    setWindowTitle(QStringLiteral("Map of the contacts"));
    setAccessibleName(QStringLiteral("map of the contacts"));
    canvas_ = new MapCanvas(content_, painter_, this);
    pointed_ = new QLabel(this);
    pointed_->setTextFormat(Qt::PlainText);
    pointed_->setText(
        QStringLiteral("Wheel zooms · drag moves · F fits · point at a dot for its contact"));
    saveWidth_ = SideBox(1600, QStringLiteral("width of the saved map"), this);
    saveHeight_ = SideBox(1200, QStringLiteral("height of the saved map"), this);
    auto* save = new QPushButton(QStringLiteral("Save map…"), this);
    saveButton_ = save;
    save->setObjectName(QStringLiteral("SaveMap"));
    save->setToolTip(QKeySequence(QKeySequence::Save).toString(QKeySequence::NativeText));
    connect(save, &QPushButton::clicked, this, &MapWindow::saveMap);
    connect(canvas_, &MapCanvas::pointedAt, this,
            [this](const QString& text) { pointed_->setText(text); });

    auto* bar = new QHBoxLayout;
    bar->addWidget(pointed_, 1);
    bar->addWidget(saveWidth_);
    bar->addWidget(new QLabel(QStringLiteral("×"), this));
    bar->addWidget(saveHeight_);
    bar->addWidget(save);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(canvas_, 1);
    layout->addLayout(bar);

    for (const QKeySequence& keys : {QKeySequence(Qt::Key_F), QKeySequence(Qt::Key_Home)})
        connect(new QShortcut(keys, this), &QShortcut::activated, this, &MapWindow::fitToLog);
    connect(new QShortcut(QKeySequence::Save, this), &QShortcut::activated, this,
            &MapWindow::saveMap);
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this,
            &QWidget::close);
    resize(760, 640);
}

MapWindow::~MapWindow() {
    // A read still running is short (a few tens of milliseconds); it must not outlive us, nor
    // a save, which finishes its picture.
    if (reading_)
        reading_->wait();
    if (saving_)
        saving_->wait();
}

void MapWindow::readShorelines() {
    read_ = std::make_shared<Shorelines>();
    reading_.reset(QThread::create([read = read_] { *read = ReadShorelines(); }));
    // Delivered on this window's thread, and not at all once the window is gone.
    connect(reading_.get(), &QThread::finished, this, &MapWindow::settleShorelines);
    reading_->start(QThread::LowPriority);
}

void MapWindow::settleShorelines() {
    if (shorelinesSettled_ || !read_)
        return;
    if (read_->problem.empty())
        setShorelines(std::make_shared<const GeoLines>(std::move(read_->coasts)),
                      std::make_shared<const GeoLines>(std::move(read_->borders)));
    else
        pointed_->setText(pointed_->text() + QStringLiteral(" · drawn without coastlines: ") +
                          QString::fromStdString(read_->problem));
    read_.reset();
    shorelinesSettled_ = true;
}

void MapWindow::follow(const std::string& ownLocator, std::span<const Contact> contacts) {
    const double farthest = content_.farthestKm();
    if (!content_.follow(ownLocator, contacts))
        return;
    // A new farthest contact is fitted in, unless the operator has zoomed or moved the map.
    if (content_.farthestKm() != farthest && !canvas_->movedByOperator())
        canvas_->fitToLog();
    canvas_->update();
    describe();
}

void MapWindow::setTypedLocator(const std::string& text) {
    content_.setTypedLocator(text);
    canvas_->update();
}

void MapWindow::setAntennaHeading(std::optional<double> degrees) {
    content_.setAntennaHeading(degrees);
    canvas_->update();
}

void MapWindow::setShorelines(std::shared_ptr<const GeoLines> coasts,
                              std::shared_ptr<const GeoLines> borders) {
    coasts_ = std::move(coasts);
    borders_ = std::move(borders);
    painter_.setShorelines(coasts_, borders_);
    canvas_->update();
}

void MapWindow::fitToLog() {
    canvas_->fitToLog();
}

void MapWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!reading_)
        readShorelines();
    canvas_->fitToLog();
    describe();
}

void MapWindow::describe() {
    const QString summary = QString::fromStdString(MapSummary(content_));
    setAccessibleDescription(summary);
    canvas_->setAccessibleDescription(summary);
}

bool MapWindow::saving() const {
    return saving_ && saving_->isRunning();
}

void MapWindow::saveMap() {
    // One save at a time; a picture of 10,000 pixels a side takes seconds to draw.
    if (saving())
        return;
    const QString name =
        QFileDialog::getSaveFileName(this, QStringLiteral("Save map"), QStringLiteral("map.png"),
                                     QStringLiteral("PNG picture (*.png);;SVG drawing (*.svg)"));
    if (name.isEmpty())
        return;
    std::filesystem::path path = name.toStdString();
    if (!PictureKindOf(path))
        path += ".png";
    const QSize size(saveWidth_->value(), saveHeight_->value());
    // The picture is the window's, coastlines included: a read still under way (a few tens of
    // milliseconds) is waited for.
    if (reading_ && !shorelinesSettled_) {
        reading_->wait();
        settleShorelines();
    }
    // Drawn on a thread of its own from a copy of the map as it stands, so the page and this
    // window answer keys meanwhile; what went wrong is reported here once it is done.
    struct Save {
        MapContent content;
        std::filesystem::path path;
        std::filesystem::path logFile;
        QSize size;
        std::shared_ptr<const GeoLines> coasts;
        std::shared_ptr<const GeoLines> borders;
        std::exception_ptr failure;
    };
    auto save = std::make_shared<Save>(
        Save{content_, path, logFile_(), size, coasts_, borders_, nullptr});
    saving_.reset(QThread::create([save] {
        try {
            MapPainter painter; // its own: the window's keeps what its view needs
            painter.setShorelines(save->coasts, save->borders);
            SaveMapPicture(painter, save->content, save->size, save->path, save->logFile);
        } catch (...) {
            save->failure = std::current_exception();
        }
    }));
    saveButton_->setEnabled(false);
    connect(saving_.get(), &QThread::finished, this, [this, save] {
        saveButton_->setEnabled(true);
        if (save->failure)
            RunHandler(windowTitle(), [&] { std::rethrow_exception(save->failure); });
        Q_EMIT mapSaved();
    });
    saving_->start(QThread::LowPriority);
}

} // namespace tessarin
