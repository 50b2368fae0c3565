// SPDX-License-Identifier: GPL-3.0-or-later
#include "tessarin_export/export_command.h"

#include "conlog/conlog_reader.h"
#include "durable_files/plain_file.h"
#include "export_plan/export_plan.h"
#include "formats/log_score.h"
#include "program_info/command_options.h"
#include "program_info/program_info.h"
#include "tessarin_export/times_option.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string_view>
#include <vector>

namespace tessarin {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kProgram = "tessarin-export";

constexpr std::string_view kUsage =
    "Usage: tessarin-export edi|adif|cabrillo [--times local|utc] [--output FILE]\n"
    "                                         [--replace] [LOG]\n"
    "       tessarin-export check [--from YYYY-MM-DDTHH:MM] [--to YYYY-MM-DDTHH:MM]\n"
    "                             [--times local|utc] [LOG]\n"
    "       tessarin-export map [--output FILE.png|FILE.svg] [--size WxH] [LOG]\n"
    "       tessarin-export --help | --version\n";

constexpr std::string_view kHelp =
    "Write the file a contest or a logbook takes from a log saved by Tessarin, and\n"
    "print the claimed score (contacts, points, locator squares, best DX).\n"
    "\n"
    "Formats:\n"
    "  edi        REG1TEST;1 for the contest's log robot, one file per band\n"
    "             (CALL_144MHz.edi)\n"
    "  adif       ADIF 3.1 for a general logbook (CALL.adi)\n"
    "  cabrillo   Cabrillo 3.0 for contests that take it (CALL.log)\n"
    "\n"
    "  check      writes nothing: lists what a contest's log robot would fault\n"
    "             (see 'tessarin-export check --help')\n"
    "  map        draws the map of the contacts as PNG or SVG\n"
    "             (see 'tessarin-export map --help')\n"
    "\n"
    "LOG is conlog.txt in the current folder unless given. The files are written\n"
    "beside it, named from the call sign (each character but letters, digits and\n"
    "\"-\" becomes \"_\"); the log itself and its recovery copies are never written\n"
    "over. A contact whose FREQ is on no band is left out of the files, with a\n"
    "warning naming its line; the rest is written.\n"
    "\n"
    "Options:\n"
    "  --times local  the log's dates and times are the program's clock stamps:\n"
    "                 the regional short date and the local time, converted to UTC\n"
    "                 by the system's time zone (the default)\n"
    "  --times utc    they were typed from a UTC paper log and are taken as they\n"
    "                 stand (YYYY-MM-DD, DD.MM.YYYY, YYYYMMDD, YYMMDD or the regional\n"
    "                 order with \"/\"; HH:MM or HHMM)\n"
    "  --output FILE  write this file instead (one band only)\n"
    "  --replace      write over files that are there already (without it they are\n"
    "                 left as they are and nothing is written)\n"
    "\n"
    "  The EDI header's station details, written when given (edi only):\n"
    "  --operators CALLS       MOpe1, the other operators\n"
    "  --more-operators CALLS  MOpe2, more of them\n"
    "  --power WATTS           SPowe, the transmitter's power\n"
    "  --tx-equipment TEXT     STXEq, the transmitter\n"
    "  --rx-equipment TEXT     SRXEq, the receiver\n"
    "  --antenna TEXT          SAnte\n"
    "  --antenna-height TEXT   SAntH, metres above ground;above sea level (12;560)\n"
    "  --section TEXT          PSect, the section (the category of entry if not given)\n"
    "\n"
    "  --help         show this help and exit\n"
    "  --version      show the version and licence and exit\n"
    "\n"
    "Exit status: 0 when the file was written, 1 when the log cannot be read, a\n"
    "contact cannot be exported, or a file is there already without --replace or\n"
    "would be the log or a recovery copy (nothing is written), 2 for a usage error.\n";

std::optional<ExportRequest> usageError(std::ostream& err, const std::string& message,
                                        int& status) {
    err << kProgram << ": " << message << "\n"
        << kUsage << "Try 'tessarin-export --help' for more information.\n";
    status = kExportUsageError;
    return std::nullopt;
}

std::optional<ContestFormat> formatNamed(std::string_view name) {
    if (name == "edi")
        return ContestFormat::Edi;
    if (name == "adif")
        return ContestFormat::Adif;
    if (name == "cabrillo")
        return ContestFormat::Cabrillo;
    return std::nullopt;
}

// "--power" or "--power=100": the EDI station detail it gives.
const EdiStationDetail* stationDetailOption(std::string_view argument) {
    if (!argument.starts_with("--"))
        return nullptr;
    return EdiStationDetailNamed(argument.substr(2, argument.find('=') - 2));
}

std::string stationDetailRefusal(const std::string& option,
                                 const std::optional<std::string>& value) {
    if (!value)
        return "option '" + option + "' needs a value";
    return "'" + option + " " + *value +
           "' holds characters an EDI file cannot carry: write them in plain ASCII";
}

} // namespace

