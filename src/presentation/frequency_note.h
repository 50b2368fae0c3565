// SPDX-License-Identifier: GPL-3.0-or-later
// The note beside FREQ while it holds a frequency on no band, decided without a widget: such a
// contact is logged, but the contest files leave it out, so the operator hears of it while the
// row is typed, not at the hand-in.
#pragma once

#include <string>
#include <string_view>

namespace tessarin {

struct FrequencyNote {
    std::string text; // beside the row, short: empty while there is nothing to tell
    std::string why;  // in full, for the tooltip and a screen reader
};

// An empty FREQ is told only once the row has a station, so that a row not yet begun shows
// nothing.
FrequencyNote FrequencyNoteFor(std::string_view frequency, std::string_view station);

} // namespace tessarin
