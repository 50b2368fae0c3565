// SPDX-License-Identifier: GPL-3.0-or-later
// The text files the tests read and write as they stand on the disk (bytes, no newline
// translation), and conlog.txt made from a header's call and square and rows of contacts.
#pragma once

#include "core/contest_data.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace tessarin::testing {

// The file's bytes; empty when it cannot be read.
inline std::string ReadText(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Writes the bytes as they are and returns the path, for a test that names the file it made.
inline std::filesystem::path WriteText(const std::filesystem::path& path, std::string_view text) {
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

struct ConlogHeader {
    std::string call = "LZ1JH";
    std::string square = "KN12PQ";
};

// conlog.txt as the program writes it for the May Contest of 07.05.16: one contact per row
// (date, time, frequency, station, report, received, square), the station padded to eight
// characters, serials counted from 001, lines ending in CR LF.
inline std::string ConlogText(const std::vector<std::vector<std::string>>& rows,
                              const ConlogHeader& header = {}) {
    std::string text = "May Contest\r\n" + header.call + "\r\nSINGLE\r\nIvan\r\nSofia\r\n\r\n" +
                       "07.05.16\r\n" + header.square + "\r\n\r\n";
    std::size_t number = 0;
    for (const std::vector<std::string>& c : rows) {
        std::string station = c[3];
        station.resize(std::max<std::size_t>(station.size(), 8), ' ');
        text += c[0] + "\t" + c[1] + "\t" + c[2] + "\t" + station + c[4] + SerialText(++number) +
                "\t" + c[5] + "\t" + c[6] + "\t\r\n";
    }
    return text + "\r\n";
}

} // namespace tessarin::testing
