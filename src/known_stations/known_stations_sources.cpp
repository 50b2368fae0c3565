// SPDX-License-Identifier: GPL-3.0-or-later
#include "known_stations/known_stations_sources.h"

#include "formats/log_score.h"

#include <algorithm>
#include <new>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace tessarin {

namespace {

bool isFolderFile(const std::filesystem::directory_entry& entry) {
    const std::string name = entry.path().filename().string();
    std::error_code unknown;
    return !name.empty() && name.front() != '.' && name.back() != '~' &&
           entry.is_regular_file(unknown);
}

// This user's or the system's: root owns what an administrator put there.
bool ownedByUsOrRoot(const struct stat& status) {
    return status.st_uid == ::geteuid() || status.st_uid == 0;
}

// Why the folder is not this user's to trust, as the recovery copies' folder is judged: it or
// a folder above it belongs to another user, or anyone may write it without the sticky bit
// that keeps each user's files their own. Nothing when it is.
std::optional<std::string> whyFolderIsNotOurs(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::path at = std::filesystem::canonical(folder, error);
    if (error)
        return std::nullopt; // told as a folder that cannot be read
    for (;; at = at.parent_path()) {
        struct stat status {};
        if (::stat(at.c_str(), &status) != 0)
            return std::nullopt;
        if (!ownedByUsOrRoot(status))
            return "the folder " + folder.string() + " is not read: " + at.string() +
                   " belongs to another user, who could put any file there";
        if ((status.st_mode & S_IWOTH) != 0 && (status.st_mode & S_ISVTX) == 0)
            return "the folder " + folder.string() + " is not read: anyone may write " +
                   at.string();
        if (at == at.root_path() || at.parent_path() == at)
            return std::nullopt;
    }
}

// Why a file of the folder is left alone: it, or a link on the way to it, belongs to another
// user. Nothing for this user's own files and links (and root's).
std::optional<std::string> whyFileIsNotOurs(const std::filesystem::path& file) {
    constexpr int kMostLinks = 40;
    std::filesystem::path at = file;
    for (int followed = 0; followed <= kMostLinks; ++followed) {
        struct stat status {};
        if (::lstat(at.c_str(), &status) != 0)
            return std::nullopt; // told when it is read
        if (!ownedByUsOrRoot(status))
            return file.string() + " is not read: " +
                   (S_ISLNK(status.st_mode) ? "it is a link of another user's"
                                            : "it belongs to another user");
        if (!S_ISLNK(status.st_mode))
            return std::nullopt;
        std::error_code error;
        const std::filesystem::path target = std::filesystem::read_symlink(at, error);
        if (error)
            return std::nullopt;
        at = target.is_absolute() ? target : at.parent_path() / target;
    }
    return std::nullopt; // a loop, which the reading tells
}

// The folder's files by name; a folder that cannot be listed is told as a file would be, and so
// are a folder and files of another user, which are left alone.
std::vector<std::filesystem::path> folderFiles(const std::filesystem::path& folder,
                                               std::vector<std::string>& refused,
                                               const std::stop_token& stop) {
    std::vector<std::filesystem::path> files;
    std::error_code absent;
    if (folder.empty() || !std::filesystem::exists(folder, absent))
        return files;
    if (std::optional<std::string> why = whyFolderIsNotOurs(folder)) {
        refused.push_back(std::move(*why));
        return files;
    }
    std::error_code failed;
    std::filesystem::directory_iterator listing(folder, failed);
    std::vector<std::string> leftAlone;
    for (; !failed && !stop.stop_requested() && listing != std::filesystem::directory_iterator();
         listing.increment(failed)) {
        if (!isFolderFile(*listing))
            continue;
        if (std::optional<std::string> why = whyFileIsNotOurs(listing->path()))
            leftAlone.push_back(std::move(*why));
        else
            files.push_back(listing->path());
    }
    std::sort(leftAlone.begin(), leftAlone.end());
    refused.insert(refused.end(), leftAlone.begin(), leftAlone.end());
    if (failed)
        refused.push_back("the folder " + folder.string() + " cannot be read: " + failed.message());
    std::sort(files.begin(), files.end());
    return files;
}

// Runs on a thread of its own, where an exception would end the program: a file the memory
// left cannot hold is refused as any other file is.
void addFile(const std::filesystem::path& file, KnownStationsLoad& load, std::stop_token stop) {
    try {
        const KnownStationsReading reading = ReadKnownStationsFile(file, stop);
        if (!reading.problem.empty()) {
            load.refused.push_back(reading.problem);
            return;
        }
        if (const std::size_t leftOut = load.stations.add(reading, stop); leftOut > 0)
            load.refused.push_back(
                file.string() + " is read in part: the known stations hold " +
                GroupedNumber(static_cast<long long>(load.stations.mostCalls())) +
                " calls at most, and " + GroupedNumber(static_cast<long long>(leftOut)) +
                " of its entries are left out");
        ++load.filesRead;
    } catch (const std::bad_alloc&) {
        load.refused.push_back(file.string() + " is not read: there is not enough memory for it");
    }
}

} // namespace

std::filesystem::path KnownStationsFolder(const char* xdgDataHome, const char* home) {
    std::filesystem::path data;
    if (xdgDataHome != nullptr && std::filesystem::path(xdgDataHome).is_absolute())
        data = xdgDataHome;
    else if (home != nullptr && *home != '\0')
        data = std::filesystem::path(home) / ".local" / "share";
    else
        return {};
    return data / "tessarin" / "known-stations";
}

bool HasKnownStations(const KnownStationSources& sources) {
    std::error_code absent;
    return !sources.files.empty() ||
           (!sources.folder.empty() && std::filesystem::exists(sources.folder, absent));
}

KnownStationsLoad LoadKnownStations(const KnownStationSources& sources, std::stop_token stop) {
    KnownStationsLoad load{KnownStations(sources.mostCalls), {}, 0};
    std::vector<std::filesystem::path> files = folderFiles(sources.folder, load.refused, stop);
    files.insert(files.end(), sources.files.begin(), sources.files.end());
    for (const std::filesystem::path& file : files) {
        if (stop.stop_requested())
            break;
        if (load.stations.full()) {
            load.refused.push_back(
                file.string() + " is not read: the known stations hold " +
                GroupedNumber(static_cast<long long>(load.stations.mostCalls())) +
                " calls already, the most they hold");
            continue;
        }
        addFile(file, load, stop);
    }
    return load;
}

} // namespace tessarin
