// SPDX-License-Identifier: GPL-3.0-or-later
// tessarin-export check: conlog.txt read as the export reads it and checked as a contest's log
// robot will check it. Prints one line per problem and the count; writes nothing.
#pragma once

#include "formats/civil_time.h"
#include "log_check/log_check.h"

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace tessarin {

inline constexpr int kCheckFoundProblems = 1;
// A command line it cannot use, or a log it cannot read: nothing was checked.
inline constexpr int kCheckNotChecked = 2;

struct CheckRequest {
    ContestPeriod period;
    bool timesAsUtc = false;
    std::filesystem::path log = "conlog.txt";
};

// True when the command line asks for the check: its first word is "check" (options before
// it are allowed, as before a format). --version is the export's, whatever else stands there.
bool IsCheckCommandLine(int argc, const char* const* argv);

// True when the first word of the command line that is not an option or its value is `word`
// (and --version is not given).
bool FirstWordIs(int argc, const char* const* argv, std::string_view word);

// Reads the check's command line. Returns the request, or sets `status` when the program must
// end at once: 0 after --help, 2 after a usage error (its message and the usage on `err`).
std::optional<CheckRequest> ReadCheckCommandLine(int argc, const char* const* argv,
                                                 std::ostream& out, std::ostream& err, int& status);

// Checks the log: the problems and the count on `out`, a log that cannot be read on `err`.
// Returns 0 when nothing was found, 1 when something was, 2 when the log cannot be read.
int RunCheck(const CheckRequest& request, const TimeReading& localTimes, std::ostream& out,
             std::ostream& err);

// The command line read, then the check run.
int RunCheckCommand(int argc, const char* const* argv, const TimeReading& localTimes,
                    std::ostream& out, std::ostream& err);

} // namespace tessarin
