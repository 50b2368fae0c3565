// SPDX-License-Identifier: GPL-3.0-or-later
// The set-up page's rules, without a widget: what BEGIN takes of the eight header fields and the
// field the operator finds the cursor in whenever the page shows.
#pragma once

#include "core/contest_data.h"

#include <array>
#include <cstddef>
#include <string>

namespace tessarin {

// The set-up page's fields as typed, in the order of the page and of the header's values.
using HeaderFields = std::array<std::string, EntrantHeader::kValueCount>;

// What BEGIN takes: the eight values exactly as typed. Nothing is checked or trimmed and any may
// stay empty: the header lines of conlog.txt are the operator's own text, byte for byte.
EntrantHeader HeaderForBegin(HeaderFields typed);

// The field that takes the focus, its text selected, whenever the page shows: the contest title,
// the first the operator types, so what is typed replaces the earlier title.
inline constexpr std::size_t kFocusedHeaderField = EntrantHeader::kContestTitle;

} // namespace tessarin
