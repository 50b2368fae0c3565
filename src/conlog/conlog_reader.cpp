// SPDX-License-Identifier: GPL-3.0-or-later
#include "conlog/conlog_reader.h"

#include "core/text_pieces.h"
#include "formats/band.h"

#include <optional>
#include <vector>

namespace tessarin {

namespace {

constexpr std::size_t kHeaderLines = EntrantHeader::kValueCount;
constexpr std::size_t kStationWidth = 8;
constexpr std::size_t kContactFields = 7;
// How far a serial may count on from a band's last one when it is read with more digits than
// the shortest reading gives.
constexpr std::size_t kLongestCountOn = 1000;

// Bytes of the character at the start of the text: a well-formed UTF-8 sequence, or one byte
// that is not part of one, as the station key counts characters.
std::size_t characterBytes(std::string_view text) {
    const auto lead = static_cast<unsigned char>(text[0]);
    const std::size_t length = lead < 0xC2 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    if (lead >= 0x80 && (lead < 0xC2 || lead > 0xF4 || text.size() < length))
        return 1;
    for (std::size_t i = 1; i < length; ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80)
            return 1;
    }
    return length;
}

// The byte offset after the first `characters` characters; npos when the text is shorter.
std::size_t offsetAfterCharacters(std::string_view text, std::size_t characters) {
    std::size_t offset = 0;
    for (std::size_t i = 0; i < characters; ++i) {
        if (offset >= text.size())
            return std::string_view::npos;
        offset += characterBytes(text.substr(offset));
    }
    return offset;
}

bool isRst(std::string_view report) {
    if (report.size() != 2 && report.size() != 3)
        return false;
    for (const char c : report) {
        if (c < '1' || c > '9')
            return false;
    }
    return report[0] <= '5';
}

std::string withoutTrailingSpaces(std::string_view text) {
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return std::string(text);
}

std::vector<std::string_view> linesOf(std::string_view text) {
    std::vector<std::string_view> lines;
    ForEachLine(text, [&lines](std::size_t, std::string_view line) { lines.push_back(line); });
    return lines;
}

std::vector<std::string_view> fieldsOf(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= line.size(); ++i) {
        if (i == line.size() || line[i] == '\t') {
            fields.push_back(line.substr(start, i - start));
            start = i + 1;
        }
    }
    return fields;
}

std::size_t trailingDigits(std::string_view text) {
    std::size_t digits = 0;
    while (digits < text.size() && text[text.size() - 1 - digits] >= '0' &&
           text[text.size() - 1 - digits] <= '9')
        ++digits;
    return digits;
}

Contact contactOf(std::string_view line, std::size_t lineNumber, SerialSequence& serials) {
    const std::vector<std::string_view> fields = fieldsOf(line);
    if (fields.size() != kContactFields)
        throw LogReadError(lineNumber, {},
                           std::to_string(fields.size()) +
                               " fields separated by TAB instead of 7; a TAB typed into a field "
                               "cannot be placed");
    Contact contact;
    contact.date = fields[0];
    contact.time = fields[1];
    contact.frequency = fields[2];
    StationReportSerial read = serials.read(fields[3], fields[2], lineNumber);
    if (!read.problem.empty())
        throw LogReadError(lineNumber, "STATION", read.problem);
    contact.station = std::move(read.station);
    contact.report = std::move(read.report);
    contact.serial = std::move(read.serial);
    contact.received = fields[4];
    contact.square = fields[5];
    contact.notes = fields[6];
    return contact;
}

} // namespace

LogReadError::LogReadError(std::size_t line, std::string field, const std::string& why)
    : std::runtime_error("line " + std::to_string(line) + (field.empty() ? "" : ", " + field) +
                         ": " + why),
      line_(line), field_(std::move(field)), why_(why) {}

std::size_t LineOfContact(std::size_t index) {
    return kHeaderLines + 2 + index;
}

