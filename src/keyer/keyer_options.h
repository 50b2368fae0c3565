// SPDX-License-Identifier: GPL-3.0-or-later
// The keyer the command line names: cwdaemon at a host and UDP port, or the radio's own keyer
// through Hamlib, and the speed it starts at; with the speeds a keyer takes.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace tessarin {

inline constexpr int kSlowestWpm = 5;
inline constexpr int kFastestWpm = 60;
inline constexpr int kDefaultWpm = 25;
// Page Up and Page Down change the speed by this much.
inline constexpr int kWpmStep = 2;

struct CwdaemonAddress {
    std::string host = "127.0.0.1";
    int port = 6789;
};

struct KeyerOptions {
    enum class Kind { Cwdaemon, Rig };
    Kind kind = Kind::Cwdaemon;
    // For cwdaemon.
    CwdaemonAddress cwdaemon;
    int wpm = kDefaultWpm;
};

// "cwdaemon", "cwdaemon:HOST:PORT" or "rig", as --cw takes it; otherwise why not.
std::variant<KeyerOptions, std::string> ReadKeyerOption(std::string_view value);

// --cw-speed's value, kSlowestWpm to kFastestWpm; nothing otherwise.
std::optional<int> ReadKeyerSpeed(std::string_view value);

// The speed one step faster or slower, within the keyer's range.
int SteppedWpm(int wpm, int steps);

// "cwdaemon at 127.0.0.1:6789" or "the radio's keyer".
std::string KeyerName(const KeyerOptions& options);

} // namespace tessarin
