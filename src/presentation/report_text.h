// SPDX-License-Identifier: GPL-3.0-or-later
// The words of the program's error report, decided below the pages: a failed save or export by
// the table of its system error, anything else by its own description, a full stop closing it.
#pragma once

#include <exception>
#include <string>
#include <string_view>

namespace tessarin {

// The report's text for a failure, full stop included ("File access denied.").
std::string ReportText(const std::exception& failure);

// A full stop is added when the last byte sorts above '.'.
std::string WithFullStop(std::string_view text);

} // namespace tessarin
