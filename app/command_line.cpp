// SPDX-License-Identifier: GPL-3.0-or-later
#include "command_line.h"

#include "command_options.h"
#include "program_info.h"

#include <charconv>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tessarin {
namespace {

constexpr int kExitBadOption = 2;

constexpr std::string_view kUsage =
    "Usage: tessarin [--help | --version]\n"
    "       tessarin [--rig-model ID [--rig-file DEVICE] [--rig-speed BAUD]]\n"
    "                [--known-stations FILE]...\n";

constexpr std::string_view kHelp =
    "Keep the log of one contest entry and write it to the file conlog.txt.\n"
    "\n"
    "Started without options, Tessarin opens its window: type the entry's header on\n"
    "the set-up page, press BEGIN, then enter one contact per row. FINISHED (Save\n"
    "File) writes conlog.txt in the folder the program was started in.\n"
    "\n"
    "Options:\n"
    "  --help              show this help and exit\n"
    "  --version           show the version and licence and exit\n"
    "  --rig-model ID      read the frequency and mode from a radio through Hamlib;\n"
    "                      ID is the model number 'rigctl -l' lists (2 for a radio\n"
    "                      behind rigctld)\n"
    "  --rig-file DEVICE   the radio's serial port (/dev/ttyUSB0), or host:port of\n"
    "                      rigctld (localhost:4532); Hamlib's default if left out\n"
    "  --rig-speed BAUD    the serial port's speed; the model's default if left out\n"
    "  --known-stations FILE\n"
    "                      calls and locators of earlier contests (an EDI log, a\n"
    "                      conlog.txt or a list of call and locator a line), read\n"
    "                      after the files in ~/.local/share/tessarin/known-stations;\n"
    "                      may be given more than once\n"
    "\n"
    "The manual page, man tessarin, lists the keys of the entry page and the files\n"
    "the program writes.\n";

void Write(std::FILE* stream, std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stream);
}

bool IsOption(std::string_view argument) {
    return argument.size() > 1 && argument.front() == '-';
}

std::optional<int> PositiveNumber(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value <= 0)
        return std::nullopt;
    return value;
}

// What the command line asks for: an exit status with what was printed, or the window, with
// the radio it names.
struct Reading {
    std::optional<int> status;
    std::optional<RigOptions> radio;
    std::vector<std::filesystem::path> knownStationFiles;
    std::string out;
    std::string error;
};

class Reader {
public:
    Reader(int argc, const char* const* argv) : argc_(argc), argv_(argv) {}

    Reading read() {
        for (index_ = 1; index_ < argc_ && !reading_.status; ++index_) {
            const std::string_view argument = argv_[index_];
            if (argument == "--")
                break;
            if (IsOption(argument))
                take(argument);
        }
        if (!reading_.status && (radio_.device || radio_.speed) && !radio_.model)
            refuse("option '--rig-file' or '--rig-speed' needs '--rig-model'");
        if (!reading_.status && radio_.model)
            reading_.radio = RigOptions{*radio_.model, radio_.device.value_or(""), radio_.speed};
        return reading_;
    }

private:
    struct NamedRadio {
        std::optional<int> model;
        std::optional<std::string> device;
        std::optional<int> speed;
    };

    void take(std::string_view argument) {
        if (argument == "--help") {
            reading_.out = std::string(kUsage) + std::string(kHelp);
            reading_.status = 0;
        } else if (argument == "--version") {
            reading_.out = VersionText("tessarin");
            reading_.status = 0;
        } else if (const auto value = valueOf(argument, "--rig-model")) {
            takeModel(argument, *value);
        } else if (const auto value = valueOf(argument, "--rig-file")) {
            if (value->empty())
                refuse("option '--rig-file' needs a device");
            radio_.device = std::string(*value);
        } else if (const auto value = valueOf(argument, "--known-stations")) {
            // "--known-stations --help" forgot its file; a name starting with "-" is "./-name".
            if (value->empty() || IsOption(*value))
                refuse("option '--known-stations' needs a file");
            reading_.knownStationFiles.emplace_back(*value);
        } else if (const auto value = valueOf(argument, "--rig-speed")) {
            radio_.speed = PositiveNumber(*value);
            if (!radio_.speed)
                refuse("option '--rig-speed' needs a speed in baud, such as 9600");
        } else {
            refuse("unrecognized option '" + std::string(argument) + "'");
        }
    }

    void takeModel(std::string_view argument, std::string_view value) {
        radio_.model = PositiveNumber(value);
        if (!radio_.model)
            refuse("option '--rig-model' needs a radio model number, as 'rigctl -l' lists it");
        else if (const std::optional<std::string> problem = HamlibProblem())
            refuse(*problem);
        else if (!IsKnownRigModel(*radio_.model))
            refuse("Hamlib knows no radio model " + std::string(value) + " (" +
                   std::string(argument.substr(0, argument.find('='))) +
                   "); 'rigctl -l' lists them");
    }

    // The value of an option that takes one: "--name=value", or "--name" and the next
    // argument (an empty value when there is none).
    std::optional<std::string> valueOf(std::string_view argument, std::string_view name) {
        if (!IsOptionNamed(argument, name))
            return std::nullopt;
        return OptionValue(argc_, argv_, index_, name).value_or(std::string());
    }

    void refuse(const std::string& problem) {
        if (reading_.status)
            return;
        reading_.error = "tessarin: " + problem + "\n" + std::string(kUsage) +
                         "Try 'tessarin --help' for more information.\n";
        reading_.status = kExitBadOption;
    }

    const int argc_;
    const char* const* argv_;
    int index_ = 1;
    NamedRadio radio_;
    Reading reading_;
};

} // namespace

std::optional<int> HandleCommandLine(int argc, const char* const* argv, std::FILE* out,
                                     std::FILE* err) {
    const Reading reading = Reader(argc, argv).read();
    Write(out, reading.out);
    Write(err, reading.error);
    return reading.status;
}

std::optional<RigOptions> RadioFromCommandLine(int argc, const char* const* argv) {
    return Reader(argc, argv).read().radio;
}

std::vector<std::filesystem::path> KnownStationFilesFromCommandLine(int argc,
                                                                    const char* const* argv) {
    return Reader(argc, argv).read().knownStationFiles;
}

} // namespace tessarin
