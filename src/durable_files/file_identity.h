// SPDX-License-Identifier: GPL-3.0-or-later
// Which file a path names and in which state: enough to tell whether another program has
// replaced, extended or rewritten a file since this program wrote it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <sys/stat.h>

namespace tessarin {

struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modifiedSeconds = 0;
    std::int64_t modifiedNanoseconds = 0;

    static FileIdentity Of(const struct stat& status);
    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// True when `path` (following links) names the file `identity` describes and the file has not
// been written since: same device and inode, same size, same modification time. Reading it or
// changing its permissions does not count; a path that names no file is never the same.
bool IsSameFile(const std::filesystem::path& path, const FileIdentity& identity);

// True when two paths name one file: the same file where it exists (links followed), else the
// same name once both are written out in full ("./conlog.txt" and "conlog.txt" before the
// file is first written, or through a linked folder).
bool NameTheSameFile(const std::filesystem::path& first, const std::filesystem::path& second);

} // namespace tessarin
