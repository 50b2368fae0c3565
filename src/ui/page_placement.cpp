// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/page_placement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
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

// Fits the window again whenever it is shown, and when a window manager puts its frame round
// it: that frame (a title bar some 25 pixels high) is known only once the window is on the
// screen, Qt tells of it by nothing but the next exposure of the window, and a page fitted
// without it stood off a 768-pixel screen's bottom.
class ScreenKeeper : public QObject {
public:
    explicit ScreenKeeper(QWidget& window) : QObject(&window), window_(window) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (watched == &window_ && type == QEvent::Show) {
            watchWindow();
            fit();
        } else if (watched != &window_ && type == QEvent::Expose && frameMargins() != fitted_) {
            fit();
        }
        return false;
    }

private:
    QMargins frameMargins() const {
        const QWindow* handle = window_.windowHandle();
        return handle ? handle->frameMargins() : QMargins();
    }
    void watchWindow() {
        QWindow* handle = window_.windowHandle();
        if (handle && handle != watched_) {
            handle->installEventFilter(this);
            watched_ = handle;
        }
    }
    void fit() {
        fitted_ = frameMargins();
        keepOnScreen(window_);
    }

    QWidget& window_;
    QPointer<QWindow> watched_;
    QMargins fitted_;
};

} // namespace

QPoint FittedFramePosition(const QRect& frame, const QRect& available) {
    return {fittedStart(frame.left(), frame.width(), available.left(), available.width()),
            fittedStart(frame.top(), frame.height(), available.top(), available.height())};
}

void PlaceOnScreen(QWidget& window, QPoint designed) {
    window.move(designed);
    keepOnScreen(window);
    window.installEventFilter(new ScreenKeeper(window));
}

} // namespace tessarin
