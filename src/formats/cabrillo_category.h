// SPDX-License-Identifier: GPL-3.0-or-later
// The CATEGORY-* lines of a Cabrillo 3.0 header, from the category of entry as the operator
// typed it ("SINGLE", "SO LOW", "MULTI-OP HIGH ASSISTED") and from the log itself: its bands,
// its modes and a portable or mobile call. A category the text and the log do not tell is left
// out rather than guessed.
#pragma once

#include "formats/prepared_log.h"

#include <string>
#include <utility>
#include <vector>

namespace tessarin {

// Tag and value, in the order of the Cabrillo 3.0 definition: {"CATEGORY-OPERATOR", "SINGLE-OP"}.
std::vector<std::pair<std::string, std::string>> CabrilloCategories(const PreparedLog& log);

} // namespace tessarin
