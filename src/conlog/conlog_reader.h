// SPDX-License-Identifier: GPL-3.0-or-later
// Reading conlog.txt back as the program writes it: eight header lines, an empty line, one
// line per contact, each line ending in CR LF (LF alone is taken too), fields separated by TAB,
// the station padded to eight characters and run together with the report and the serial.
#pragma once

#include "core/contest_data.h"

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tessarin {

class LogReadError : public std::runtime_error {
public:
    LogReadError(std::size_t line, std::string field, const std::string& why);
    std::size_t line() const { return line_; }
    const std::string& field() const { return field_; }
    const std::string& why() const { return why_; }

private:
    std::size_t line_;
    std::string field_;
    std::string why_;
};

struct ReadBackLog {
    EntrantHeader header;
    std::vector<Contact> contacts; // each with the serial written in its line
};

// The line of the file contact `index` (from 0) stands on.
std::size_t LineOfContact(std::size_t index);

// Reads the whole text. Throws LogReadError naming the line, and the field where there is one,
// for whatever cannot be read back without guessing: a missing header, a line that is not
// empty where the empty line belongs, a contact line without its seven fields (a TAB typed
// into a field cannot be placed), a serial out of order or given twice on its band (see
// SerialSequence), or a station that cannot be told from its report.
ReadBackLog ReadLogFileText(std::string_view text);

// What takes a log as it is read, one contact at a time.
class ContactsAsRead {
public:
    virtual ~ContactsAsRead() = default;
    // Once, before the first contact: the header, and how many contact lines follow it.
    virtual void header(EntrantHeader header, std::size_t contactLines) = 0;
    // The next contact, in the file's order: contact k (from 1) has serial SerialText(k).
    virtual void contact(Contact contact) = 0;
};

// Reads the whole text as ReadLogFileText does, with the same faults thrown at the same line,
// but hands each contact to `take` as soon as its line is read and keeps none: for a reader
// that makes something else of the contacts, so that a large log is not held as read as well.
// The contacts above a line that cannot be read have been taken when it throws.
void ReadLogFileText(std::string_view text, ContactsAsRead& take);

// A line of the file that could not be read back, and how many contacts stand above it.
struct UnreadLine {
    LogReadError error;
    std::size_t contactsAbove = 0;
};

// Reads the whole text as ReadLogFileText does, but a contact line it cannot read, a line after
// the header that should be empty, or a contact after the empty line that closes the contacts
// is set aside in `unread` and the rest is read: for the check, which lists every fault at
// once. Still throws for a file that ends within the header.
ReadBackLog ReadLogFileTextAround(std::string_view text, std::vector<UnreadLine>& unread);

// The station and the report of the field that holds them run together (the serial removed):
// "E71W    59" gives E71W and 59. Empty `problem` when they could be told apart.
struct StationAndReport {
    std::string station;
    std::string report;
    std::string problem;
};
StationAndReport SplitStationAndReport(std::string_view field);

// A contact line's station field read whole: station, report and the serial that ends it.
struct StationReportSerial {
    std::string station;
    std::string report;
    std::string serial;
    std::string problem; // empty when the field was read
};

// The serial rule of a saved log, for every reader of conlog.txt: each contact keeps the serial
// written in its line, and numbers may be skipped (a contact struck out, a line deleted by
// hand), but within each band (formats/band.h; contacts whose frequency is on no band are one
// group) serials strictly increase. Lines are read in the order of the file.
class SerialSequence {
public:
    // The station field of the contact on `line`, sent on `frequency`. A serial is at least
    // three digits ("001", "1000"), run together with the report, so a field such as "591001"
    // can be read several ways ("59" then "1001", or "591" then "001"). A reading is the
    // shortest serial above the band's last one, or one counted on from it (at most 1,000
    // further) into more digits; of those, the one with the report of the contact read before
    // is taken, else the first. A problem leaves the sequence as it was.
    StationReportSerial read(std::string_view stationField, std::string_view frequency,
                             std::size_t line);
    // The same rule for a serial already told apart (a recovery copy's): false, with nothing
    // changed, when it does not follow the band's last one.
    bool take(std::string_view frequency, std::size_t serial, std::size_t line);

private:
    struct Last {
        std::size_t serial = 0;
        std::size_t line = 0;
    };
    static std::string groupOf(std::string_view frequency);
    // By the band's ADIF name; the empty name for no band.
    std::unordered_map<std::string, Last> last_;
    std::optional<std::string> lastReport_;
};

} // namespace tessarin
