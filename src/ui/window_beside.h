// SPDX-License-Identifier: GPL-3.0-or-later
// Where a window of the program's own (the map) opens next to the entry page: beside it where
// the screen has room, so that neither hides the other; on a screen without that room, over
// the page's lower part, clear of the entry row and its buttons.
#pragma once

#include <QRect>
#include <QSize>

namespace tessarin {

struct BesideRequest {
    QRect page;      // the page's frame
    QRect available; // its screen's free area
    QSize wanted;    // the window's frame at the size it is made
    QSize least;     // the smallest frame it is still of use at
    int clearAbove;  // the page's part above this (screen y) stays uncovered where it can
};

// The window's frame: right of the page at its wanted size, else left of it; else the side
// with the most room, narrowed to it, when that is at least the least size; else below the
// page's part to keep clear at the area's right edge; else the area's bottom right corner.
// Always within the free area, as large as it allows up to the wanted size.
QRect FrameBesidePage(const BesideRequest& request);

} // namespace tessarin

class QWidget;

namespace tessarin {

// Moves and sizes the window, not yet shown, to FrameBesidePage of the page on the page's
// screen, keeping the page above `clearAbove` (in the page's coordinates) in sight. The
// window's frame is taken to be as thick as the page's, which is shown.
void PlaceBesidePage(QWidget& window, const QWidget& page, int clearAbove);

// Shows the window, on top, leaving the keyboard where it is on the page: the window is shown
// without asking to be activated, and a window system that activates it all the same (some
// activate every window shown) has the activation given back to the page, for a moment after
// showing and until the operator clicks into the window.
void ShowLeavingTheKeyboard(QWidget& window, QWidget& page);

} // namespace tessarin
