// SPDX-License-Identifier: GPL-3.0-or-later
// What the entry row makes of the radio: the frequency as FREQ shows it, the report offered
// for the radio's mode, Hamlib's reason when the radio does not answer, how often the radio is
// read, and how long to wait before trying a radio that did not answer again.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tessarin {

enum class RadioMode { Unknown, Cw, Other };

// Hamlib's mode bits as the row needs them: CW (either sideband) or anything else.
RadioMode ModeOf(std::uint64_t hamlibMode);

// "599" in CW, "59" in any other mode and while the mode is not known.
std::string_view OfferedReport(RadioMode mode);

// The frequency in MHz with three decimals, rounded to the kHz: 144300000 Hz is "144.300".
// Nothing for a frequency no radio tunes (zero, negative, not a number, out of range).
std::optional<std::string> FrequencyText(double hertz);

// Hamlib's reason for a failure, from what rigerror() gives for its code: the last line, since
// Hamlib puts a trace of its own recent messages before it. Empty when there is none.
std::string HamlibReason(const char* rigerrorText);

// `notAnswering` ("radio not answering"), with Hamlib's reason after ": " where it gives one.
std::string NotAnsweringText(std::string_view notAnswering, const char* rigerrorText);

// The pause before the next try after this many failures in a row (1 and up): it grows from
// half a second and stays at four seconds, so a radio switched back on is found soon without
// a busy retry loop.
std::chrono::milliseconds RetryPause(int failuresInARow);

// The mode is read at this pace: a new mode only changes the report offered.
inline constexpr std::chrono::milliseconds kModeReadInterval{300};

// The pause before the next read of a radio that answers, given how long ago its frequency
// last changed: 40 ms while the dial moves (a change in the last second and a half), so that
// FREQ keeps up with the dial, and 100 ms while it is still, so that the first turn shows
// within a tenth of a second too while an idle radio is asked about ten times a second.
std::chrono::milliseconds ReadPause(std::chrono::milliseconds sinceDialMoved);

} // namespace tessarin
