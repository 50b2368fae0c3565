// SPDX-License-Identifier: GPL-3.0-or-later
#include "durable_files/plain_file.h"

#include "durable_files/file_descriptor.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tessarin {

namespace {

[[noreturn]] void refuse(PlainFileProblem problem, const std::string& message) {
    throw PlainFileError(problem, message);
}

std::string notAFile(const struct stat& status, std::string_view kind) {
    const std::string what = S_ISDIR(status.st_mode)    ? "a folder"
                             : S_ISFIFO(status.st_mode) ? "a named pipe"
                             : S_ISSOCK(status.st_mode) ? "a socket"
                                                        : "a device";
    return " is " + what + ", not a " + std::string(kind);
}

std::string sizeText(std::size_t bytes) {
    constexpr std::size_t kMiB = 1024 * 1024;
    return bytes % kMiB == 0 ? std::to_string(bytes / kMiB) + " MiB"
                             : std::to_string(bytes) + " bytes";
}

} // namespace

std::string ReadPlainFile(const std::filesystem::path& path, std::size_t limit,
                          std::string_view kind, std::stop_token stop) {
    const std::string name = path.string();
    // Without O_NONBLOCK, opening a named pipe would wait for a writer that may never come.
    const Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!file.isOpen())
        refuse(PlainFileProblem::CannotOpen, name + " cannot be read: " + std::strerror(errno));
    struct stat status {};
    if (::fstat(file.get(), &status) != 0)
        refuse(PlainFileProblem::CannotRead, name + " cannot be read: " + std::strerror(errno));
    if (!S_ISREG(status.st_mode))
        refuse(S_ISDIR(status.st_mode) ? PlainFileProblem::Folder : PlainFileProblem::NotAFile,
               name + notAFile(status, kind));
    const std::string tooLarge = name + " is not read: it is larger than " + sizeText(limit) +
                                 ", far more than any " + std::string(kind);
    if (static_cast<std::uintmax_t>(status.st_size) > limit)
        refuse(PlainFileProblem::TooLarge, tooLarge);
    // Up to one byte past the limit: that byte tells a file that grew while it was read.
    std::string text;
    text.reserve(static_cast<std::size_t>(status.st_size) + 1);
    char buffer[64 * 1024];
    while (text.size() <= limit) {
        if (stop.stop_requested())
            refuse(PlainFileProblem::Stopped,
                   name + " was not read to its end: the reading was stopped");
        const std::size_t wanted = std::min(sizeof buffer, limit + 1 - text.size());
        const ssize_t got = ::read(file.get(), buffer, wanted);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            refuse(PlainFileProblem::CannotRead, name + " cannot be read: " + std::strerror(errno));
        if (got == 0)
            break;
        text.append(buffer, static_cast<std::size_t>(got));
    }
    if (text.size() > limit)
        refuse(PlainFileProblem::TooLarge, tooLarge);
    return text;
}

} // namespace tessarin
