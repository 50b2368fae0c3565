// SPDX-License-Identifier: GPL-3.0-or-later
#include "command_options.h"

namespace tessarin {

namespace {

// Matches an argument against an option name and takes the value from the text after "=" or from
// the following argument. OptionValue relies on IsOptionNamed having matched first, since it does
// not check the name in the two-argument form.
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
    // "--name=" gives an empty string, not nothing, and leaves `index` alone.
    if (hasInlineValue(argument, name))
        return std::string(argument.substr(name.size() + 1));
    if (index + 1 >= argc)
        return std::nullopt;
    return std::string(argv[++index]);
}

} // namespace tessarin
