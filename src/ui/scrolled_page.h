// SPDX-License-Identifier: GPL-3.0-or-later
// A page laid out at a fixed size, in a window that fits its screen: where the screen's free
// area is large enough, the window is the page's size and nothing changes; on a smaller screen
// the window takes the free area and the page scrolls, so that every control stays reachable,
// the control with the focus always in view. The layout itself is never changed.
#pragma once

#include <QSize>

class QScrollArea;
class QWidget;

namespace tessarin {

// Makes the widget the page is laid out on, to be filled (setupUi) and then held with
// HoldScrolled.
QWidget* ScrolledContent(QWidget& window);

// Puts the filled content in a scroll area filling the window, sizes the window to it and,
// each time the window is shown, shrinks it to its screen's free area where it is larger.
// Call after PlaceOnScreen, so that the window is sized before it is moved onto the screen.
void HoldScrolled(QWidget& window, QWidget& content);

// Scrolls the area so that the whole control is in view, or as much of it as the area holds
// (a line edit's own wish is only its text cursor).
void ScrollToWhole(QScrollArea& area, const QWidget& control);

// The window's size for a page of `laidOut` on a free area of `available`, the window's frame
// taking `frame` more each way: the page's own where it fits; else as much as the area holds,
// with room for the scroll bar (`scrollBar` thick) the cut direction needs where there is room.
QSize ScrolledWindowSize(QSize laidOut, QSize available, QSize frame, int scrollBar);

} // namespace tessarin