std::optional<ExportRequest> ReadExportCommandLine(int argc, const char* const* argv,
                                                   std::ostream& out, std::ostream& err,
                                                   int& status) {
    // --help and --version answer whatever else stands on the line.
    for (int index = 1; index < argc; ++index) {
        const std::string_view argument = argv[index];
        if (argument == "--")
            break;
        if (argument == "--help") {
            out << kUsage << "\n" << kHelp;
            status = 0;
            return std::nullopt;
        }
        if (argument == "--version") {
            out << VersionText(kProgram);
            status = 0;
            return std::nullopt;
        }
    }
    ExportRequest request;
    // A usage error said: the reading ends.
    const auto refuse = [&](const std::string& message) {
        usageError(err, message, status);
        return false;
    };
    const auto readOption = [&](std::string_view argument, int& index) {
        if (IsOptionNamed(argument, "--times"))
            return ReadTimesOption(argc, argv, index, request.timesAsUtc, refuse);
        if (IsOptionNamed(argument, "--output")) {
            const std::optional<std::string> value = OptionValue(argc, argv, index, "--output");
            if (!value || value->empty())
                return refuse("option '--output' needs a file name");
            request.output = *value;
            return true;
        }
        if (argument == "--replace") {
            request.replace = true;
            return true;
        }
        if (const EdiStationDetail* detail = stationDetailOption(argument)) {
            const std::string option = "--" + std::string(detail->name);
            const std::optional<std::string> value = OptionValue(argc, argv, index, option);
            const std::optional<std::string> text = value ? EdiStationText(*value) : value;
            if (!text)
                return refuse(stationDetailRefusal(option, value));
            request.station.*detail->value = *text;
            return true;
        }
        return refuse("unrecognized option '" + std::string(argument) + "'");
    };
    const std::optional<std::vector<std::string>> read = CommandWords(argc, argv, readOption);
    if (!read)
        return std::nullopt;
    const std::vector<std::string>& words = *read;
    if (words.empty())
        return usageError(err, "say which file to write: edi, adif or cabrillo", status);
    const std::optional<ContestFormat> format = formatNamed(words[0]);
    if (!format)
        return usageError(err, "unknown format '" + words[0] + "': say edi, adif or cabrillo",
                          status);
    request.format = *format;
    if (request.format != ContestFormat::Edi && request.station != EdiStation{})
        return usageError(
            err, "the station details (--operators, --power and the others) go into EDI files only",
            status);
    if (words.size() > 2)
        return usageError(err, "one log at a time: '" + words[2] + "' is one too many", status);
    if (words.size() == 2)
        request.log = words[1];
    return request;
}

