// SPDX-License-Identifier: GPL-3.0-or-later
// "--times local|utc", read alike by the export and the check.
#pragma once

#include <functional>
#include <string>

namespace tessarin {

// Reads "--times", which argv[index] is, into `asUtc` and returns true; when its value is
// missing or neither "local" nor "utc", returns what `refuse` returns for the usage error.
bool ReadTimesOption(int argc, const char* const* argv, int& index, bool& asUtc,
                     const std::function<bool(const std::string& message)>& refuse);

} // namespace tessarin
