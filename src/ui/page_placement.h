// SPDX-License-Identifier: GPL-3.0-or-later
// Where the pages open. Each has a designed place on the desktop, but with the desktop scaled
// (125 % makes the entry page 1205 x 788 pixels at x = 289) a page there can stand partly off
// a small screen, its buttons out of reach.
#pragma once

#include <QPoint>
#include <QRect>

class QWidget;

namespace tessarin {

// The top-left corner that puts a window's frame inside the available area: the frame's own
// when it fits; otherwise moved by as little as it takes, each direction on its own. Along a
// direction in which the frame is larger than the area, it starts where the area starts.
QPoint FittedFramePosition(const QRect& frame, const QRect& available);

// Puts the window's frame at its designed place and, each time the window is shown, moves it
// (never resizes it) into its screen's available area if it would not fit there.
void PlaceOnScreen(QWidget& window, QPoint designed);

} // namespace tessarin
