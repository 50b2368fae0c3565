// SPDX-License-Identifier: GPL-3.0-or-later
// What a field of the pages may hold: one line of at most kFieldLengthLimit characters. Every
// value ends up on a line of its own in conlog.txt, so a line break in a field would split that
// line; a pasted one is invisible in the field, and other control characters garble the file
// unseen. A longer text would make each key stroke in the field slower than a screen frame.
#pragma once

#include <QString>

class QWidget;

namespace tessarin {

// The text as one line: each line break becomes one space and every other control character
// but TAB is dropped. A line break is CR LF, CR or LF, or one of Unicode's other line breaks
// (VT, FF, NEL, the line and paragraph separators). A `position` in the text (a cursor) is
// moved with the text before it.
QString OneLineText(const QString& text, qsizetype* position = nullptr);

// The most characters a field holds: at this length a key stroke in the field, with its repaint,
// still takes well under a screen frame (16 ms); see bench/bench_long_text.cpp.
inline constexpr qsizetype kFieldLengthLimit = 10000;

// Every line edit of the page keeps its text on one line (see OneLineText) and within
// kFieldLengthLimit however the text arrives: typed, pasted, dropped or put there by the program.
// What goes beyond the limit is cut just before the cursor (the end of what came in), and a
// notice beside the field says how much; it takes no focus and moves nothing on the page.
void KeepFieldsOnOneLine(QWidget& page);

// The notice shown when a field cut text, for `cut` characters.
QString FieldCutNotice(qsizetype cut);

} // namespace tessarin
