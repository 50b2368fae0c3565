// SPDX-License-Identifier: GPL-3.0-or-later
#include "file_identity.h"

namespace tessarin {

FileIdentity FileIdentity::Of(const struct stat& status) {
    return {static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino),
            static_cast<std::int64_t>(status.st_size),
            static_cast<std::int64_t>(status.st_mtim.tv_sec),
            static_cast<std::int64_t>(status.st_mtim.tv_nsec)};
}

bool IsSameFile(const std::filesystem::path& path, const FileIdentity& identity) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && FileIdentity::Of(status) == identity;
}

} // namespace tessarin
