// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/cabrillo_category.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace tessarin {

namespace {

// A word of the category of entry and the value of the category it gives.
struct Said {
    std::string_view word;
    std::string_view value;
};

constexpr std::array kOperator{Said{"SINGLE", "SINGLE-OP"},
                               Said{"SINGLE-OP", "SINGLE-OP"},
                               Said{"SINGLE-OPERATOR", "SINGLE-OP"},
                               Said{"SO", "SINGLE-OP"},
                               Said{"SOP", "SINGLE-OP"},
                               Said{"MULTI", "MULTI-OP"},
                               Said{"MULTI-OP", "MULTI-OP"},
                               Said{"MULTI-OPERATOR", "MULTI-OP"},
                               Said{"MO", "MULTI-OP"},
                               Said{"MOP", "MULTI-OP"},
                               Said{"CHECKLOG", "CHECKLOG"}};
constexpr std::array kPower{Said{"HIGH", "HIGH"}, Said{"HP", "HIGH"}, Said{"LOW", "LOW"},
                            Said{"LP", "LOW"}, Said{"QRP", "QRP"}};
constexpr std::array kAssisted{Said{"ASSISTED", "ASSISTED"}, Said{"NON-ASSISTED", "NON-ASSISTED"},
                               Said{"UNASSISTED", "NON-ASSISTED"}};
constexpr std::array kStation{Said{"FIXED", "FIXED"},           Said{"PORTABLE", "PORTABLE"},
                              Said{"MOBILE", "MOBILE"},         Said{"ROVER", "ROVER"},
                              Said{"EXPEDITION", "EXPEDITION"}, Said{"SCHOOL", "SCHOOL"}};
constexpr std::array kTransmitter{Said{"ONE", "ONE"}, Said{"TWO", "TWO"},
                                  Said{"LIMITED", "LIMITED"}, Said{"UNLIMITED", "UNLIMITED"},
                                  Said{"SWL", "SWL"}};
constexpr std::array kMode{Said{"CW", "CW"},     Said{"SSB", "SSB"},   Said{"FM", "FM"},
                           Said{"RTTY", "RTTY"}, Said{"DIGI", "DIGI"}, Said{"MIXED", "MIXED"}};

// The category's words in capitals, split at spaces, commas, semicolons, slashes and
// underscores; a hyphen stays inside its word ("MULTI-OP").
std::vector<std::string> wordsOf(std::string_view text) {
    std::vector<std::string> words(1);
    for (const char c : text) {
        if (c == ' ' || c == ',' || c == ';' || c == '/' || c == '_' || c == '\t') {
            if (!words.back().empty())
                words.emplace_back();
        } else {
            words.back() += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
        }
    }
    if (words.back().empty())
        words.pop_back();
    return words;
}

template <std::size_t N>
std::string_view saidBy(const std::vector<std::string>& words, const std::array<Said, N>& table) {
    for (const std::string& word : words) {
        for (const Said& said : table) {
            if (word == said.word)
                return said.value;
        }
    }
    return {};
}

// CATEGORY-BAND: the log's one band, or ALL for several; the names the definition gives.
std::string bandCategory(const PreparedLog& log) {
    if (log.bands.size() > 1)
        return "ALL";
    if (log.bands.empty())
        return {};
    const Band& band = *log.bands.front().band;
    const std::string_view adif = band.adif;
    constexpr std::array kMetreBands{"160m", "80m", "40m", "20m", "15m", "10m", "6m", "4m", "2m"};
    if (std::find(kMetreBands.begin(), kMetreBands.end(), adif) != kMetreBands.end()) {
        std::string name(adif);
        name.back() = 'M';
        return name;
    }
    return std::string(band.cabrillo);
}

// CATEGORY-MODE from the contacts: CW or SSB when all were, MIXED otherwise.
std::string modeCategory(const PreparedLog& log) {
    bool cw = false;
    bool ssb = false;
    for (const ExportContact& contact : log.contacts) {
        cw |= contact.mode != Mode::Ssb;
        ssb |= contact.mode != Mode::Cw;
    }
    if (log.contacts.empty())
        return {};
    return cw && ssb ? "MIXED" : cw ? "CW" : "SSB";
}

// A call worked from elsewhere says so: LZ1JH/P is portable, LZ1JH/M mobile.
std::string_view stationByCall(std::string_view call) {
    if (call.ends_with("/P") || call.ends_with("/p"))
        return "PORTABLE";
    if (call.ends_with("/M") || call.ends_with("/m"))
        return "MOBILE";
    return {};
}

} // namespace

std::vector<std::pair<std::string, std::string>> CabrilloCategories(const PreparedLog& log) {
    const std::vector<std::string> words = wordsOf(log.header.category);
    std::string_view mode = saidBy(words, kMode);
    const std::string modeOfContacts = modeCategory(log);
    if (mode.empty())
        mode = modeOfContacts;
    std::string_view station = saidBy(words, kStation);
    if (station.empty())
        station = stationByCall(log.header.call);
    const std::string band = bandCategory(log);
    const std::pair<std::string_view, std::string_view> all[] = {
        {"CATEGORY-ASSISTED", saidBy(words, kAssisted)},
        {"CATEGORY-BAND", band},
        {"CATEGORY-MODE", mode},
        {"CATEGORY-OPERATOR", saidBy(words, kOperator)},
        {"CATEGORY-POWER", saidBy(words, kPower)},
        {"CATEGORY-STATION", station},
        {"CATEGORY-TRANSMITTER", saidBy(words, kTransmitter)},
    };
    std::vector<std::pair<std::string, std::string>> lines;
    for (const auto& [tag, value] : all) {
        if (!value.empty())
            lines.emplace_back(tag, value);
    }
    return lines;
}

} // namespace tessarin
