// SPDX-License-Identifier: GPL-3.0-or-later
#include "known_stations/known_stations_reader.h"

#include "conlog/conlog_reader.h"
#include "core/contest_data.h"
#include "core/text_pieces.h"
#include "durable_files/plain_file.h"
#include "formats/call_sign.h"
#include "formats/locator.h"

#include <algorithm>
#include <cerrno>
#include <system_error>

namespace tessarin {

namespace {

constexpr std::size_t kConLogHeaderLines = EntrantHeader::kValueCount;
constexpr std::size_t kConLogFields = 7;
// Fields of a REG1TEST QSO record: date (YYMMDD), time, call, ... the received locator.
constexpr std::size_t kEdiDateField = 0;
constexpr std::size_t kEdiCallField = 2;
constexpr std::size_t kEdiLocatorField = 9;

char upper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string upperText(std::string_view text) {
    std::string result(text);
    for (char& c : result)
        c = upper(c);
    return result;
}

// The line's first `wanted` fields between the separators; `merge` takes a run of separators as
// one. No more are taken than a reader looks at: a line of 32 MiB of ';' made 33 million fields,
// half a gigabyte of them.
std::vector<std::string_view> fieldsOf(std::string_view line, std::string_view separators,
                                       bool merge, std::size_t wanted) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= line.size() && fields.size() < wanted; ++i) {
        if (i == line.size() || separators.find(line[i]) != std::string_view::npos) {
            if (!merge || i > start)
                fields.push_back(line.substr(start, i - start));
            start = i + 1;
        }
    }
    return fields;
}

// YYYYMMDD with a plausible month and day; 0 otherwise.
std::uint32_t dateOf(std::string_view text) {
    if (text.size() != 8)
        return 0;
    std::uint32_t value = 0;
    for (const char c : text) {
        if (!IsAsciiDigit(c))
            return 0;
        value = value * 10 + static_cast<std::uint32_t>(c - '0');
    }
    const std::uint32_t month = value / 100 % 100;
    const std::uint32_t day = value % 100;
    return month >= 1 && month <= 12 && day >= 1 && day <= 31 ? value : 0;
}

// EDI writes the year in two digits: 70 to 99 are taken as 1970 to 1999.
std::uint32_t ediDateOf(std::string_view text) {
    if (text.size() != 6 || !IsAsciiDigit(text[0]) || !IsAsciiDigit(text[1]))
        return 0;
    const int year = (text[0] - '0') * 10 + (text[1] - '0');
    return dateOf(std::to_string(year >= 70 ? 1900 + year : 2000 + year) +
                  std::string(text.substr(2)));
}

class Reading {
public:
    // Room for one entry a line, up to a bound: a list of a few hundred thousand stations is read
    // without growing, and a file of empty or comment lines asks for no more than the bound.
    Reading(KnownStationsKind kind, std::string_view text, std::stop_token stop)
        : stop_(std::move(stop)) {
        constexpr std::size_t kEntriesReserved = 256 * 1024;
        result_.kind = kind;
        const auto lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
        result_.entries.reserve(std::min(lines + 1, kEntriesReserved));
    }

    // The lines left are passed over once the reading is asked to stop.
    bool stopped() const { return stop_.stop_requested(); }

    void take(std::size_t line, std::string_view call, std::string_view locator,
              std::uint32_t date) {
        call = WithoutOuterSpaces(call);
        locator = WithoutOuterSpaces(locator);
        if (!IsCallSign(call) || !IsLocator(locator)) {
            skip(line);
            return;
        }
        result_.entries.push_back({upperText(call), LocatorText(locator), date});
    }

    void skip(std::size_t line) {
        if (result_.skippedLines++ == 0)
            result_.firstSkippedLine = line;
    }

    // Room for the entries read, however many lines held none: a room reserved for one entry a
    // line without a bound made a file of empty lines ask for some 70 times its size at once.
    KnownStationsReading done() {
        if (result_.entries.capacity() / 2 > result_.entries.size())
            result_.entries.shrink_to_fit();
        return std::move(result_);
    }

private:
    std::stop_token stop_;
    KnownStationsReading result_;
};

// Binary data has bytes no text file holds: NUL and the control characters other than TAB,
// CR, LF and form feed.
bool looksBinary(std::string_view text) {
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 && byte != '\t' && byte != '\r' && byte != '\n' && byte != '\f')
            return true;
        if (byte == 0x7F)
            return true;
    }
    return false;
}

std::string_view firstNonEmptyLine(std::string_view text) {
    std::string_view first;
    bool found = false;
    ForEachLine(text, [&](std::size_t, std::string_view line) {
        if (!found && !WithoutOuterSpaces(line).empty()) {
            first = WithoutOuterSpaces(line);
            found = true;
        }
    });
    return first;
}

bool isEdi(std::string_view text) {
    const std::string first = upperText(firstNonEmptyLine(text));
    return first.starts_with("[REG1TEST");
}

