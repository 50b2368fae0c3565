// SPDX-License-Identifier: GPL-3.0-or-later
// Small text pieces the core and the rooms above it share: ASCII digits, numbers of two digits,
// values with the white space around them left out, a value quoted in a message, and the lines
// of a text file.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

namespace tessarin {

inline bool IsAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}

// A number of clock or calendar in at least two digits, a leading zero below ten: "07", "14",
// "59". Times, dates and stamps of every file the program writes use it.
inline std::string TwoDigits(int value) {
    std::string text = std::to_string(value);
    return text.size() < 2 ? "0" + text : text;
}

// The white space a typed value may carry around it: spaces and TABs, the only blank characters
// a field keeps (a line break becomes a space as it comes in).
inline bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// Without the white space (spaces and TABs) before and after it: every reader of a typed value
// trims it so, so the score, the check and the files read one value alike.
inline std::string_view WithoutOuterSpaces(std::string_view text) {
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// A value is shown in a message up to this many characters: a pasted page must not flood the
// terminal or a dialog.
inline constexpr std::size_t kShownCharacters = 40;

// The characters (UTF-8 code points) of a text, told by the bytes that begin one.
inline std::size_t CharacterCount(std::string_view text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// Text for a terminal or a list: control characters (an escape sequence, a stray CR) as "?".
inline std::string PrintableText(std::string_view text) {
    std::string out(text);
    std::replace_if(
        out.begin(), out.end(),
        [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }, '?');
    return out;
}

// A value as a message shows it: control characters (an escape sequence, a stray CR) as "?",
// and cut after its first 40 characters, with "..." where it was cut.
inline std::string ShownValue(std::string_view text) {
    std::size_t characters = 0;
    std::size_t kept = 0;
    while (kept < text.size()) {
        const bool startsCharacter = (static_cast<unsigned char>(text[kept]) & 0xC0) != 0x80;
        if (startsCharacter && ++characters > kShownCharacters)
            break;
        ++kept;
    }
    std::string out = PrintableText(text.substr(0, kept));
    if (kept < text.size())
        out += "...";
    return out;
}

// The value in quotes as a message names it, "'KN13OL'"; a value cut short says how long it is:
// "'XXXX...' (100000 characters)".
inline std::string QuotedValue(std::string_view text) {
    std::string out = "'";
    out += ShownValue(text);
    out += "'";
    if (const std::size_t characters = CharacterCount(text); characters > kShownCharacters)
        out += " (" + std::to_string(characters) + " characters)";
    return out;
}

// Calls visit(number, line) for each line of a text file, numbered from 1, without its line end:
// LF, CR LF, or a CR alone, as editors of old Macs and some mail programs leave them. A
// byte-order mark an editor may have put first is dropped. Reads in place.
template <typename Visit> void ForEachLine(std::string_view text, Visit visit) {
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    std::size_t number = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos)
            end = text.size();
        visit(++number, text.substr(start, end - start));
        const bool crLf = end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n';
        start = end + (crLf ? 2 : 1);
    }
}

} // namespace tessarin
