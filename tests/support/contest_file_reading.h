// SPDX-License-Identifier: GPL-3.0-or-later
// Reading back the contest files the tests make (EDI records and header, ADIF the strict way),
// and the contacts, headers and logged contacts they are made from.
#pragma once

#include "conlog/log_file_format.h"
#include "formats/prepared_log.h"

#include <QString>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace tessarin::testing {

inline QString q(const std::string& text) {
    return QString::fromStdString(text);
}

inline std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream stream(text);
    while (std::getline(stream, part, separator))
        parts.push_back(part);
    if (!text.empty() && text.back() == separator)
        parts.emplace_back();
    return parts;
}

inline std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    for (std::string line : split(text, '\n')) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

inline Contact contact(std::string frequency, std::string station, std::string report,
                       std::size_t number, std::string received, std::string square,
                       std::string notes = {}) {
    return {"",
            "",
            std::move(frequency),
            std::move(station),
            std::move(report),
            SerialText(number),
            std::move(received),
            std::move(square),
            std::move(notes)};
}

inline EntrantHeader header(std::string call, std::string locator) {
    EntrantHeader h;
    h.values = {"May Contest", std::move(call),     "SINGLE",     "Ivan Petrov",
                "Sofia",       "lz1jh@example.org", "07.05.2016", std::move(locator)};
    return h;
}

inline LoggedContact logged(std::size_t line, UtcMinute utc, Contact values) {
    return {"line " + std::to_string(line), utc, std::move(values)};
}

// A REG1TEST record's fields.
struct EdiRecord {
    std::vector<std::string> fields;
    const std::string& operator[](std::size_t i) const { return fields[i]; }
};

inline std::vector<EdiRecord> ediRecords(const std::string& text) {
    std::vector<EdiRecord> records;
    bool inRecords = false;
    for (const std::string& line : linesOf(text)) {
        if (line.starts_with("[QSORecords")) {
            inRecords = true;
        } else if (line.starts_with("[")) {
            inRecords = false;
        } else if (inRecords && !line.empty()) {
            records.push_back({split(line, ';')});
        }
    }
    return records;
}

inline std::map<std::string, std::string> ediHeader(const std::string& text) {
    std::map<std::string, std::string> values;
    for (const std::string& line : linesOf(text)) {
        if (line.starts_with("[Remarks"))
            break;
        const std::size_t equals = line.find('=');
        if (equals != std::string::npos)
            values[line.substr(0, equals)] = line.substr(equals + 1);
    }
    return values;
}

// ADIF read the strict way: every field <NAME:length>, the length counted exactly.
struct AdifFile {
    std::map<std::string, std::string> header;
    std::vector<std::map<std::string, std::string>> records;
};

inline AdifFile readAdif(const std::string& text) {
    AdifFile file;
    std::map<std::string, std::string> fields;
    bool inHeader = true;
    std::size_t at = text.find('<');
    while (at != std::string::npos) {
        const std::size_t close = text.find('>', at);
        if (close == std::string::npos)
            throw std::runtime_error("unclosed tag");
        const std::string tag = text.substr(at + 1, close - at - 1);
        const std::size_t colon = tag.find(':');
        if (colon == std::string::npos) {
            if (tag == "EOH" || tag == "eoh") {
                file.header = fields;
                inHeader = false;
            } else if (tag == "EOR") {
                file.records.push_back(fields);
            } else {
                throw std::runtime_error("unknown tag " + tag);
            }
            fields.clear();
            at = text.find('<', close);
            continue;
        }
        const std::size_t length = std::stoul(tag.substr(colon + 1));
        const std::string value = text.substr(close + 1, length);
        if (value.size() != length || value.find('<') != std::string::npos)
            throw std::runtime_error("field " + tag + " runs past its data");
        fields[tag.substr(0, colon)] = value;
        at = text.find('<', close + 1 + length);
        // Between fields only spaces and line ends may stand.
        const std::string gap =
            text.substr(close + 1 + length,
                        (at == std::string::npos ? text.size() : at) - (close + 1 + length));
        if (gap.find_first_not_of(" \r\n") != std::string::npos)
            throw std::runtime_error("text outside a field: " + gap);
    }
    if (inHeader || !fields.empty())
        throw std::runtime_error("no header end, or a record without <EOR>");
    return file;
}

} // namespace tessarin::testing
