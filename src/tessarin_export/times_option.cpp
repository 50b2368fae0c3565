// SPDX-License-Identifier: GPL-3.0-or-later
#include "tessarin_export/times_option.h"

#include "program_info/command_options.h"

namespace tessarin {

bool ReadTimesOption(int argc, const char* const* argv, int& index, bool& asUtc,
                     const std::function<bool(const std::string& message)>& refuse) {
    const std::optional<std::string> value = OptionValue(argc, argv, index, "--times");
    if (!value)
        return refuse("option '--times' needs 'local' or 'utc'");
    if (*value != "local" && *value != "utc")
        return refuse("'--times " + *value + "': say 'local' or 'utc'");
    asUtc = *value == "utc";
    return true;
}

} // namespace tessarin
