// SPDX-License-Identifier: GPL-3.0-or-later
#include "tessarin/command_line.h"

#include "core/text_pieces.h"
#include "program_info/command_options.h"
#include "program_info/program_info.h"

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
    "                [--rot-model ID [--rot-file DEVICE] [--rot-speed BAUD]]\n"
    "                [--known-stations FILE]...\n"
    "                [--wsjtx [[HOST:]PORT] [--wsjtx-interface NAME]]\n"
    "                [--cw cwdaemon[:HOST:PORT] | --cw rig] [--cw-speed WPM]\n";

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
    "                      may be given more than once. The known locator shows\n"
    "                      below STATION and fills an empty SQUARE\n"
    "  --rot-model ID      turn the antenna with a rotator through Hamlib (Ctrl+R);\n"
    "                      ID is the model number 'rotctl -l' lists (2 for a rotator\n"
    "                      behind rotctld)\n"
    "  --rot-file DEVICE   the rotator's serial port, or host:port of rotctld\n"
    "                      (localhost:4533); Hamlib's default if left out\n"
    "  --rot-speed BAUD    the rotator's serial speed; the model's default if left out\n"
    "  --wsjtx [HOST:]PORT log the contacts WSJT-X logs, from its UDP messages at\n"
    "                      HOST:PORT (127.0.0.1:2237 if left out; a multicast group\n"
    "                      such as 224.0.0.1:2237 is joined on the loopback), and\n"
    "                      tell WSJT-X which calls are worked before\n"
    "  --wsjtx-interface NAME\n"
    "                      join the multicast group of --wsjtx on this network\n"
    "                      interface (eth0) instead of the loopback\n"
    "  --cw KEYER          send CW from the F-keys: 'cwdaemon' (127.0.0.1:6789),\n"
    "                      'cwdaemon:HOST:PORT', or 'rig' for the radio's own keyer\n"
    "                      (the radio named with --rig-model); Ctrl+K edits the\n"
    "                      messages, Esc stops one being sent\n"
    "  --cw-speed WPM      the keyer's speed, 5 to 60 (25 if left out); Page Up and\n"
    "                      Page Down change it by 2\n"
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
// the radio and the rotator it names.
struct Reading {
    std::optional<int> status;
    std::optional<RigOptions> radio;
    std::vector<std::filesystem::path> knownStationFiles;
    std::optional<RotatorOptions> rotator;
    std::optional<wsjtx::ListenAddress> wsjtx;
    std::optional<KeyerOptions> keyer;
    std::string out;
    std::string error;
    std::string problem; // the error's first line, without the usage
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
        if (!reading_.status && (rotator_.device || rotator_.speed) && !rotator_.model)
            refuse("option '--rot-file' or '--rot-speed' needs '--rot-model'");
        if (!reading_.status && wsjtxInterface_ &&
            (!reading_.wsjtx || !IsMulticastGroup(*reading_.wsjtx)))
            refuse("option '--wsjtx-interface' needs '--wsjtx' with a multicast group");
        if (!reading_.status && reading_.wsjtx && wsjtxInterface_)
            reading_.wsjtx->interfaceName = *wsjtxInterface_;
        if (!reading_.status && radio_.model)
            reading_.radio = RigOptions{*radio_.model, radio_.device.value_or(""), radio_.speed};
        if (!reading_.status && rotator_.model)
            reading_.rotator =
                RotatorOptions{*rotator_.model, rotator_.device.value_or(""), rotator_.speed};
        if (!reading_.status && keyerSpeed_ && !keyer_)
            refuse("option '--cw-speed' needs '--cw'");
        if (!reading_.status && keyer_ && keyer_->kind == KeyerOptions::Kind::Rig && !radio_.model)
            refuse("'--cw rig' keys the radio named with '--rig-model'; name it too");
        if (!reading_.status && keyer_) {
            reading_.keyer = *keyer_;
            reading_.keyer->wpm = keyerSpeed_.value_or(kDefaultWpm);
        }
        return reading_;
    }

