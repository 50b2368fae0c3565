// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/page_placement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace tessarin {

namespace {

int fittedStart(int start, int length, int areaStart, int areaLength) {
    if (length >= areaLength)
        return areaStart;
    return std::clamp(start, areaStart, areaStart + areaLength - length);
}

// The window's frame as far as it is known: a window system tells the frame's size only once
// the window exists, and some only once it is on the screen.
QRect frameOf(const QWidget& window) {
    const QWindow* handle = window.windowHandle();
    const QMargins margins = handle ? handle->frameMargins() : QMargins();
    return QRect(window.pos(), window.size().grownBy(margins));
}

void keepOnScreen(QWidget& window) {
    const QRect frame = frameOf(window);
    QScreen* screen = QGuiApplication::screenAt(frame.topLeft());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QPoint fitted = FittedFramePosition(frame, screen->availableGeometry());
    if (fitted != frame.topLeft())
        window.move(fitted);
}

// Fits the window again whenever it is shown: by then its frame and its screen are known.
class ScreenKeeper : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show)
            keepOnScreen(*static_cast<QWidget*>(watched));
        return false;
    }
};

} // namespace

QPoint FittedFramePosition(const QRect& frame, const QRect& available) {
    return {fittedStart(frame.left(), frame.width(), available.left(), available.width()),
            fittedStart(frame.top(), frame.height(), available.top(), available.height())};
}

void PlaceOnScreen(QWidget& window, QPoint designed) {
    window.move(designed);
    keepOnScreen(window);
    window.installEventFilter(new ScreenKeeper(&window));
}

} // namespace tessarin
