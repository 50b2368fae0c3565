// SPDX-License-Identifier: GPL-3.0-or-later
// Where the program finds known stations (the files of a folder of the user's data, then the files
// the command line names) and the reading of all of them into one directory, with one reason for
// each file refused. Plain C++, so that it runs on a thread of its own.
#pragma once

#include "known_stations/known_stations.h"

#include <filesystem>
#include <stop_token>
#include <string>
#include <vector>

namespace tessarin {

struct KnownStationSources {
    // Every file in it, in the order of their names; it may well not exist.
    std::filesystem::path folder;
    // Named on the command line, read after the folder's, in the order given.
    std::vector<std::filesystem::path> files;
    // The most calls read from all of them together.
    std::size_t mostCalls = kMostKnownStations;
};

struct KnownStationsLoad {
    KnownStations stations;
    // One reason a file refused, naming the file.
    std::vector<std::string> refused;
    std::size_t filesRead = 0;
};

// $XDG_DATA_HOME/tessarin/known-stations, or ~/.local/share/tessarin/known-stations where
// XDG_DATA_HOME is unset, empty or not an absolute path; empty when neither gives a place.
std::filesystem::path KnownStationsFolder(const char* xdgDataHome, const char* home);

// Whether there is anything to read at all: a file named, or the folder present. Costs one look
// at the folder, so that a start without known stations reads nothing and starts no thread.
bool HasKnownStations(const KnownStationSources& sources);

// Reads the folder's files (plain files by name, hidden ones and backups ending in '~' left out)
// and then the named ones; where they disagree the later wins. As with the recovery copies, a
// folder another user controls (it or a folder above it is another user's, or anyone may write
// it without the sticky bit) is not read, nor is a file of the folder that is another user's or
// reached through another user's link; each is told in `refused`. Once the directory holds
// `mostCalls` calls, a file's calls not known yet are left out and the files after it are not
// read, each told. A file the memory left cannot
// hold is refused as others are. Once `stop` is asked for, it ends within the file it reads,
// at its next piece or line, with what it has.
KnownStationsLoad LoadKnownStations(const KnownStationSources& sources, std::stop_token stop = {});

} // namespace tessarin
