// SPDX-License-Identifier: GPL-3.0-or-later
// The entry page's WSJT-X line in words: where the program listens, whether WSJT-X is heard (its
// heartbeat), the last contact taken from it, and what was ignored. Plain C++, no Qt.
#pragma once

#include "core/contest_data.h"

#include <cstdint>
#include <optional>
#include <string>

namespace tessarin {

struct WsjtxLineState {
    std::string address; // "127.0.0.1:2237"
    // Why the port could not be opened; the line says only that.
    std::optional<std::string> problem;
    bool heard = false;
    std::string version; // WSJT-X's, from its heartbeat
    // What the last contact taken came to (TakenContactText); empty before the first.
    std::string lastContact;
    std::uint64_t ignored = 0;
};

// "WSJT-X heard · DL1ABC 012 14:07", "WSJT-X not heard on 127.0.0.1:2237", "WSJT-X cannot
// listen on 127.0.0.1:2237: Address already in use"; short enough for its place on the page.
std::string WsjtxLineText(const WsjtxLineState& state);
// The line's tooltip and screen-reader description: all of the above at length, with the
// datagrams ignored.
std::string WsjtxLineDetails(const WsjtxLineState& state);

// A contact taken from WSJT-X: "DL1ABC 012 14:07" when logged, with "(sent 0012)" when WSJT-X
// sent another serial; "DL1ABC DUPLICATE CONTACT" when refused.
std::string TakenContactText(const Contact& contact, bool logged, const std::string& sentSerial);

} // namespace tessarin
