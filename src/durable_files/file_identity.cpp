// SPDX-License-Identifier: GPL-3.0-or-later
#include "durable_files/file_identity.h"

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

namespace {

std::filesystem::path fullName(const std::filesystem::path& path) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    const std::filesystem::path full = std::filesystem::weakly_canonical(absolute, error);
    return (error ? absolute : full).lexically_normal();
}

} // namespace

bool NameTheSameFile(const std::filesystem::path& first, const std::filesystem::path& second) {
    std::error_code error;
    return std::filesystem::equivalent(first, second, error) || fullName(first) == fullName(second);
}

} // namespace tessarin
