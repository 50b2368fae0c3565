// SPDX-License-Identifier: GPL-3.0-or-later
// Contest log core: what the program keeps about one contest entry (the entrant header and the
// contacts of the open log), the rules for serial numbers, time stamps and duplicates, and the
// operations of the open log. Plain C++ with no user-interface toolkit.
#pragma once

#include "core/duplicate_rule.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tessarin {

// Eight free texts typed on the set-up page, written at the head of the log file in this order:
// contest title, call sign sent, category of entry, name or group, address, e-mail address,
// date, grid square sent.
struct EntrantHeader {
    static constexpr std::size_t kValueCount = 8;
    // Where the values the contest files, the score and the log's check read stand.
    static constexpr std::size_t kContestTitle = 0;
    static constexpr std::size_t kCallSignSent = 1;
    static constexpr std::size_t kCategory = 2;
    static constexpr std::size_t kDate = 6;
    static constexpr std::size_t kGridSquareSent = 7;
    std::array<std::string, kValueCount> values{};

    bool operator==(const EntrantHeader&) const = default;
};

// One contact as typed and stamped: plain values, the station unpadded. Texts are bytes in the
// locale's encoding (UTF-8 on any current desktop).
struct Contact {
    std::string date;
    std::string time;
    std::string frequency;
    std::string station;
    std::string report;
    std::string serial; // the serial number sent, "001" for the first contact
    std::string received;
    std::string square;
    std::string notes;
    // The instant a real-time contact was stamped at, in seconds since 1970-01-01 00:00 UTC:
    // its date and time texts are the local clock's, which a clock change can make ambiguous.
    // None for a typed (retrospective) stamp. Never written into the log file.
    std::optional<std::int64_t> utcSeconds{};

    bool operator==(const Contact&) const = default;
};

// Whether `utcSeconds` can be the instant a clock stamped: from 1970-01-01 00:00 UTC up to the
// end of the year 9999, the instants the contest files can write (four-digit years). A clock
// set wrong stays inside; an instant outside can only come from a damaged or forged file.
bool IsPlausibleInstant(std::int64_t utcSeconds);

// "001" ... "999", then "1000" and on: at least three digits.
std::string SerialText(std::size_t number);

// The committed contacts of the open log, in the order they were entered. Contact n (from 1)
// has serial number n. A contact refused as a duplicate never enters the store.
class ContactStore {
public:
    std::size_t size() const { return contacts_.size(); }
    const std::vector<Contact>& contacts() const { return contacts_; }
    // The serial number the next committed contact gets.
    std::string nextSerial() const { return SerialText(size() + 1); }
    bool hasWorked(std::string_view station) const { return worked_.contains(station); }

    void commit(Contact contact);
    void clear();
    void reserve(std::size_t contacts);

private:
    std::vector<Contact> contacts_;
    WorkedStations worked_;
};

} // namespace tessarin
