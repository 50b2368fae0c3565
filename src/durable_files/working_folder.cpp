// SPDX-License-Identifier: GPL-3.0-or-later
#include "durable_files/working_folder.h"

#include <climits>
#include <sys/stat.h>
#include <unistd.h>

namespace tessarin {

namespace {

std::filesystem::path currentFolder() {
    char buffer[PATH_MAX];
    return ::getcwd(buffer, sizeof buffer) != nullptr ? std::filesystem::path(buffer)
                                                      : std::filesystem::path();
}

// A deleted folder can still be stood in, and stat() still answers for it, but it has no links.
bool currentFolderDeleted() {
    struct stat status {};
    return ::stat(".", &status) != 0 || status.st_nlink == 0;
}

} // namespace

WorkingFolder::WorkingFolder() : remembered_(currentFolder()) {}

std::filesystem::path WorkingFolder::pathFor(const std::filesystem::path& fileName) {
    if (remembered_.empty() || !currentFolderDeleted())
        return fileName;
    if (::chdir(remembered_.c_str()) == 0)
        return fileName;
    return remembered_ / fileName;
}

} // namespace tessarin
