// SPDX-License-Identifier: GPL-3.0-or-later
// The pages look as laid out on a light desktop and follow a dark one. A page that set only some
// colours of its own (the set-up page its silver background, the entry page its black text) took
// the others from the desktop's theme, and under a dark theme its text and background met at a
// contrast below 2:1; so every colour is set, from one scheme or the other.
#pragma once

#include <QColor>

class QPalette;
class QWidget;

namespace tessarin {

// The light look the pages were laid out for, every colour role set. Text of every kind stands
// at a contrast of at least 4.5:1 against its background, selected text included.
QPalette LightPagePalette();

// Whether the desktop's colours are a dark scheme: its windows darker than their text.
bool IsDarkScheme(const QPalette& desktop);

// A colour the layout gives a text, as a dark scheme shows it over `background`: grey and black
// take the scheme's text colour; a colour keeps its hue and is lightened until it reads at
// 4.5:1 or more.
QColor TextColourOnDark(const QColor& laidOut, const QColor& background, const QColor& text);

// Gives the page and its controls every colour they depend on. On a light desktop: the colours
// the layout sets, and for every other role the light look, whatever the theme's. On a dark
// desktop: the desktop's own colours, with the layout's coloured texts made readable on them.
// Followed again whenever the desktop's colours change.
void KeepLayoutColours(QWidget& page);

} // namespace tessarin
