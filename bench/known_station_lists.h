// SPDX-License-Identifier: GPL-3.0-or-later
// Lists of known stations as large as a benchmark wants: a different call for each number, with
// locators and dates as real lists have them, as a plain list and as an EDI log.
#pragma once

#include <cstddef>
#include <string>

namespace tessarin::bench {

inline constexpr const char* kPrefixes[] = {"S5", "LZ", "YU", "9A", "OE", "OK", "HA",
                                            "YO", "SP", "DL", "I",  "F",  "G",  "PA",
                                            "ON", "OZ", "SM", "OH", "EA", "UR"};
inline constexpr std::size_t kPrefixCount = sizeof(kPrefixes) / sizeof(kPrefixes[0]);
inline constexpr const char* kLocators[] = {"KN05FJ", "KN12PQ", "JN95KI", "KN04IQ", "JO62QM",
                                            "JN58TD", "JN18EU", "KN22HB", "JN75AA", "KO02MD"};

// A different call for each n: a prefix, a digit and up to four letters.
inline std::string callOf(std::size_t n) {
    std::string call = kPrefixes[n % kPrefixCount];
    call += static_cast<char>('0' + n / kPrefixCount % 10);
    for (std::size_t rest = n / (kPrefixCount * 10) + 1; rest > 0; rest /= 26)
        call += static_cast<char>('A' + rest % 26);
    return call;
}

inline std::string plainList(std::size_t count) {
    std::string text = "# known stations, one a line: call, locator, date\n";
    for (std::size_t n = 0; n < count; ++n)
        text += callOf(n) + "\t" + kLocators[n % 10] + "\t2025" + (n % 2 ? "0506" : "0601") + "\n";
    return text;
}

inline std::string ediLog(std::size_t count) {
    std::string text = "[REG1TEST;1]\r\nTName=May Contest\r\nPCall=LZ1JH\r\nPWWLo=KN12PQ\r\n"
                       "[QSORecords;" +
                       std::to_string(count) + "]\r\n";
    for (std::size_t n = 0; n < count; ++n)
        text += "250506;1410;" + callOf(n) + ";1;59;" + std::to_string(n % 1000) + ";59;001;;" +
                kLocators[n % 10] + ";300;;N;;\r\n";
    return text + "[END;Tessarin]\r\n";
}

} // namespace tessarin::bench
