// SPDX-License-Identifier: GPL-3.0-or-later
// The options both programs take, written "--name value" or "--name=value".
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessarin {

// Whether `argument` is option `name`: "--name" alone or "--name=…".
bool IsOptionNamed(std::string_view argument, std::string_view name);

// The value of option `name`, which argv[index] is: what follows "=", or else the next
// argument, with `index` advanced past it; nothing when "--name" is the last argument.
std::optional<std::string> OptionValue(int argc, const char* const* argv, int& index,
                                       std::string_view name);

// Reads the options that `option` can place a value with: "--name" or "--name=value".
using OptionReader = std::function<bool(std::string_view argument, int& index)>;

// The words of the command line: "-" alone, every argument not beginning with "-", and all
// after "--". Each option is handed to `readOption` with its index, which it advances past a
// value it takes; nothing as soon as `readOption` returns false (it has said why).
std::optional<std::vector<std::string>> CommandWords(int argc, const char* const* argv,
                                                     const OptionReader& readOption);

} // namespace tessarin
