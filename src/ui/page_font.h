// SPDX-License-Identifier: GPL-3.0-or-later
// The pages' font, and the application's default font held at it while a page is built. A line
// edit lays its text out once in the default font before the page's font reaches it; with the
// desktop's font as the default, that one layout loaded a font the page never draws in, the
// largest single cost of building the set-up page at start-up.
#pragma once

#include <QFont>

namespace tessarin {

// The family and size both pages' layout files set, over the desktop's font for everything
// else, as the pages resolve it.
QFont PageFont();

// For as long as it lives the application's default font is PageFont(); then the desktop's
// again. Widgets made meanwhile resolve their fonts exactly as they would have, so nothing looks
// different.
class PageFontWhileBuilding {
public:
    PageFontWhileBuilding();
    ~PageFontWhileBuilding();
    PageFontWhileBuilding(const PageFontWhileBuilding&) = delete;
    PageFontWhileBuilding& operator=(const PageFontWhileBuilding&) = delete;

private:
    QFont desktopFont_;
};

} // namespace tessarin
