// SPDX-License-Identifier: GPL-3.0-or-later
#include "known_stations/known_stations_sources.h"

#include <algorithm>
#include <new>
#include <system_error>

namespace tessarin {

namespace {

bool isFolderFile(const std::filesystem::directory_entry& entry) {
    const std::string name = entry.path().filename().string();
    std::error_code unknown;
    return !name.empty() && name.front() != '.' && name.back() != '~' &&
           entry.is_regular_file(unknown);
}

// The folder's files by name; a folder that cannot be listed is told as a file would be.
std::vector<std::filesystem::path> folderFiles(const std::filesystem::path& folder,
                                               std::vector<std::string>& refused,
                                               const std::stop_token& stop) {
    std::vector<std::filesystem::path> files;
    std::error_code absent;
    if (folder.empty() || !std::filesystem::exists(folder, absent))
        return files;
    std::error_code failed;
    std::filesystem::directory_iterator listing(folder, failed);
    for (; !failed && !stop.stop_requested() && listing != std::filesystem::directory_iterator();
         listing.increment(failed))
        if (isFolderFile(*listing))
            files.push_back(listing->path());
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
        load.stations.add(reading, stop);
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
    KnownStationsLoad load;
    std::vector<std::filesystem::path> files = folderFiles(sources.folder, load.refused, stop);
    files.insert(files.end(), sources.files.begin(), sources.files.end());
    for (const std::filesystem::path& file : files) {
        if (stop.stop_requested())
            break;
        addFile(file, load, stop);
    }
    return load;
}

} // namespace tessarin
