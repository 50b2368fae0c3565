// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/scrolled_page.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace tessarin {

namespace {

// Scrolls by its bars, the wheel and the focus, never by keys: the arrow keys and the page keys
// are the fields' and the list's, and one a field passes on must not move the page under it.
class PageScrollArea : public QScrollArea {
public:
    explicit PageScrollArea(QWidget* parent) : QScrollArea(parent) {
        setObjectName(QStringLiteral("PageScrollArea"));
        setFrameShape(QFrame::NoFrame);
        setFocusPolicy(Qt::NoFocus);
        setWidgetResizable(false);
        setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }

protected:
    void keyPressEvent(QKeyEvent* event) override { event->ignore(); }
};

QSize frameOf(const QWidget& window) {
    const QWindow* handle = window.windowHandle();
    if (!handle)
        return {};
    const QMargins margins = handle->frameMargins();
    return {margins.left() + margins.right(), margins.top() + margins.bottom()};
}

// The page's size where the screen holds it, else the screen's free area; a window the operator
// made smaller stays so.
void fitToScreen(QWidget& window, QSize laidOut) {
    const QScreen* screen = window.screen();
    if (!screen)
        return;
    const int bar = window.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &window);
    const QSize onScreen =
        ScrolledWindowSize(laidOut, screen->availableGeometry().size(), frameOf(window), bar);
    const QSize fitted = window.size() == laidOut ? onScreen : window.size().boundedTo(onScreen);
    if (fitted != window.size())
        window.resize(fitted);
}

// Shrinks the window to its screen whenever it is shown, and again when a window manager puts
// its frame round it: that is known only once the window is on the screen, and Qt tells of it
// by nothing but the next exposure of the window.
class ScreenSizer : public QObject {
public:
    ScreenSizer(QWidget& window, QSize laidOut)
        : QObject(&window), window_(window), laidOut_(laidOut) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (watched == &window_ && type == QEvent::Show) {
            watchWindow();
            fit();
        } else if (watched != &window_ && type == QEvent::Expose && frameOf(window_) != fitted_) {
            fit();
        }
        return false;
    }

private:
    void watchWindow() {
        QWindow* handle = window_.windowHandle();
        if (handle && handle != watched_) {
            handle->installEventFilter(this);
            watched_ = handle;
        }
    }
    void fit() {
        fitted_ = frameOf(window_);
        fitToScreen(window_, laidOut_);
    }

    QWidget& window_;
    QSize laidOut_;
    QPointer<QWindow> watched_;
    QSize fitted_;
};

} // namespace

QSize ScrolledWindowSize(QSize laidOut, QSize available, QSize frame, int scrollBar) {
    const QSize room(available.width() - frame.width(), available.height() - frame.height());
    // A bar one way takes room the other way, which may then need its bar too.
    bool across = false;
    bool down = false;
    for (int pass = 0; pass < 2; ++pass) {
        down = laidOut.height() + (across ? scrollBar : 0) > room.height();
        across = laidOut.width() + (down ? scrollBar : 0) > room.width();
    }
    return {std::max(1, std::min(laidOut.width() + (down ? scrollBar : 0), room.width())),
            std::max(1, std::min(laidOut.height() + (across ? scrollBar : 0), room.height()))};
}

void ScrollToWhole(QScrollArea& area, const QWidget& control) {
    constexpr int kMargin = 8;
    if (!area.widget() || !area.widget()->isAncestorOf(&control))
        return;
    const QPoint centre = control.mapTo(area.widget(), control.rect().center());
    area.ensureVisible(centre.x(), centre.y(), control.width() / 2 + kMargin,
                       control.height() / 2 + kMargin);
}

QWidget* ScrolledContent(QWidget& window) {
    auto* content = new QWidget(&window);
    content->setObjectName(window.objectName());
    return content;
}

void HoldScrolled(QWidget& window, QWidget& content) {
    const QSize laidOut = content.size();
    window.setWindowTitle(content.windowTitle());
    window.setFont(content.font());
    auto* area = new PageScrollArea(&window);
    area->setWidget(&content);
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(area);
    window.resize(laidOut);
    fitToScreen(window, laidOut);
    window.installEventFilter(new ScreenSizer(window, laidOut));
    // The control that takes the focus, by a key, a click or the program, is brought into view.
    QPointer<QScrollArea> scroller = area;
    QObject::connect(qApp, &QApplication::focusChanged, area,
                     [scroller, &content](QWidget*, QWidget* now) {
                         if (scroller && now && content.isAncestorOf(now))
                             ScrollToWhole(*scroller, *now);
                     });
}

} // namespace tessarin
