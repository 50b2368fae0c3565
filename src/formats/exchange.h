// SPDX-License-Identifier: GPL-3.0-or-later
// The received exchange split into report, number and the rest, and the mode the reports tell.
#pragma once

#include <string>
#include <string_view>

namespace tessarin {

struct ReceivedExchange {
    std::string report; // two or three digits
    std::string number; // the serial number received, as typed
    std::string rest;   // anything after the number, spaces around it removed
    // Why the text could not be split: empty when it was.
    std::string problem;
};

// Splits RCVD: "59 001", "59/001", "599 012", "59001", "599012 KN12". With a separator the
// report is the two or three digits before it. Joined, the number has three or four digits:
// five digits are 2 + 3, seven are 3 + 4, and six are 3 + 3 or 2 + 4, decided by the report
// that is a real RST (the tone digit is never 0) or else by the length of the report sent.
ReceivedExchange SplitReceived(std::string_view received, std::string_view sentReport);

// The mode the two reports tell. The names say what was transmitted, then what was received:
// a three-digit report sent means the other station was heard on CW.
enum class Mode {
    None,  // EDI 0
    Ssb,   // EDI 1: both reports two digits
    Cw,    // EDI 2: both three digits
    SsbCw, // EDI 3: sent three digits, received two (transmitting SSB, receiving CW)
    CwSsb, // EDI 4: sent two digits, received three (transmitting CW, receiving SSB)
};

Mode ModeFromReports(std::string_view sent, std::string_view received);

int EdiModeCode(Mode mode);
// ADIF MODE and the Cabrillo mode are those of the own transmission; empty for Mode::None.
std::string_view AdifMode(Mode mode);
std::string_view CabrilloMode(Mode mode);

} // namespace tessarin
