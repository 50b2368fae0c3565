// SPDX-License-Identifier: GPL-3.0-or-later
// The options both programs take, written "--name value" or "--name=value".
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tessarin {

// Whether `argument` is option `name`: "--name" alone or "--name=…".
bool IsOptionNamed(std::string_view argument, std::string_view name);

// The value of option `name`, which argv[index] is: what follows "=", or else the next
// argument, with `index` advanced past it; nothing when "--name" is the last argument.
std::optional<std::string> OptionValue(int argc, const char* const* argv, int& index,
                                       std::string_view name);

} // namespace tessarin