namespace {

// Failures that end the run: the message is printed as it stands.
struct RunFailure {
    std::string message;
};

// "conlog.txt, line 8 (grid square)", "conlog.txt, line 12, SQUARE", or the log alone.
std::string placeText(const fs::path& log, const ProblemPlace& place) {
    const std::string text = PlaceText(place, {}, [](std::size_t index, std::string_view name) {
        return "line " + std::to_string(index + 1) + " (" + std::string(name) + ")";
    });
    return text.empty() ? log.string() : log.string() + ", " + text;
}

PreparedLog preparedOf(const fs::path& logFile, const TimeReading& reading,
                       const EdiStation& station) {
    PreparedAsRead prepared(reading);
    ReadLogFileText(ReadPlainFile(logFile, kLargestLogFile, "log file"), prepared);
    PreparedLog log = prepared.finish();
    log.ediStation = station;
    return log;
}

// The plan, and where its files go: beside the log, or the file --output names.
ExportPlan planOf(const ExportRequest& request, PreparedLog prepared,
                  std::vector<fs::path>& paths) {
    if (request.format == ContestFormat::Edi && request.output && prepared.bands.size() > 1)
        throw RunFailure{request.log.string() + ": the log has contacts on " +
                         std::to_string(prepared.bands.size()) +
                         " bands, which make one EDI file each; leave out --output to "
                         "write them side by side"};
    ExportPlan plan =
        PlanExport(std::move(prepared), request.format, ThisProgramStampAt(std::time(nullptr)));
    if (plan.files.empty())
        return plan;
    paths = ExportPaths(plan, request.output ? *request.output
                                             : request.log.parent_path() / plan.files[0].name);
    return plan;
}

// A date that is not the regional one is most often a log typed from a UTC paper log and
// exported as the clock's stamps: the way out is named.
std::string timesHint(const ExportRequest& request, const ProblemPlace& place) {
    if (request.timesAsUtc || place.field != "DATE")
        return {};
    return "; if the log was typed from a UTC paper log (retrospective entry), try --times utc";
}

void printScore(std::ostream& out, const PreparedLog& log) {
    for (const std::string& line : ClaimedScoreLines(log))
        out << line << "\n";
}

} // namespace

int RunExport(const ExportRequest& request, const TimeReading& localTimes, std::ostream& out,
              std::ostream& err) {
    std::vector<std::string> written;
    try {
        TimeReading reading = localTimes;
        reading.typedAsUtc = request.timesAsUtc;
        std::vector<fs::path> paths;
        ExportPlan plan;
        try {
            plan = planOf(request, preparedOf(request.log, reading, request.station), paths);
        } catch (const ExportError& error) {
            throw RunFailure{placeText(request.log, error.place()) + ": " + error.why() +
                             timesHint(request, error.place())};
        }
        for (const fs::path& path : paths) {
            if (const std::optional<std::string> why = WhyNeverReplaced(path, request.log))
                throw RunFailure{*why};
        }
        for (const ExportWarning& warning : plan.prepared.warnings)
            err << kProgram << ": warning: " << placeText(request.log, warning.place) << ": "
                << warning.message << "\n";
        try {
            const ExistingFile existing =
                request.replace ? ExistingFile::Replace : ExistingFile::Keep;
            for (const fs::path& path : WriteExport(plan, paths, request.log, existing))
                out << "Written: " << path.string() << "\n";
        } catch (const ExistingFilesRefusal& refusal) {
            throw RunFailure{std::string(refusal.what()) + "; give --replace to write over " +
                             (refusal.existing().size() == 1 ? "it" : "them")};
        } catch (const ExportWriteError& error) {
            for (const fs::path& path : error.written()) {
                out << "Written: " << path.string() << "\n";
                written.push_back(path.string());
            }
            throw RunFailure{"cannot write " + error.file().string() + ": " + error.what()};
        }
        printScore(out, plan.prepared);
        return 0;
    } catch (const LogReadError& error) {
        err << kProgram << ": " << request.log.string() << ", " << error.what() << "\n";
    } catch (const RunFailure& failure) {
        err << kProgram << ": " << failure.message << "\n";
    } catch (const std::exception& error) {
        err << kProgram << ": " << error.what() << "\n";
    }
    if (written.empty())
        err << kProgram << ": nothing was written\n";
    else
        err << kProgram << ": only these were written before the failure: " << [&] {
            std::string list;
            for (const std::string& name : written)
                list += (list.empty() ? "" : ", ") + name;
            return list;
        }() << "\n";
    return kExportFailed;
}

} // namespace tessarin
