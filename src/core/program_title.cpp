// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/program_title.h"

#include <cctype>

namespace tessarin {

std::string ProgramTitle(std::string_view executablePath) {
    const std::size_t folderEnd = executablePath.find_last_of('/');
    std::string_view name =
        folderEnd == std::string_view::npos ? executablePath : executablePath.substr(folderEnd + 1);
    name = name.substr(0, name.find('.'));
    std::string title(name);
    for (std::size_t i = 1; i < title.size(); ++i)
        title[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(title[i])));
    return title;
}

} // namespace tessarin
