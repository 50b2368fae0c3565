// SPDX-License-Identifier: GPL-3.0-or-later
// conlog.txt, the file the operator hands in: its text made from the entrant header and the
// committed contacts (conlog_reader.h reads it back). Plain C++ with no Qt.
#pragma once

#include "core/contest_data.h"

#include <string>
#include <string_view>

namespace tessarin {

inline constexpr std::string_view kLogFileName = "conlog.txt";

// A contact's line without its line end: date TAB time TAB frequency TAB station padded to eight
// characters, report and serial run together, TAB received TAB square TAB notes.
void AppendContactLine(std::string& text, const Contact& contact);

// The whole file: eight header lines, an empty line, one line per contact, an empty line; every
// line ends in CR LF. Text is written as held, with no conversion.
std::string LogFileText(const EntrantHeader& header, const ContactStore& contacts);

} // namespace tessarin
