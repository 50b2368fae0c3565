// SPDX-License-Identifier: GPL-3.0-or-later
#include "tessarin_export/check_command.h"

#include "conlog/conlog_reader.h"
#include "durable_files/plain_file.h"
#include "program_info/command_options.h"
#include "tessarin_export/times_option.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace tessarin {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kProgram = "tessarin-export";

constexpr std::string_view kUsage =
    "Usage: tessarin-export check [--from YYYY-MM-DDTHH:MM] [--to YYYY-MM-DDTHH:MM]\n"
    "                             [--times local|utc] [LOG]\n";

constexpr std::string_view kHelp =
    "Check a log saved by Tessarin as a contest's log robot will check it, before it\n"
    "is handed in, and list every problem at once. Nothing is written and the log is\n"
    "not changed.\n"
    "\n"
    "One line per problem: the header's first (\"header: grid square sent: ...\"), then\n"
    "the contacts' in the log's order (\"012 LZ2HQ: SQUARE is empty\"), then a line\n"
    "counting the contacts and the problems. The check finds:\n"
    "  - a contact outside the contest period (--from, --to)\n"
    "  - times that go backwards from one contact to the next (a typing error)\n"
    "  - a date or time the export cannot turn into UTC\n"
    "  - a SQUARE that is empty, not a locator, or not six characters\n"
    "  - a RCVD without the serial number received\n"
    "  - a STATION that cannot be a call sign (fewer than 3 or more than 15\n"
    "    characters, no letter, no digit, characters other than letters, digits and\n"
    "    \"/\", or a \"/\" at its start or end)\n"
    "  - text the files must change to 7-bit ASCII\n"
    "  - a FREQ on no amateur band\n"
    "  - a line of the log that cannot be read back (it is listed, the rest checked)\n"
    "  - in the header: a call sign sent that cannot be a call sign, a grid square\n"
    "    sent that is not a six-character locator, an empty contest title, category\n"
    "    of entry or date\n"
    "\n"
    "LOG is conlog.txt in the current folder unless given.\n"
    "\n"
    "Options:\n"
    "  --from YYYY-MM-DDTHH:MM  the contest period begins (UTC); a contact logged\n"
    "                           in that minute is inside it\n"
    "  --to YYYY-MM-DDTHH:MM    the contest period ends (UTC); a contact logged in\n"
    "                           that minute or later is outside it\n"
    "  --times local|utc        how the log's dates and times are read, as for the\n"
    "                           export (local: the program's clock stamps, the\n"
    "                           default; utc: typed from a UTC paper log)\n"
    "  --help                   show this help and exit\n"
    "\n"
    "Exit status: 0 when nothing was found, 1 when a problem was, 2 for a usage\n"
    "error or a log that cannot be read (nothing was checked).\n";

// Options that take the next word as their value unless written "--name=value": the
// export's and the check's, so the word after them is never taken for "check".
bool takesValue(std::string_view option) {
    for (const std::string_view name :
         {"--times", "--output", "--from", "--to", "--operators", "--more-operators", "--power",
          "--tx-equipment", "--rx-equipment", "--antenna", "--antenna-height", "--section",
          "--size"}) {
        if (option == name)
            return true;
    }
    return false;
}

std::optional<CheckRequest> usageError(std::ostream& err, const std::string& message, int& status) {
    err << kProgram << ": " << message << "\n"
        << kUsage << "Try 'tessarin-export check --help' for more information.\n";
    status = kCheckNotChecked;
    return std::nullopt;
}

struct CheckFailure {
    std::string message;
};

} // namespace

bool IsCheckCommandLine(int argc, const char* const* argv) {
    return FirstWordIs(argc, argv, "check");
}

bool FirstWordIs(int argc, const char* const* argv, std::string_view word) {
    for (int index = 1; index < argc; ++index) {
        if (std::string_view(argv[index]) == "--version")
            return false;
    }
    const std::optional<std::vector<std::string>> words =
        CommandWords(argc, argv, [](std::string_view option, int& index) {
            if (takesValue(option))
                ++index;
            return true;
        });
    return !words->empty() && words->front() == word;
}

