// SPDX-License-Identifier: GPL-3.0-or-later
// Text for files that take 7-bit ASCII only.
#pragma once

#include <string>
#include <string_view>

namespace tessarin {

struct SevenBitText {
    std::string text;
    bool changed = false; // a character had to be replaced by "?"
};

// UTF-8 text in 7-bit ASCII: accented Latin letters lose their accents (Ö → O, ß → ss, Ł → L),
// control characters become spaces, and anything else becomes "?" and marks the text changed.
// A byte that is not part of well-formed UTF-8 is "anything else".
SevenBitText SevenBit(std::string_view utf8);

} // namespace tessarin
