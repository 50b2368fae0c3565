// SPDX-License-Identifier: GPL-3.0-or-later
// The program's place on the desktop: its own icon on every window, Qt's translations of the
// standard dialog buttons in the user's language, and the font the pages were laid out for.
#pragma once

class QApplication;
class QString;

namespace tessarin {

// The family the pages are drawn in: metric-compatible with the sans-serif font the layout's
// positions and widths were made for.
inline constexpr const char* kPageFontFamily = "Liberation Sans";

void IntegrateWithDesktop(QApplication& application);

} // namespace tessarin
