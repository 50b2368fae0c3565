// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/window_beside.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <array>
#include <optional>

namespace tessarin {

namespace {

int clampedStart(int start, int length, int areaStart, int areaLength) {
    return std::clamp(start, areaStart, areaStart + std::max(0, areaLength - length));
}

// The frame on one side of the page, as wide (or tall) as that side's room allows.
struct Side {
    int room;
    QRect frame;
};

std::array<Side, 4> sidesOf(const BesideRequest& r) {
    const QRect& page = r.page;
    const QRect& area = r.available;
    const int height = std::min(r.wanted.height(), area.height());
    const int width = std::min(r.wanted.width(), area.width());
    const int top = clampedStart(page.top(), height, area.top(), area.height());
    const int left = clampedStart(page.left(), width, area.left(), area.width());

    const int right = area.right() - page.right();
    const int leftRoom = page.left() - area.left();
    const int below = area.bottom() - page.bottom();
    const int above = page.top() - area.top();
    const int rightWidth = std::clamp(right, 0, width);
    const int leftWidth = std::clamp(leftRoom, 0, width);
    const int belowHeight = std::clamp(below, 0, height);
    const int aboveHeight = std::clamp(above, 0, height);
    return {{
        {right, QRect(page.right() + 1, top, rightWidth, height)},
        {leftRoom, QRect(page.left() - leftWidth, top, leftWidth, height)},
        {below, QRect(left, page.bottom() + 1, width, belowHeight)},
        {above, QRect(left, page.top() - aboveHeight, width, aboveHeight)},
    }};
}

// Gives the page back an activation the window takes while it opens.
class KeyboardKeeper : public QObject {
public:
    // Long enough for a window system's activation to arrive on a loaded machine.
    static constexpr int kWatchMs = 1000;

    KeyboardKeeper(QWidget& window, QWidget& page)
        : QObject(&window), window_(&window), page_(&page), typing_(QApplication::focusWidget()) {
        // The application's events, for a click anywhere in the window.
        QCoreApplication::instance()->installEventFilter(this);
        QTimer::singleShot(kWatchMs, this, [this] { deleteLater(); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!window_ || finished_)
            return false;
        const auto* widget = qobject_cast<const QWidget*>(watched);
        if (event->type() == QEvent::MouseButtonPress && widget && widget->window() == window_) {
            // The operator's own click: the window is theirs now.
            finished_ = true;
            deleteLater();
        } else if (watched == window_ && event->type() == QEvent::WindowActivate && page_ &&
                   page_->isVisible()) {
            page_->activateWindow();
            if (typing_)
                typing_->setFocus(Qt::ActiveWindowFocusReason);
            window_->raise();
        }
        return false;
    }

private:
    QPointer<QWidget> window_;
    QPointer<QWidget> page_;
    QPointer<QWidget> typing_;
    bool finished_ = false;
};

bool atLeast(const QRect& frame, QSize size) {
    return frame.width() >= size.width() && frame.height() >= size.height();
}

} // namespace

QRect FrameBesidePage(const BesideRequest& request) {
    const std::array<Side, 4> sides = sidesOf(request);
    const QSize whole(std::min(request.wanted.width(), request.available.width()),
                      std::min(request.wanted.height(), request.available.height()));
    for (const Side& side : sides) {
        if (atLeast(side.frame, whole))
            return side.frame;
    }
    std::optional<Side> roomiest;
    for (const Side& side : sides) {
        if (atLeast(side.frame, request.least) && (!roomiest || side.room > roomiest->room))
            roomiest = side;
    }
    if (roomiest)
        return roomiest->frame;

    // No room beside the page: over it, below the part that must stay in sight.
    const QRect& area = request.available;
    const int top = std::clamp(request.clearAbove, area.top(), area.bottom() + 1);
    const int height = std::min(whole.height(), area.bottom() + 1 - top);
    if (height >= request.least.height())
        return QRect(area.right() + 1 - whole.width(), top, whole.width(), height);
    return QRect(area.right() + 1 - whole.width(), area.bottom() + 1 - whole.height(),
                 whole.width(), whole.height());
}

void PlaceBesidePage(QWidget& window, const QWidget& page, int clearAbove) {
    const QScreen* screen = page.screen();
    if (!screen)
        return;
    const QRect pageFrame = page.frameGeometry();
    const QRect inner = page.geometry();
    const QMargins frame(inner.left() - pageFrame.left(), inner.top() - pageFrame.top(),
                         pageFrame.right() - inner.right(), pageFrame.bottom() - inner.bottom());
    // Smaller than this, a map shows too little to be worth a place of its own.
    const QSize least = window.minimumSizeHint().expandedTo(QSize(400, 300));
    const QRect placed =
        FrameBesidePage({pageFrame, screen->availableGeometry(), window.size().grownBy(frame),
                         least.grownBy(frame), page.mapToGlobal(QPoint(0, clearAbove)).y()});
    window.move(placed.topLeft());
    window.resize(placed.size().shrunkBy(frame));
}

void ShowLeavingTheKeyboard(QWidget& window, QWidget& page) {
    window.setAttribute(Qt::WA_ShowWithoutActivating);
    new KeyboardKeeper(window, page);
    window.show();
    window.raise();
}

} // namespace tessarin
