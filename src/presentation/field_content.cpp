// SPDX-License-Identifier: GPL-3.0-or-later
#include "presentation/field_content.h"

#include <algorithm>

namespace tessarin {

namespace {

// One character of a UTF-8 text: its code point, its bytes and its UTF-16 code units. A byte
// that does not start a well-formed sequence is a piece of its own, kept as it is.
struct Piece {
    char32_t codePoint = 0;
    std::size_t bytes = 1;
    std::size_t units = 1;
    bool wellFormed = false;
};

Piece PieceAt(std::string_view text, std::size_t at) {
    const auto byte = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80)
        return {lead, 1, 1, true};
    std::size_t length = 0;
    char32_t codePoint = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        codePoint = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        codePoint = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        codePoint = lead & 0x07;
    } else {
        return {};
    }
    if (at + length > text.size())
        return {};
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80)
            return {};
        codePoint = (codePoint << 6) | (byte(at + i) & 0x3F);
    }
    return {codePoint, length, codePoint >= 0x10000 ? std::size_t{2} : std::size_t{1}, true};
}

bool IsLineBreak(const Piece& piece) {
    if (!piece.wellFormed)
        return false;
    switch (piece.codePoint) {
    case U'\n':
    case U'\v':
    case U'\f':
    case U'\r':
    case U'\u0085':
    case U'\u2028':
    case U'\u2029':
        return true;
    default:
        return false;
    }
}

// Unicode's control characters (category Cc) but TAB; the line breaks among them are kept as
// spaces before this is asked.
bool IsDropped(const Piece& piece) {
    const char32_t c = piece.codePoint;
    return piece.wellFormed && c != U'\t' && (c <= 0x1F || (c >= 0x7F && c <= 0x9F));
}

std::size_t PrintableAsciiRun(std::string_view text, std::size_t from) {
    const auto end = std::find_if(text.begin() + static_cast<std::ptrdiff_t>(from), text.end(),
                                  [](char c) { return c < ' ' || c > '~'; });
    return static_cast<std::size_t>(end - text.begin()) - from;
}

// Every line break as one space, the other control characters but TAB left out; `cursor` (in
// UTF-16 code units) follows the text before it. Returns the length in UTF-16 code units.
std::size_t PutOnOneLine(std::string_view typed, std::string& line, std::size_t& cursor) {
    line.reserve(typed.size());
    std::size_t unit = 0;
    std::size_t lineUnits = 0;
    std::size_t movedCursor = 0;
    for (std::size_t at = 0; at < typed.size();) {
        // A run of printable ASCII, most of any text, is kept as it is, in one piece.
        const std::size_t run = PrintableAsciiRun(typed, at);
        if (run > 0) {
            line.append(typed.substr(at, run));
            if (unit < cursor)
                movedCursor = lineUnits + std::min(run, cursor - unit);
            at += run;
            unit += run;
            lineUnits += run;
            continue;
        }
        const std::size_t start = unit;
        const Piece piece = PieceAt(typed, at);
        at += piece.bytes;
        unit += piece.units;
        // CR LF is one line break.
        if (piece.wellFormed && piece.codePoint == U'\r' && at < typed.size() &&
            typed[at] == '\n') {
            ++at;
            ++unit;
        }
        if (IsLineBreak(piece)) {
            line += ' ';
            ++lineUnits;
        } else if (!IsDropped(piece)) {
            line.append(typed.substr(at - piece.bytes, piece.bytes));
            lineUnits += piece.units;
        }
        if (start < cursor)
            movedCursor = lineUnits;
    }
    cursor = movedCursor;
    return lineUnits;
}

// What came in last ends at the cursor: the excess is taken from there, widened to whole
// characters (half an emoji would be no character at all), so the text that was in the field
// before stays. Returns the UTF-16 code units cut.
std::size_t CutBeforeCursor(std::string& text, std::size_t units, std::size_t& cursor) {
    const std::size_t excess = units - kFieldLengthLimit;
    const std::size_t end = std::max(excess, cursor);
    const std::size_t begin = end - excess;
    std::size_t unit = 0;
    std::size_t at = 0;
    std::size_t fromByte = 0;
    std::size_t fromUnit = 0;
    bool found = false;
    std::size_t toByte = text.size();
    std::size_t toUnit = units;
    while (at < text.size()) {
        const Piece piece = PieceAt(text, at);
        if (!found && unit + piece.units > begin) {
            found = true;
            fromByte = at;
            fromUnit = unit;
        }
        if (unit >= end) {
            toByte = at;
            toUnit = unit;
            break;
        }
        unit += piece.units;
        at += piece.bytes;
    }
    text.erase(fromByte, toByte - fromByte);
    cursor = fromUnit;
    return toUnit - fromUnit;
}

} // namespace

FieldInput TakenIntoField(std::string_view typed, std::size_t cursor) {
    FieldInput taken;
    taken.cursor = cursor;
    const std::size_t units = PutOnOneLine(typed, taken.text, taken.cursor);
    if (units > kFieldLengthLimit)
        taken.cut = CutBeforeCursor(taken.text, units, taken.cursor);
    taken.changed = taken.cut > 0 || taken.text != typed;
    if (!taken.changed)
        taken.cursor = cursor;
    return taken;
}

std::string FieldCutNotice(std::size_t cut, const NumberWriter& number) {
    return "A field holds at most " + number(kFieldLengthLimit) + " characters: " + number(cut) +
           (cut == 1 ? " character was" : " characters were") + " cut off.";
}

} // namespace tessarin
