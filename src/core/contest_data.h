// SPDX-License-Identifier: GPL-3.0-or-later
// Contest log core: what the program keeps about one contest entry (the entrant header and the
// contacts of the open log), the rules for serial numbers, time stamps and duplicates, and the
// operations of the open log. Plain C++ with no user-interface toolkit.
#pragma once

#include "core/duplicate_rule.h"
#include "core/entry_rules.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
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

// A band the station was worked on, and the serial of its first contact there.
struct WorkedBand {
    std::string band; // "144 MHz"; empty under one-log
    std::string serial;
};

// The committed contacts of the open log, in the order they were entered. Each keeps the serial
// it was given; the next one gets the number after the highest, on the band of its frequency
// when the rules count serials per band. A contact refused as a duplicate never enters the
// store. Every committed contact has a place (from 0, in the order committed) that never
// changes: edits and strike-outs name it.
class ContactStore {
public:
    static constexpr std::size_t kNoPlace = static_cast<std::size_t>(-1);

    // The contacts held are counted again by these rules.
    void setRules(EntryRules rules);
    const EntryRules& rules() const { return rules_; }

    // The contacts of the saved log (struck-out ones left out), in order.
    std::size_t size() const { return contacts_.size(); }
    const std::vector<Contact>& contacts() const { return contacts_; }
    // Every committed contact, struck-out ones included, at its place.
    const std::vector<Contact>& entries() const { return entries_; }
    // The serial number the next committed contact on this frequency gets (under one-log, on
    // any frequency).
    std::string nextSerial(std::string_view frequency = {}) const;
    // Whether the station counts as worked on the frequency's band (under one-log, anywhere).
    bool hasWorked(std::string_view station, std::string_view frequency = {}) const {
        return firstOnBand(station, frequency) != kNoPlace;
    }
    // The place of the contact this station on this frequency would be a duplicate of: the
    // first one, struck-out ones left out, with `except` left out as well. kNoPlace when none;
    // always on no band.
    std::size_t firstOnBand(std::string_view station, std::string_view frequency,
                            std::size_t except = kNoPlace) const;
    // Whether the contact at `place` is a duplicate of an earlier one.
    bool isDuplicateAt(std::size_t place) const;
    // The places of every contact with this station by the rules (struck-out ones too).
    std::vector<std::size_t> placesOf(std::string_view station) const;
    // The bands the station was worked on, each with its first serial, in the log's order.
    std::vector<WorkedBand> bandsOf(std::string_view station) const;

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
    void index(std::size_t place);
    void unindex(std::size_t place);

    EntryRules rules_ = OneLogRules();
    std::vector<Contact> entries_;
    std::vector<Contact> contacts_;
    // The place of each of contacts_, ascending.
    std::vector<std::size_t> savedPlaces_;
    // The band of each entry by the rules, none for no band.
    std::vector<std::optional<std::string>> bands_;
    // The places of every entry of a station by the rules' key, ascending.
    std::unordered_map<std::string, std::vector<std::size_t>> placesOf_;
    // The highest serial given on each band (the empty name: no band, or the whole log).
    std::unordered_map<std::string, std::size_t> highestOn_;
};

} // namespace tessarin
