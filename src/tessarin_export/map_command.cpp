// SPDX-License-Identifier: GPL-3.0-or-later
#include "tessarin_export/map_command.h"

#include "conlog/conlog_reader.h"
#include "durable_files/file_write_error.h"
#include "durable_files/plain_file.h"
#include "map/map_content.h"
#include "map_drawing/map_picture.h"
#include "program_info/command_options.h"
#include "shorelines/shorelines.h"
#include "tessarin_export/check_command.h"

#include <QGuiApplication>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessarin {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kProgram = "tessarin-export";

constexpr std::string_view kUsage =
    "Usage: tessarin-export map [--output FILE.png|FILE.svg] [--size WxH] [LOG]\n";

constexpr std::string_view kHelp =
    "Draw the map of a log saved by Tessarin: the stations worked around your grid\n"
    "square (azimuthal equidistant, so a straight line from the centre is the\n"
    "bearing and the radius the distance), the squares worked shaded, rings of\n"
    "distance and bearings every 30 degrees, fitted to the farthest contact. It is\n"
    "the map the program's window shows (Ctrl+M) and saves. No display is needed.\n"
    "\n"
    "LOG is conlog.txt in the current folder unless given.\n"
    "\n"
    "Options:\n"
    "  --output FILE   the picture to write, PNG or SVG by its name (map.png unless\n"
    "                  given); an existing file is replaced once the new one is whole\n"
    "  --size WxH      its size in pixels, 16 to 10000 each way (1600x1200 unless\n"
    "                  given)\n"
    "  --help          show this help and exit\n"
    "\n"
    "Exit status: 0 when the picture was written, 2 for a usage error, a log that\n"
    "cannot be read or a picture that cannot be written.\n";

struct MapRequest {
    fs::path output = "map.png";
    QSize size{1600, 1200};
    fs::path log = "conlog.txt";
};

int UsageError(std::ostream& err, const std::string& message) {
    err << kProgram << ": " << message << "\n"
        << kUsage << "Try 'tessarin-export map --help' for more information.\n";
    return kMapNotDrawn;
}

// The request, or the exit status when the run ends at once.
std::optional<MapRequest> ReadRequest(int argc, char* argv[], std::ostream& out, std::ostream& err,
                                      int& status) {
    MapRequest request;
    const auto readOption = [&](std::string_view argument, int& index) {
        if (argument == "--help") {
            out << kUsage << "\n" << kHelp;
            status = 0;
            return false;
        }
        if (IsOptionNamed(argument, "--output")) {
            const std::optional<std::string> value = OptionValue(argc, argv, index, "--output");
            if (!value || value->empty() || !PictureKindOf(*value)) {
                status = UsageError(err, "'--output" + (value ? " " + *value : std::string()) +
                                             "': name a .png or .svg file");
                return false;
            }
            request.output = *value;
            return true;
        }
        if (IsOptionNamed(argument, "--size")) {
            const std::optional<std::string> value = OptionValue(argc, argv, index, "--size");
            const std::optional<QSize> size = value ? ReadPictureSize(*value) : std::nullopt;
            if (!size) {
                status = UsageError(err, "'--size" + (value ? " " + *value : std::string()) +
                                             "': give WIDTHxHEIGHT in pixels, 16 to 10000 each, "
                                             "for example 1600x1200");
                return false;
            }
            request.size = *size;
            return true;
        }
        status = UsageError(err, "unrecognized option '" + std::string(argument) + "'");
        return false;
    };
    const std::optional<std::vector<std::string>> read = CommandWords(argc, argv, readOption);
    if (!read)
        return std::nullopt;
    const std::vector<std::string>& words = *read;
    // The first word is "map" (main() only comes here then).
    if (words.size() > 2) {
        status = UsageError(err, "one log at a time: '" + words[2] + "' is one too many");
        return std::nullopt;
    }
    if (words.size() == 2)
        request.log = words[1];
    return request;
}

} // namespace

int RunMapCommand(int argc, char* argv[], std::ostream& out, std::ostream& err) {
    int status = 0;
    const std::optional<MapRequest> request = ReadRequest(argc, argv, out, err, status);
    if (!request)
        return status;
    MapContent content;
    try {
        const ReadBackLog log =
            ReadLogFileText(ReadPlainFile(request->log, kLargestLogFile, "log file"));
        content.restart(log.header.values[EntrantHeader::kGridSquareSent], log.contacts);
    } catch (const LogReadError& error) {
        err << kProgram << ": " << request->log.string() << ", " << error.what() << "\n";
        return kMapNotDrawn;
    } catch (const std::exception& error) {
        err << kProgram << ": " << error.what() << "\n";
        return kMapNotDrawn;
    }
    // Pictures with text need a Gui application; the offscreen platform needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
    QGuiApplication application(qtArgc, qtArgv);
    try {
        MapPainter painter;
        // Coasts and borders where Debian's GSHHG data is installed; the map is whole without.
        Shorelines shorelines = ReadShorelines();
        if (shorelines.problem.empty())
            painter.setShorelines(std::make_shared<const GeoLines>(std::move(shorelines.coasts)),
                                  std::make_shared<const GeoLines>(std::move(shorelines.borders)));
        else
            err << kProgram << ": note: drawn without coastlines: " << shorelines.problem << "\n";
        SaveMapPicture(painter, content, request->size, request->output, request->log);
    } catch (const FileWriteError& error) {
        err << kProgram << ": cannot write " << request->output.string() << ": "
            << std::strerror(error.systemError()) << "\n";
        return kMapNotDrawn;
    } catch (const std::exception& error) {
        // A refused file, an SVG module that cannot be loaded, a picture too big to draw.
        err << kProgram << ": " << error.what() << "; nothing was written\n";
        return kMapNotDrawn;
    }
    out << "Map of " << content.dots().size() << " contacts in " << content.workedSquares().size()
        << " squares written to " << request->output.string() << " (" << request->size.width()
        << "x" << request->size.height() << ")\n";
    if (!content.projection())
        err << kProgram << ": note: the log's grid square sent is not a locator, so no contact "
            << "could be placed\n";
    else if (content.withoutLocator() > 0)
        err << kProgram << ": note: " << content.withoutLocator()
            << " contacts without a locator are not on the map\n";
    return 0;
}

} // namespace tessarin
