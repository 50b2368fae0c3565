// SPDX-License-Identifier: GPL-3.0-or-later
#include "durable_files/descriptor_io.h"

#include "durable_files/file_descriptor.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace tessarin {

int WriteAll(int fd, std::string_view bytes, std::optional<off_t> offset) {
    while (!bytes.empty()) {
        const ssize_t written = offset ? ::pwrite(fd, bytes.data(), bytes.size(), *offset)
                                       : ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return errno;
        if (written == 0)
            return EIO;
        bytes.remove_prefix(static_cast<std::size_t>(written));
        if (offset)
            *offset += written;
    }
    return 0;
}

void SyncFolder(const std::filesystem::path& folder) {
    const Descriptor directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory.isOpen()) {
        [[maybe_unused]] const int synced = ::fsync(directory.get());
    }
}

} // namespace tessarin
