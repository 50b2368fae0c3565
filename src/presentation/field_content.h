// SPDX-License-Identifier: GPL-3.0-or-later
// What a field of the pages may hold: one line of at most kFieldLengthLimit characters. Every
// value ends up on a line of its own in conlog.txt, so a line break in a field would split that
// line; a pasted one is invisible in the field, and other control characters garble the file
// unseen. A longer text would make each key stroke in the field slower than a screen frame.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace tessarin {

// The most characters a field holds: at this length a key stroke in the field, with its repaint,
// still takes well under a screen frame (16 ms); see bench/bench_long_text.cpp. Characters and
// cursor positions of a field are counted as its widget counts them, in UTF-16 code units: a
// letter beyond the Basic Multilingual Plane (an emoji) counts two.
inline constexpr std::size_t kFieldLengthLimit = 10000;

// What a field takes of a text that came into it, typed, pasted, dropped or put there by the
// program, with the cursor at the end of what came in.
struct FieldInput {
    std::string text; // UTF-8
    std::size_t cursor = 0;
    // Characters cut beyond the limit; the operator is told of any (FieldCutNotice).
    std::size_t cut = 0;
    // Whether `text` differs from what came in: otherwise the field keeps what it has.
    bool changed = false;
};

// The text as one line, within the limit. Each line break becomes one space and every other
// control character but TAB is dropped; a line break is CR LF, CR or LF, or one of Unicode's
// other line breaks (VT, FF, NEL, the line and paragraph separators). What goes beyond the limit
// is cut just before the cursor, whole characters only, so the text that was in the field before
// stays. `cursor` is moved with the text before it. A byte that is not UTF-8 is kept as it is.
FieldInput TakenIntoField(std::string_view typed, std::size_t cursor);

// Writes a count in the operator's regional format ("10,000").
using NumberWriter = std::function<std::string(std::size_t)>;

// "A field holds at most 10,000 characters: 40,000 characters were cut off."
std::string FieldCutNotice(std::size_t cut, const NumberWriter& number);

} // namespace tessarin