private:
    // A radio or a rotator, as named so far.
    struct NamedDevice {
        std::optional<int> model;
        std::optional<std::string> device;
        std::optional<int> speed;
    };

    // The words of one kind of device: "rig" or "rot" in its options, what it is, how Hamlib
    // is asked whether it knows a model, and the command that lists them.
    struct DeviceKind {
        std::string_view prefix;
        std::string_view what;
        bool (*isKnownModel)(int);
        std::string_view lister;
    };
    static constexpr DeviceKind kRadio{"--rig-", "radio", IsKnownRigModel, "rigctl -l"};
    static constexpr DeviceKind kRotator{"--rot-", "rotator", IsKnownRotatorModel, "rotctl -l"};

    void take(std::string_view argument) {
        if (argument == "--help") {
            reading_.out = std::string(kUsage) + std::string(kHelp);
            reading_.status = 0;
        } else if (argument == "--version") {
            reading_.out = VersionText("tessarin");
            reading_.status = 0;
        } else if (const auto value = valueOf(argument, "--known-stations")) {
            // "--known-stations --help" forgot its file; a name starting with "-" is "./-name".
            if (value->empty() || IsOption(*value))
                refuse("option '--known-stations' needs a file");
            reading_.knownStationFiles.emplace_back(*value);
        } else if (IsOptionNamed(argument, "--wsjtx")) {
            takeWsjtx(argument);
        } else if (const auto value = valueOf(argument, "--wsjtx-interface")) {
            if (value->empty() || IsOption(*value))
                refuse("option '--wsjtx-interface' needs a network interface, such as eth0");
            wsjtxInterface_ = *value;
        } else if (const auto value = valueOf(argument, "--cw-speed")) {
            keyerSpeed_ = ReadKeyerSpeed(*value);
            if (!keyerSpeed_)
                refuse("option '--cw-speed' needs a speed from " + std::to_string(kSlowestWpm) +
                       " to " + std::to_string(kFastestWpm) + " WPM, such as 25");
        } else if (const auto value = valueOf(argument, "--cw")) {
            auto keyer = ReadKeyerOption(*value);
            if (auto* problem = std::get_if<std::string>(&keyer))
                refuse(*problem);
            else
                keyer_ = std::get<KeyerOptions>(keyer);
        } else if (!takeDevice(argument, kRadio, radio_) &&
                   !takeDevice(argument, kRotator, rotator_)) {
            refuse("unrecognized option '" + std::string(argument) + "'");
        }
    }

    // "--wsjtx=VALUE", "--wsjtx VALUE", or "--wsjtx" alone (last, or an option next): the
    // default address.
    void takeWsjtx(std::string_view argument) {
        std::string value;
        if (const std::size_t equals = argument.find('='); equals != std::string_view::npos)
            value = std::string(argument.substr(equals + 1));
        else if (index_ + 1 < argc_ && !IsOption(argv_[index_ + 1]))
            value = argv_[++index_];
        else {
            reading_.wsjtx = wsjtx::ListenAddress{};
            return;
        }
        reading_.wsjtx = wsjtx::ReadListenAddress(value);
        if (!reading_.wsjtx)
            refuse("option '--wsjtx' needs [HOST:]PORT, an IPv4 address and a port from 1 to "
                   "65535 (2237, 127.0.0.1:2237, 224.0.0.1:2237), not " +
                   QuotedValue(value));
    }

    // Takes "--rig-model" and the others of the kind; false for any other option.
    bool takeDevice(std::string_view argument, const DeviceKind& kind, NamedDevice& named) {
        const std::string prefix(kind.prefix);
        if (const auto value = valueOf(argument, prefix + "model")) {
            takeModel(argument, *value, kind, named);
        } else if (const auto value = valueOf(argument, prefix + "file")) {
            if (value->empty())
                refuse("option '" + prefix + "file' needs a device");
            named.device = std::string(*value);
        } else if (const auto value = valueOf(argument, prefix + "speed")) {
            named.speed = PositiveNumber(*value);
            if (!named.speed)
                refuse("option '" + prefix + "speed' needs a speed in baud, such as 9600");
        } else {
            return false;
        }
        return true;
    }

    void takeModel(std::string_view argument, std::string_view value, const DeviceKind& kind,
                   NamedDevice& named) {
        named.model = PositiveNumber(value);
        if (!named.model)
            refuse("option '" + std::string(kind.prefix) + "model' needs a " +
                   std::string(kind.what) + " model number, as '" + std::string(kind.lister) +
                   "' lists it");
        else if (const std::optional<std::string> problem = HamlibProblem())
            refuse(*problem);
        else if (!kind.isKnownModel(*named.model))
            refuse("Hamlib knows no " + std::string(kind.what) + " model " + std::string(value) +
                   " (" + std::string(argument.substr(0, argument.find('='))) + "); '" +
                   std::string(kind.lister) + "' lists them");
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
        reading_.problem = problem;
        reading_.error = "tessarin: " + problem + "\n" + std::string(kUsage) +
                         "Try 'tessarin --help' for more information.\n";
        reading_.status = kExitBadOption;
    }

    const int argc_;
    const char* const* argv_;
    int index_ = 1;
    NamedDevice radio_;
    NamedDevice rotator_;
    std::optional<std::string> wsjtxInterface_;
    std::optional<KeyerOptions> keyer_;
    std::optional<int> keyerSpeed_;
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

std::optional<std::string> CommandLineProblem(int argc, const char* const* argv) {
    const Reading reading = Reader(argc, argv).read();
    if (!reading.status || *reading.status == 0)
        return std::nullopt;
    return reading.problem;
}

std::optional<RigOptions> RadioFromCommandLine(int argc, const char* const* argv) {
    return Reader(argc, argv).read().radio;
}

std::vector<std::filesystem::path> KnownStationFilesFromCommandLine(int argc,
                                                                    const char* const* argv) {
    return Reader(argc, argv).read().knownStationFiles;
}

std::optional<RotatorOptions> RotatorFromCommandLine(int argc, const char* const* argv) {
    return Reader(argc, argv).read().rotator;
}

} // namespace tessarin

namespace tessarin {

std::optional<wsjtx::ListenAddress> WsjtxFromCommandLine(int argc, const char* const* argv) {
    return Reader(argc, argv).read().wsjtx;
}

std::optional<KeyerOptions> KeyerFromCommandLine(int argc, const char* const* argv) {
    return Reader(argc, argv).read().keyer;
}

} // namespace tessarin