std::optional<CheckRequest> ReadCheckCommandLine(int argc, const char* const* argv,
                                                 std::ostream& out, std::ostream& err,
                                                 int& status) {
    for (int index = 1; index < argc && std::string_view(argv[index]) != "--"; ++index) {
        if (std::string_view(argv[index]) == "--help") {
            out << kUsage << "\n" << kHelp;
            status = 0;
            return std::nullopt;
        }
    }
    CheckRequest request;
    // A usage error said: the reading ends.
    const auto refuse = [&](const std::string& message) {
        usageError(err, message, status);
        return false;
    };
    const auto readOption = [&](std::string_view argument, int& index) {
        if (IsOptionNamed(argument, "--times"))
            return ReadTimesOption(argc, argv, index, request.timesAsUtc, refuse);
        if (IsOptionNamed(argument, "--from") || IsOptionNamed(argument, "--to")) {
            const std::string name = argument.starts_with("--from") ? "--from" : "--to";
            const std::optional<std::string> value = OptionValue(argc, argv, index, name);
            const std::optional<UtcMinute> minute = value ? ReadPeriodEnd(*value) : std::nullopt;
            if (!minute)
                return refuse("'" + name + (value ? " " + *value : std::string()) +
                              "': give the date and time in UTC as YYYY-MM-DDTHH:MM, "
                              "for example 2016-05-07T14:00");
            (name == "--from" ? request.period.begins : request.period.ends) = *minute;
            return true;
        }
        return refuse("unrecognized option '" + std::string(argument) + "'");
    };
    const std::optional<std::vector<std::string>> read = CommandWords(argc, argv, readOption);
    if (!read)
        return std::nullopt;
    const std::vector<std::string>& words = *read;
    if (words.empty() || words.front() != "check")
        return usageError(err, "this is the check: its first word is 'check'", status);
    if (words.size() > 2)
        return usageError(err, "one log at a time: '" + words[2] + "' is one too many", status);
    if (words.size() == 2)
        request.log = words[1];
    const ContestPeriod& period = request.period;
    if (period.begins && period.ends && *period.ends <= *period.begins)
        return usageError(err,
                          "the contest period ends (" + UtcMinuteText(*period.ends) +
                              ") before it begins (" + UtcMinuteText(*period.begins) + ")",
                          status);
    return request;
}

int RunCheck(const CheckRequest& request, const TimeReading& localTimes, std::ostream& out,
             std::ostream& err) {
    try {
        // A line that cannot be read is one problem among the others: the rest is checked.
        std::vector<UnreadLine> unread;
        const ReadBackLog log =
            ReadLogFileTextAround(ReadPlainFile(request.log, kLargestLogFile, "log file"), unread);
        TimeReading reading = localTimes;
        reading.typedAsUtc = request.timesAsUtc;
        LogCheck check = CheckLog(log.header, log.contacts, request.period, reading);
        ListUnreadLines(check, unread);
        for (const LogProblem& problem : check.problems)
            out << ProblemLine(problem) << "\n";
        out << CheckSummary(check) << "\n";
        const bool unreadDate = std::any_of(
            check.problems.begin(), check.problems.end(), [](const LogProblem& problem) {
                return problem.rule == CheckRule::UnreadableStamp && problem.place.field == "DATE";
            });
        if (unreadDate && !request.timesAsUtc)
            err << kProgram << ": note: dates that are not the regional date: if the log was "
                << "typed from a UTC paper log (retrospective entry), try --times utc\n";
        if (!request.period.begins && !request.period.ends)
            err << kProgram << ": note: no contest period given (--from, --to), so no contact "
                << "was checked against it\n";
        return check.problems.empty() ? 0 : kCheckFoundProblems;
    } catch (const LogReadError& error) {
        err << kProgram << ": " << request.log.string() << ", " << error.what() << "\n";
    } catch (const CheckFailure& failure) {
        err << kProgram << ": " << failure.message << "\n";
    } catch (const std::exception& error) {
        err << kProgram << ": " << error.what() << "\n";
    }
    err << kProgram << ": the log was not checked\n";
    return kCheckNotChecked;
}

int RunCheckCommand(int argc, const char* const* argv, const TimeReading& localTimes,
                    std::ostream& out, std::ostream& err) {
    int status = 0;
    const std::optional<CheckRequest> request = ReadCheckCommandLine(argc, argv, out, err, status);
    if (!request)
        return status;
    return RunCheck(*request, localTimes, out, err);
}

} // namespace tessarin