// conlog.txt: the header's eight lines, an empty line, then contact lines of seven TAB fields.
// A TAB pasted into a header value or into the first contact's NOTES leaves the file the
// program's log, told by the first contact's station field ending in its serial; without that,
// a header with a TAB is a TAB-separated list's, not a log's.
bool isConLog(std::string_view text) {
    std::vector<std::string_view> lines;
    ForEachLine(text, [&](std::size_t, std::string_view line) {
        if (lines.size() <= kConLogHeaderLines + 1)
            lines.push_back(line);
    });
    if (lines.size() < kConLogHeaderLines + 1 || !lines[kConLogHeaderLines].empty())
        return false;
    const bool headerWithoutTabs =
        std::none_of(lines.begin(), lines.begin() + kConLogHeaderLines,
                     [](std::string_view line) { return line.find('\t') != line.npos; });
    if (lines.size() == kConLogHeaderLines + 1)
        return headerWithoutTabs;
    const std::vector<std::string_view> first =
        fieldsOf(lines[kConLogHeaderLines + 1], "\t", false, kConLogFields + 1);
    if (headerWithoutTabs && first.size() == kConLogFields)
        return true;
    return first.size() >= kConLogFields &&
           SerialSequence().read(first[3], first[2], kConLogHeaderLines + 2).problem.empty();
}

KnownStationsReading readEdi(std::string_view text, std::stop_token stop) {
    Reading reading(KnownStationsKind::Edi, text, std::move(stop));
    bool inRecords = false;
    ForEachLine(text, [&](std::size_t number, std::string_view line) {
        if (reading.stopped())
            return;
        line = WithoutOuterSpaces(line);
        if (line.starts_with('[')) {
            inRecords = upperText(line).starts_with("[QSORECORDS");
            return;
        }
        if (!inRecords || line.empty())
            return;
        const std::vector<std::string_view> fields =
            fieldsOf(line, ";", false, kEdiLocatorField + 1);
        if (fields.size() <= kEdiLocatorField) {
            reading.skip(number);
            return;
        }
        reading.take(number, fields[kEdiCallField], fields[kEdiLocatorField],
                     ediDateOf(fields[kEdiDateField]));
    });
    return reading.done();
}

// Each contact ends its station field with its serial, in the log's serial rule
// (SerialSequence); a line that does not is skipped rather than guessed at.
KnownStationsReading readConLog(std::string_view text, std::stop_token stop) {
    Reading reading(KnownStationsKind::ConLog, text, std::move(stop));
    const std::size_t firstContactLine = LineOfContact(0);
    SerialSequence serials;
    ForEachLine(text, [&](std::size_t number, std::string_view line) {
        if (reading.stopped() || number < firstContactLine || line.empty())
            return;
        const std::vector<std::string_view> fields = fieldsOf(line, "\t", false, kConLogFields + 1);
        if (fields.size() != kConLogFields) {
            reading.skip(number);
            return;
        }
        const StationReportSerial read = serials.read(fields[3], fields[2], number);
        if (!read.problem.empty()) {
            reading.skip(number);
            return;
        }
        reading.take(number, read.station, fields[5], 0);
    });
    return reading.done();
}

KnownStationsReading readPlainList(std::string_view text, std::stop_token stop) {
    Reading reading(KnownStationsKind::PlainList, text, std::move(stop));
    ForEachLine(text, [&](std::size_t number, std::string_view line) {
        if (reading.stopped())
            return;
        line = line.substr(0, line.find('#'));
        const std::vector<std::string_view> fields = fieldsOf(line, " \t;,", true, 3);
        if (fields.empty())
            return;
        if (fields.size() < 2) {
            reading.skip(number);
            return;
        }
        reading.take(number, fields[0], fields[1], fields.size() > 2 ? dateOf(fields[2]) : 0);
    });
    return reading.done();
}

} // namespace

KnownStationsReading ReadKnownStationsText(std::string_view text, std::stop_token stop) {
    if (looksBinary(text)) {
        KnownStationsReading refused;
        refused.problem = "not a list of known stations: it holds binary data, not text";
        return refused;
    }
    KnownStationsReading reading = isEdi(text)      ? readEdi(text, stop)
                                   : isConLog(text) ? readConLog(text, stop)
                                                    : readPlainList(text, stop);
    if (stop.stop_requested()) {
        KnownStationsReading stopped;
        stopped.problem = "not read to its end: the reading was stopped";
        return stopped;
    }
    if (reading.entries.empty() && reading.skippedLines > 0) {
        reading.problem = reading.skippedLines == 1
                              ? "not a list of known stations: its line holds no call and locator"
                              : "not a list of known stations: none of its " +
                                    std::to_string(reading.skippedLines) +
                                    " lines holds a call and a locator";
    }
    return reading;
}

KnownStationsReading ReadKnownStationsFile(const std::filesystem::path& path,
                                           std::stop_token stop) {
    std::string text;
    try {
        text = ReadPlainFile(path, kKnownStationsFileLimit, "list of known stations", stop);
    } catch (const PlainFileError& error) {
        KnownStationsReading refused;
        refused.problem = error.what();
        return refused;
    }
    KnownStationsReading reading = ReadKnownStationsText(text, std::move(stop));
    if (!reading.problem.empty())
        reading.problem = path.string() + " is " + reading.problem;
    return reading;
}

} // namespace tessarin
