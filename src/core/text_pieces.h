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

// The UTF-8 character that begins `text` and its length in bytes; none for a byte that begins
// no well-formed character (a stray byte of a single-byte code page).
struct Utf8Character {
    char32_t code = 0;
    std::size_t length = 1;
    bool wellFormed = false;
};
inline Utf8Character FirstUtf8Character(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80)
        return {lead, 1, true};
    const std::size_t length = lead >= 0xF0 && lead <= 0xF4   ? 4
                               : lead >= 0xE0                 ? 3
                               : lead >= 0xC2 && lead <= 0xDF ? 2
                                                              : 0;
    if (length == 0 || lead > 0xF4 || text.size() < length)
        return {};
    char32_t code = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80)
            return {};
        code = (code << 6) | (byte(i) & 0x3F);
    }
    const char32_t shortest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < shortest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return {};
    return {code, length, true};
}

// Characters that steer how a terminal or a label shows the text around them instead of
// showing themselves: C0 and C1 controls and DEL, line and paragraph separators, and the
// format characters (bidirectional embeddings, overrides and isolates, zero-width marks and
// joiners, the byte-order mark, the soft hyphen, interlinear annotation).
inline bool SteersTheText(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0xAD || c == 0x061C || c == 0x180E ||
           (c >= 0x200B && c <= 0x200F) || (c >= 0x2028 && c <= 0x202E) ||
           (c >= 0x2060 && c <= 0x206F) || c == 0xFEFF || (c >= 0xFFF9 && c <= 0xFFFB);
}

// Text for a terminal or a list: each character that steers the text (an escape sequence, a
// stray CR, U+2028, U+202E) as "?". A byte of a single-byte code page stays, but for 0x80 to
// 0x9F, which an 8-bit terminal takes for a control.
inline std::string PrintableText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        const Utf8Character c = FirstUtf8Character(text);
        const unsigned char byte = static_cast<unsigned char>(text.front());
        if (c.wellFormed ? SteersTheText(c.code) : byte <= 0x9F)
            out += '?';
        else
            out.append(text.substr(0, c.length));
        text.remove_prefix(c.length);
    }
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
