// SPDX-License-Identifier: GPL-3.0-or-later
#include "program_info/program_info.h"

namespace tessarin {

std::string VersionText(std::string_view command) {
    return std::string(command) + " " + kProgramVersion +
           "\n"
           "Copyright (C) 2026 Tessarin developers\n"
           "License GPL-3.0-or-later <https://www.gnu.org/licenses/gpl-3.0.html>.\n"
           "This is free software: you are free to change and redistribute it.\n"
           "There is NO WARRANTY, to the extent permitted by law.\n";
}

} // namespace tessarin
