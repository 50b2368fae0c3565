// Contest log core: what the program keeps in memory about one contest entry (the entrant
// header, the contacts of the open log and its state) and the text rules for serial numbers,
// station keys and duplicates. Plain C++ with no user-interface toolkit.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace tessarin {

// Separator inside stored contact fields and in the log file.
inline constexpr char kFieldSeparator = '\t';

// Eight free texts typed on the set-up page, written at the head of the log file in this order.
struct EntrantHeader {
    enum Value : std::size_t {
        ContestTitle,
        CallsignSent,
        CategoryOfEntry,
        NameOrGroup,
        Address,
        Email,
        Date,
        GridSquareSent,
    };
    static constexpr std::size_t kValueCount = 8;

    std::array<std::string, kValueCount> values{};
};

// One contact, each field held exactly as it is written to the log file: Date, Time, Freq,
// SerNo, Rcvd and Square end in a TAB; Station is already the padded StationKey.
struct ContactSlot {
    std::string Date;
    std::string Time;
    std::string Freq;
    std::string Station;
    std::string Rpt;
    std::string SerNo;
    std::string Rcvd;
    std::string Square;
    std::string Notes;

    // A slot is used when its Date is not empty; a stored contact's Date always ends in a TAB.
    bool used() const { return !Date.empty(); }
    // The contact's line of the log file: the nine fields joined with nothing between them.
    std::string line() const;
    std::size_t lineLength() const;
    // Appends the line to `text` without building it on its own first.
    void appendLineTo(std::string& text) const;
};

// "001" ... "999", then "1000" and on: at least three digits.
std::string SerialText(std::size_t number);

// The station padded with spaces to eight bytes; a longer text is kept whole. Case is kept.
std::string StationKey(std::string_view station);

// The committed contacts of the open log. Slot n (from 1) holds contact number n, which is also
// its serial number sent. A contact refused as a duplicate never enters the store. The store
// grows as needed; an index of the exact station keys makes the duplicate test independent of
// the number of contacts.
class ContactStore {
public:
    std::size_t size() const { return slots_.size(); }
    bool empty() const { return slots_.empty(); }
    // Slot n, 1 <= n <= size().
    const ContactSlot& slot(std::size_t number) const { return slots_.at(number - 1); }
    const std::vector<ContactSlot>& contacts() const { return slots_; }

    // True when an earlier contact of the log has exactly this station key (byte for byte,
    // case-sensitive).
    bool hasStationKey(const std::string& key) const { return keys_.contains(key); }

    void commit(ContactSlot contact);
    void clear();
    void reserve(std::size_t contacts);

private:
    std::vector<ContactSlot> slots_;
    std::unordered_set<std::string> keys_;
};

// The state of the log that is open on the entry page.
struct EntryState {
    // Slot (and serial number) of the next contact; always the store's size + 1.
    std::size_t NextSlot = 1;
    // True: date and time come from the clock; false: they are typed (retrospective entry).
    bool RealTimeMode = true;
    // True only while every committed contact is in a completely written log file.
    bool LogSaved = false;
};

// The duplicate rule: the station is a duplicate when its StationKey equals the Station of any
// contact committed earlier in the log.
bool IsDuplicate(const ContactStore& store, std::string_view station);

// Everything held about one contest entry, for the whole run of the program.
struct ContestData {
    EntrantHeader header;
    ContactStore store;
    EntryState state;
};

} // namespace tessarin
