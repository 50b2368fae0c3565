// SPDX-License-Identifier: GPL-3.0-or-later
// Reading conlog.txt back as the program writes it: eight header lines, an empty line, one
// line per contact, each line ending in CR LF (LF alone is taken too), fields separated by TAB,
// the station padded to eight characters and run together with the report and the serial.
#pragma once

#include "core/contest_data.h"

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tessarin {

class LogReadError : public std::runtime_error {
public:
    LogReadError(std::size_t line, std::string field, const std::string& why);
    std::size_t line() const { return line_; }
    const std::string& field() const { return field_; }

private:
    std::size_t line_;
    std::string field_;
};

struct ReadBackLog {
    EntrantHeader header;
    std::vector<Contact> contacts; // contact k (from 1) has serial SerialText(k)
};

// The line of the file contact `index` (from 0) stands on.
std::size_t LineOfContact(std::size_t index);

// Reads the whole text. Throws LogReadError naming the line, and the field where there is one,
// for whatever cannot be read back without guessing: a missing header, a line that is not
// empty where the empty line belongs, a contact line without its seven fields (a TAB typed
// into a field cannot be placed), a serial number that is not the contact's place, or a
// station that cannot be told from its report.
ReadBackLog ReadLogFileText(std::string_view text);

// The station and the report of the field that holds them run together (the serial removed):
// "E71W    59" gives E71W and 59. Empty `problem` when they could be told apart.
struct StationAndReport {
    std::string station;
    std::string report;
    std::string problem;
};
StationAndReport SplitStationAndReport(std::string_view field);

} // namespace tessarin
