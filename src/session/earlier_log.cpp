// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/earlier_log.h"

#include "conlog/conlog_reader.h"
#include "conlog/log_file_format.h"
#include "durable_files/descriptor_io.h"
#include "durable_files/file_write_error.h"
#include "durable_files/plain_file.h"

#include <cerrno>
#include <ctime>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_set>

namespace tessarin {

namespace fs = std::filesystem;

namespace {

constexpr int kMostNumbers = 1000;

std::string localStamp(std::time_t when) {
    std::tm local{};
    ::localtime_r(&when, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "-%Y%m%d-%H%M%S", &local);
    return stamp;
}

} // namespace

bool HoldsAnotherLog(const fs::path& path, const EntrantHeader& header,
                     const std::vector<Contact>& entries) {
    std::error_code error;
    if (!fs::exists(path, error))
        return false;
    try {
        const ReadBackLog earlier = ReadLogFileText(ReadPlainFile(path, kLargestLogFile, "log"));
        if (earlier.header != header)
            return true;
        // A contact counts as this log's only as this log has it, or had it when it was saved
        // (struck out since): an earlier log's contact 001 is not this log's contact 001.
        std::unordered_set<std::string> lines;
        lines.reserve(entries.size());
        for (const Contact& contact : entries) {
            std::string line;
            AppendContactLine(line, contact);
            lines.insert(std::move(line));
        }
        for (const Contact& contact : earlier.contacts) {
            std::string line;
            AppendContactLine(line, contact);
            if (!lines.contains(line))
                return true;
        }
        return false;
    } catch (const std::exception&) {
        return true; // not a log of this program's, or not readable: not ours to replace
    }
}

fs::path KeepEarlierLog(const fs::path& path) {
    std::error_code error;
    const fs::path file = fs::is_symlink(path, error) ? fs::canonical(path, error) : path;
    if (error)
        throw FileWriteError(error.value(), SaveStep::Open);
    struct stat status {};
    if (::stat(file.c_str(), &status) != 0)
        throw FileWriteError(errno, SaveStep::Open);
    const fs::path folder = file.parent_path();
    const std::string stem = file.stem().string() + localStamp(status.st_mtime);
    const std::string extension = file.extension().string();
    for (int number = 1; number <= kMostNumbers; ++number) {
        std::string suffix;
        if (number > 1)
            suffix = '-' + std::to_string(number);
        const fs::path kept = folder / (stem + suffix + extension);
        if (::link(file.c_str(), kept.c_str()) == 0) {
            SyncFolder(folder.empty() ? fs::path(".") : folder);
            return kept;
        }
        if (errno != EEXIST)
            throw FileWriteError(errno, SaveStep::Rename);
    }
    throw FileWriteError(EEXIST, SaveStep::Rename);
}

} // namespace tessarin
