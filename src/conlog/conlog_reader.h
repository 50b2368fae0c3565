// SPDX-License-Identifier: GPL-3.0-or-later
// Reading conlog.txt back as the program writes it: eight header lines, an empty line, one
// line per contact, each line ending in CR LF (LF alone is taken too), fields separated by TAB,
// the station padded to eight characters and run together with the report and the serial.
#pragma once

#include "core/contest_data.h"

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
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
    std::vector<Contact> contacts; // contact k (from 1) has serial SerialText(k)
};

// The line of the file contact `index` (from 0) stands on.
std::size_t LineOfContact(std::size_t index);

// Reads the whole text. Throws LogReadError naming the line, and the field where there is one,
// for whatever cannot be read back without guessing: a missing header, a line that is not
// empty where the empty line belongs, a contact line without its seven fields (a TAB typed
// into a field cannot be placed), a serial number that is not the contact's place, or a
// station that cannot be told from its report.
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

} // namespace tessarin