StationAndReport SplitStationAndReport(std::string_view field) {
    StationAndReport result;
    const std::size_t eighth = offsetAfterCharacters(field, kStationWidth);
    if (eighth == std::string_view::npos) {
        result.problem =
            QuotedValue(field) + " is shorter than the eight characters of a padded station";
        return result;
    }
    // A station of up to seven characters is padded, so its eighth character is a space.
    if (field[eighth - 1] == ' ') {
        result.station = withoutTrailingSpaces(field.substr(0, eighth));
        result.report = field.substr(eighth);
        return result;
    }
    // A station of eight characters or more runs straight into the report: only a real RST
    // of two or three digits (or no report at all after exactly eight) marks where it ends.
    std::vector<StationAndReport> readings;
    const std::string_view first = field.substr(eighth);
    if (first.empty() || isRst(first))
        readings.push_back({std::string(field.substr(0, eighth)), std::string(first), {}});
    for (std::size_t offset = eighth; offset < field.size();) {
        offset += characterBytes(field.substr(offset));
        const std::string_view report = field.substr(offset);
        const std::string station = withoutTrailingSpaces(field.substr(0, offset));
        if (isRst(report) && station.find(' ') == std::string::npos)
            readings.push_back({station, std::string(report), {}});
    }
    if (readings.size() == 1)
        return readings.front();
    if (readings.empty()) {
        result.problem = "the station " + QuotedValue(field) +
                         " of eight characters or more is not followed by a report of two or "
                         "three digits, so where it ends cannot be told";
    } else {
        result.problem = QuotedValue(field) + " can be read as station " + readings[0].station +
                         " with report " + readings[0].report + " or as station " +
                         readings[1].station + " with report " + readings[1].report;
    }
    return result;
}

std::string SerialSequence::groupOf(std::string_view frequency) {
    const Band* band = ReadFrequency(frequency).band;
    return std::string(band ? band->adif : std::string_view());
}

bool SerialSequence::take(std::string_view frequency, std::size_t serial, std::size_t line) {
    Last& last = last_[groupOf(frequency)];
    if (serial <= last.serial)
        return false;
    last = {serial, line};
    return true;
}

StationReportSerial SerialSequence::read(std::string_view stationField, std::string_view frequency,
                                         std::size_t line) {
    const Band* band = ReadFrequency(frequency).band;
    const std::string group = groupOf(frequency);
    const Last last = last_.contains(group) ? last_.at(group) : Last{};
    // Every way the field ends in a serial, shortest serial first.
    std::vector<StationReportSerial> readings;
    std::string splitProblem;
    const std::size_t digits = trailingDigits(stationField);
    for (std::size_t length = 3; length <= digits; ++length) {
        const std::string_view serialText = stationField.substr(stationField.size() - length);
        if (!SerialNumber(serialText))
            continue;
        StationAndReport split =
            SplitStationAndReport(stationField.substr(0, stationField.size() - length));
        if (split.problem.empty())
            readings.push_back(
                {std::move(split.station), std::move(split.report), std::string(serialText), {}});
        else
            splitProblem = std::move(split.problem);
    }
    const auto numberOf = [](const StationReportSerial& reading) {
        return *SerialNumber(reading.serial);
    };
    // A reading is the shortest serial above the band's last one, or one counted on from it
    // (at most kLongestCountOn further) into more digits: a serial given twice ("59002" again)
    // is never read as a jump to "9002". Of those, the one with the report the log gave last
    // decides ("59" then "1001" after "999", not "591" then "001").
    const auto eligible = [&](const StationReportSerial& reading) {
        const std::size_t number = numberOf(reading);
        return number > last.serial &&
               (&reading == &readings.front() || number <= last.serial + kLongestCountOn);
    };
    const StationReportSerial* taken = nullptr;
    for (const StationReportSerial& reading : readings) {
        if (!eligible(reading))
            continue;
        if (!taken)
            taken = &reading;
        if (lastReport_ && reading.report == *lastReport_) {
            taken = &reading;
            break;
        }
    }
    if (taken) {
        last_[group] = {numberOf(*taken), line};
        lastReport_ = taken->report;
        return *taken;
    }
    StationReportSerial refused;
    const std::string bandName = band ? "on " + std::string(band->adif) : "on no band";
    if (!readings.empty())
        refused.problem = "the serial " + readings.front().serial + " does not follow serial " +
                          SerialText(last.serial) + " of line " + std::to_string(last.line) +
                          ", the last " + bandName + "; a serial out of order or given twice";
    else if (!splitProblem.empty())
        refused.problem = splitProblem;
    else
        refused.problem = QuotedValue(stationField) + " does not end in a serial number";
    return refused;
}

