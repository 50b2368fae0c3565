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

// Where a contact stands in the log. A struck-out contact keeps its serial (it was sent) and
// its line in the list, but is no part of the saved log, the score, the exports or the map, and
// its station may be logged again. What each state counts for is asked of the two functions
// below, never of the value itself, so that a further state (a duplicate kept in the log
// without points, say) is one more value and one more answer in each.
enum class ContactState {
    Logged,
    StruckOut,
};

// Whether a contact in this state stands in conlog.txt and in every file made from it.
constexpr bool IsInSavedLog(ContactState state) {
    return state != ContactState::StruckOut;
}
// Whether it counts for the duplicate rule: its station cannot be logged again while it does.
constexpr bool BlocksItsStation(ContactState state) {
    return state != ContactState::StruckOut;
}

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
    ContactState state = ContactState::Logged;

    bool operator==(const Contact&) const = default;
};

// Whether `utcSeconds` can be the instant a clock stamped: from 1970-01-01 00:00 UTC up to the
// end of the year 9999, the instants the contest files can write (four-digit years). A clock
// set wrong stays inside; an instant outside can only come from a damaged or forged file.
bool IsPlausibleInstant(std::int64_t utcSeconds);

// "001" ... "999", then "1000" and on: at least three digits.
std::string SerialText(std::size_t number);
// The number a serial text stands for, when it is one SerialText writes ("007", "1000"); none
// for anything else ("07", "0100", "12a", "000").
std::optional<std::size_t> SerialNumber(std::string_view text);

// The committed contacts of the open log, in the order they were entered. Each keeps the serial
// it was given; the next one gets the number after the highest. A contact refused as a
// duplicate never enters the store. Every committed contact has a place (from 0, in the order
// committed) that never changes: edits and strike-outs name it.
class ContactStore {
public:
    // The contacts of the saved log (struck-out ones left out), in order.
    std::size_t size() const { return contacts_.size(); }
    const std::vector<Contact>& contacts() const { return contacts_; }
    // Every committed contact, struck-out ones included, at its place.
    const std::vector<Contact>& entries() const { return entries_; }
    // The serial number the next committed contact gets.
    std::string nextSerial() const { return SerialText(highestSerial_ + 1); }
    bool hasWorked(std::string_view station) const { return worked_.contains(station); }

    void commit(Contact contact);
    // The contact at `place` takes these values; its serial stays. The caller has applied the
    // duplicate rule.
    void replace(std::size_t place, Contact contact);
    void setState(std::size_t place, ContactState state);
    void clear();
    void reserve(std::size_t contacts);

private:
    // Where the contact at `place` stands in contacts_, when it is in the saved log.
    std::optional<std::size_t> savedIndexOf(std::size_t place) const;

    std::vector<Contact> entries_;
    std::vector<Contact> contacts_;
    // The place of each of contacts_, ascending.
    std::vector<std::size_t> savedPlaces_;
    std::size_t highestSerial_ = 0;
    WorkedStations worked_;
};

} // namespace tessarin
