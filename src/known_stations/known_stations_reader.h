// SPDX-License-Identifier: GPL-3.0-or-later
// Reading one file of known stations: an EDI (REG1TEST) log, a conlog.txt of this program or a
// plain list of calls and locators, its kind told from its content, its size bounded.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

namespace tessarin {

enum class KnownStationsKind { None, Edi, ConLog, PlainList };

struct KnownStationEntry {
    std::string call;       // in capitals
    std::string locator;    // in capitals, four or six characters
    std::uint32_t date = 0; // YYYYMMDD, 0 when the source gives none
};

struct KnownStationsReading {
    KnownStationsKind kind = KnownStationsKind::None;
    std::vector<KnownStationEntry> entries;
    // Lines that should hold a station but hold no call with a valid locator.
    std::size_t skippedLines = 0;
    std::size_t firstSkippedLine = 0; // from 1; 0 when none was skipped
    // Why nothing was read from the file, in words; empty when it was read.
    std::string problem;
};

// Larger than any real list or log (200,000 stations of an EDI log are some 15 MB), so a file
// named by mistake is refused before it fills the memory.
inline constexpr std::size_t kKnownStationsFileLimit = 32 * 1024 * 1024;

// Recognises the kind and reads the stations of a file's content. Once `stop` is asked for, the
// lines left are passed over and the reading gives no stations, only a problem.
KnownStationsReading ReadKnownStationsText(std::string_view text, std::stop_token stop = {});

// Reads at most kKnownStationsFileLimit bytes of the file, which must be a plain file (as a log
// file given to the export); the problem names the file. `stop` ends the reading of the file, and
// of its lines, at the next piece, so a program that ends is not held by a large or slow file.
KnownStationsReading ReadKnownStationsFile(const std::filesystem::path& path,
                                           std::stop_token stop = {});

} // namespace tessarin
