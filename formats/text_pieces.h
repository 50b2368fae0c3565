// SPDX-License-Identifier: GPL-3.0-or-later
// Small text pieces the contest formats' rules share: ASCII digits and values with the spaces
// around them left out.
#pragma once

#include <string_view>

namespace tessarin {

inline bool IsAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}

// Without the spaces before and after it; a TAB or any other character stays.
inline std::string_view WithoutOuterSpaces(std::string_view text) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

} // namespace tessarin
