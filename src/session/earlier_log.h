// SPDX-License-Identifier: GPL-3.0-or-later
// The earlier log under the name a new log is saved to: found before the first save of a log,
// and kept under a dated name beside it, so that a new log never silently takes its place.
#pragma once

#include "core/contest_data.h"

#include <filesystem>
#include <vector>

namespace tessarin {

// Whether the file at `path` holds a log this one did not write: another header, or a contact
// line that none of this log's contacts (struck-out ones too) would write. A file that cannot be
// read as a log is another's too; no file at all is nobody's.
bool HoldsAnotherLog(const std::filesystem::path& path, const EntrantHeader& header,
                     const std::vector<Contact>& entries);

// Gives the file at `path` a second name beside it, "conlog-YYYYMMDD-HHMMSS.txt" after its own
// last change in local time ("-2", "-3" added when taken), and returns that name. The bytes
// stay where they are, whatever is saved under `path` afterwards; a symbolic link's target is
// the file kept. Never replaces a file. Throws FileWriteError when no name can be given.
std::filesystem::path KeepEarlierLog(const std::filesystem::path& path);

} // namespace tessarin
