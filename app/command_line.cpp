// SPDX-License-Identifier: GPL-3.0-or-later
#include "command_line.h"

#include "version.h"

#include <string_view>

namespace tessarin {
namespace {

constexpr int kExitBadOption = 2;

constexpr std::string_view kUsage = "Usage: tessarin [--help | --version]\n";

constexpr std::string_view kHelp =
    "Keep the log of one contest entry and write it to the file conlog.txt.\n"
    "\n"
    "Started without options, Tessarin opens its window: type the entry's header on\n"
    "the set-up page, press BEGIN, then enter one contact per row. FINISHED (Save\n"
    "File) writes conlog.txt in the folder the program was started in.\n"
    "\n"
    "Options:\n"
    "  --help     show this help and exit\n"
    "  --version  show the version and licence and exit\n"
    "\n"
    "The manual page, man tessarin, lists the keys of the entry page and the files\n"
    "the program writes.\n";

void Write(std::FILE* stream, std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stream);
}

void PrintVersion(std::FILE* out) {
    Write(out, "tessarin ");
    Write(out, kProgramVersion);
    Write(out, "\n"
               "Copyright (C) 2026 Tessarin developers\n"
               "License GPL-3.0-or-later <https://www.gnu.org/licenses/gpl-3.0.html>.\n"
               "This is free software: you are free to change and redistribute it.\n"
               "There is NO WARRANTY, to the extent permitted by law.\n");
}

bool IsOption(std::string_view argument) {
    return argument.size() > 1 && argument.front() == '-';
}

} // namespace

std::optional<int> HandleCommandLine(int argc, const char* const* argv, std::FILE* out,
                                     std::FILE* err) {
    for (int index = 1; index < argc; ++index) {
        const std::string_view argument = argv[index];
        if (argument == "--") {
            return std::nullopt;
        }
        if (!IsOption(argument)) {
            continue;
        }
        if (argument == "--help") {
            Write(out, kUsage);
            Write(out, kHelp);
            return 0;
        }
        if (argument == "--version") {
            PrintVersion(out);
            return 0;
        }
        Write(err, "tessarin: unrecognized option '");
        Write(err, argument);
        Write(err, "'\n");
        Write(err, kUsage);
        Write(err, "Try 'tessarin --help' for more information.\n");
        return kExitBadOption;
    }
    return std::nullopt;
}

} // namespace tessarin
