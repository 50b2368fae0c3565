// SPDX-License-Identifier: GPL-3.0-or-later
// The eight messages of the F-keys and the macros that fill them from the row: what a message
// may hold (one line of at most 200 characters Morse can send, and only known macros), the text
// a key sends, and how long Morse takes to send it. Plain C++, no Qt.
#pragma once

#include <array>
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace tessarin {

inline constexpr int kCwMessageCount = 8;
inline constexpr std::size_t kLongestCwMessage = 200;

// F1 to F8, in that order.
using CwMessages = std::array<std::string, kCwMessageCount>;

// The messages until the operator changes them.
const CwMessages& DefaultCwMessages();

struct CwMacro {
    std::string_view name; // "{MYCALL}"
    std::string_view meaning;
};
// Every macro a message may hold, with what it sends, for the dialog's list.
const std::array<CwMacro, 6>& CwMacros();

// What the macros put in, as the row and the set-up page hold them now.
struct CwValues {
    std::string myCall;
    std::string myLocator;
    std::string call;
    std::string report;
    std::string serial;
    std::string locator;
};

// Why `message` cannot be a message, in an operator's words; nothing when it can.
std::optional<std::string> CwMessageProblem(std::string_view message);

// Whether Morse as both keyers send it has this character (upper case, digits, space and
// . , ? / = ( ) ' : " @). cwdaemon reads '+', '-', '~' and ESC as commands, so they are not.
bool IsMorseCharacter(char character);

// The text a key sends for `message`: its macros filled in with their values (in the set Morse
// can send, other characters left out), all in upper case. A macro with nothing to put in sends
// nothing of it, nor the space after it; `cutNumbers` sends 9 as N and 0 as T in {RPT} and {NR}.
// Empty when nothing is left to send.
std::string CwText(std::string_view message, const CwValues& values, bool cutNumbers);

// 9 as N and 0 as T.
std::string CutNumbers(std::string_view digits);

// How long Morse takes to send `text` at `wpm` words a minute (PARIS timing).
std::chrono::milliseconds MorseDuration(std::string_view text, int wpm);

} // namespace tessarin
