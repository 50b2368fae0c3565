// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a file the user names (a log to export or check, a list of known stations): a plain
// file only, read whole up to a limit, so a folder, a device or a pipe named by mistake is
// refused at once and a file that never ends takes no more memory than the limit.
#pragma once

#include <cstddef>
#include <filesystem>
#include <stdexcept>
#include <stop_token>
#include <string>
#include <string_view>

namespace tessarin {

// More than any log (10,000 contacts make 617 KB); the recovery copy's own limit.
inline constexpr std::size_t kLargestLogFile = 64 * 1024 * 1024;

enum class PlainFileProblem { CannotOpen, Folder, NotAFile, TooLarge, CannotRead, Stopped };

// Why a file was not read, in words that begin with its name: "LOG is a folder, not a log file",
// "LOG cannot be read: Permission denied".
class PlainFileError : public std::runtime_error {
public:
    PlainFileError(PlainFileProblem problem, const std::string& message)
        : std::runtime_error(message), problem_(problem) {}
    PlainFileProblem problem() const { return problem_; }

private:
    PlainFileProblem problem_;
};

// The whole content of the plain file `path` names (a symbolic link is followed). A folder, a
// device, a named pipe (FIFO, with or without a writer) or a socket is refused without a byte
// read or a wait, and so is a file of more than `limit` bytes, however its size is reported.
// `kind` names what the file should be in the messages ("log file"). Once `stop` is asked for,
// the reading ends before its next piece (Stopped), so a program that ends while a file on a slow
// disk or share is read is not held until its last byte. Throws PlainFileError.
std::string ReadPlainFile(const std::filesystem::path& path, std::size_t limit,
                          std::string_view kind, std::stop_token stop = {});

} // namespace tessarin