namespace {

// Throws what cannot be read, or sets it aside where the caller reads around it.
class LineFaults {
public:
    explicit LineFaults(std::vector<UnreadLine>* unread) : unread_(unread) {}

    void fault(const LogReadError& error, std::size_t contactsAbove) const {
        if (!unread_)
            throw error;
        unread_->push_back({error, contactsAbove});
    }

    bool readsAround() const { return unread_ != nullptr; }

private:
    std::vector<UnreadLine>* unread_;
};

void readLog(std::string_view text, const LineFaults& faults, ContactsAsRead& take) {
    const std::vector<std::string_view> lines = linesOf(text);
    if (lines.size() < kHeaderLines)
        throw LogReadError(lines.size() + 1, {},
                           "the file ends within the eight header lines; it is not a log file "
                           "of the program");
    EntrantHeader header;
    for (std::size_t i = 0; i < kHeaderLines; ++i)
        header.values[i] = lines[i];
    if (lines.size() > kHeaderLines && !lines[kHeaderLines].empty())
        faults.fault(LogReadError(kHeaderLines + 1, {},
                                  "should be empty after the eight header lines, but holds " +
                                      QuotedValue(lines[kHeaderLines])),
                     0);
    // The contacts run up to the first empty line; only empty lines may follow it.
    std::size_t end = kHeaderLines + 1;
    while (end < lines.size() && !lines[end].empty())
        ++end;
    std::vector<UnreadLine> after;
    const LineFaults afterFaults(&after);
    for (std::size_t i = end; i < lines.size(); ++i) {
        if (!lines[i].empty())
            afterFaults.fault(LogReadError(i + 1, {},
                                           "a contact after the empty line that closes the "
                                           "contacts"),
                              0);
    }
    if (!after.empty() && !faults.readsAround())
        throw after.front().error;
    take.header(std::move(header), end - kHeaderLines - 1);
    // Each contact keeps the serial of its line; a line set aside keeps its place and leaves its
    // band's sequence as it was.
    SerialSequence serials;
    std::size_t taken = 0;
    for (std::size_t i = kHeaderLines + 1; i < end; ++i) {
        try {
            take.contact(contactOf(lines[i], i + 1, serials));
            ++taken;
        } catch (const LogReadError& error) {
            faults.fault(error, taken);
        }
    }
    for (UnreadLine& line : after)
        faults.fault(line.error, taken);
}

// The contacts kept as they are read, for the readers that return the whole log.
class KeptContacts : public ContactsAsRead {
public:
    void header(EntrantHeader header, std::size_t contactLines) override {
        log.header = std::move(header);
        log.contacts.reserve(contactLines);
    }
    void contact(Contact contact) override { log.contacts.push_back(std::move(contact)); }

    ReadBackLog log;
};

} // namespace

ReadBackLog ReadLogFileText(std::string_view text) {
    KeptContacts kept;
    readLog(text, LineFaults(nullptr), kept);
    return std::move(kept.log);
}

void ReadLogFileText(std::string_view text, ContactsAsRead& take) {
    readLog(text, LineFaults(nullptr), take);
}

ReadBackLog ReadLogFileTextAround(std::string_view text, std::vector<UnreadLine>& unread) {
    KeptContacts kept;
    readLog(text, LineFaults(&unread), kept);
    return std::move(kept.log);
}

} // namespace tessarin
