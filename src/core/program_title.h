// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace tessarin {

// The program's title, the caption of its dialogs and error reports: the executable's file name
// without its folder, cut at its first full stop, first character unchanged and every later one
// in lower case.
std::string ProgramTitle(std::string_view executablePath);

} // namespace tessarin
