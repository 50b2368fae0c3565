// SPDX-License-Identifier: GPL-3.0-or-later
// The pages look as laid out on any desktop. A page that set only some colours of its own (the
// set-up page its silver background, the entry page its black text) took the others from the
// desktop's theme, and under a dark theme its text and background met at a contrast below 2:1.
#pragma once

class QPalette;
class QWidget;

namespace tessarin {

// The light look the pages were laid out for, every colour role set. Text of every kind stands
// at a contrast of at least 4.5:1 against its background, selected text included.
QPalette LightPagePalette();

// Gives the page every colour it depends on: the colours its layout sets, and for every other
// role the light look. The desktop's theme then changes neither the page nor its controls; the
// message dialogs, windows of their own, follow the theme.
void KeepLayoutColours(QWidget& page);

} // namespace tessarin
