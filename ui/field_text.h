// SPDX-License-Identifier: GPL-3.0-or-later
// What a field of the pages may hold: one line of text of any length. Every value ends up on a
// line of its own in conlog.txt, so a line break in a field would split that line; a pasted one
// is invisible in the field, and other control characters garble the file unseen.
#pragma once

#include <QString>

class QWidget;

namespace tessarin {

// The text as one line: each line break becomes one space and every other control character
// but TAB is dropped. A line break is CR LF, CR or LF, or one of Unicode's other line breaks
// (VT, FF, NEL, the line and paragraph separators). A `position` in the text (a cursor) is
// moved with the text before it.
QString OneLineText(const QString& text, qsizetype* position = nullptr);

// Every line edit of the page keeps its text on one line (see OneLineText) however the text
// arrives: typed, pasted, dropped or put there by the program. No field cuts a long text.
void KeepFieldsOnOneLine(QWidget& page);

} // namespace tessarin
