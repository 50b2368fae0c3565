// SPDX-License-Identifier: GPL-3.0-or-later
// What the programs say about themselves: the name the files they write carry and the text of
// --version. The version comes from the generated version.h, kept in one place, the project()
// call at the top of the source tree.
#pragma once

#include "program_info/version.h"

#include <string>
#include <string_view>

namespace tessarin {

// The program's name as the contest files it writes name their writer.
inline constexpr std::string_view kProgramName = "Tessarin";

// "<command> <version>", then the copyright and licence lines; ends with a line break.
std::string VersionText(std::string_view command);

} // namespace tessarin
