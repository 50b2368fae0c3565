// SPDX-License-Identifier: GPL-3.0-or-later
#include "program_info/command_options.h"

namespace tessarin {

namespace {

bool hasInlineValue(std::string_view argument, std::string_view name) {
    return argument.size() > name.size() && argument.starts_with(name) &&
           argument[name.size()] == '=';
}

} // namespace

bool IsOptionNamed(std::string_view argument, std::string_view name) {
    return argument == name || hasInlineValue(argument, name);
}

std::optional<std::string> OptionValue(int argc, const char* const* argv, int& index,
                                       std::string_view name) {
    const std::string_view argument = argv[index];
    if (hasInlineValue(argument, name))
        return std::string(argument.substr(name.size() + 1));
    if (index + 1 >= argc)
        return std::nullopt;
    return std::string(argv[++index]);
}

std::optional<std::vector<std::string>> CommandWords(int argc, const char* const* argv,
                                                     const OptionReader& readOption) {
    std::vector<std::string> words;
    bool optionsEnded = false;
    for (int index = 1; index < argc; ++index) {
        const std::string_view argument = argv[index];
        if (optionsEnded || argument == "-" || !argument.starts_with("-"))
            words.emplace_back(argument);
        else if (argument == "--")
            optionsEnded = true;
        else if (!readOption(argument, index))
            return std::nullopt;
    }
    return words;
}

} // namespace tessarin
