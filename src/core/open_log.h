// SPDX-License-Identifier: GPL-3.0-or-later
// The log open on the entry page: starting it, the entry mode, entering a contact (stamp, number,
// duplicate rule, commit) and the duplicate test on demand. Takes values and returns outcomes;
// whether it is saved is the log session's to say, from the file it wrote.
#pragma once

#include "core/contest_data.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tessarin {

enum class EntryMode {
    RealTime,      // date and time come from the clock
    Retrospective, // date and time are typed, for a paper log entered afterwards
};

// Date and time of one instant as the operator's regional settings show them. Read once per
// contact, so a contact logged at midnight cannot get the previous day's date.
struct ClockReading {
    std::string shortDate; // the regional short date text
    int hour = 0;          // 0 to 23
    int minute = 0;        // 0 to 59
    std::string timeSeparator = ":";
    // The same instant in seconds since 1970-01-01 00:00 UTC, when the clock knows it.
    std::optional<std::int64_t> utcSeconds{};
};

// The clock the log stamps real-time contacts with.
using Clock = std::function<ClockReading()>;

// The contact's time text: the hour on a 24-hour clock in two digits, the regional time
// separator and the minutes in two digits ("14:07").
std::string ContactTimeText(const ClockReading& reading);

// One row as the operator typed it. Date and time count in retrospective entry only.
struct TypedRow {
    std::string date;
    std::string time;
    std::string frequency;
    std::string station;
    std::string report;
    std::string received;
    std::string square;
    std::string notes;
};

// What ENTER CONTACT did with a row.
struct EntryOutcome {
    // True when the station was worked before: nothing was stored and no serial was used.
    bool refusedAsDuplicate = false;
    // The row stamped and numbered; stored unless refused.
    Contact contact;
    // The serial number the next contact will get.
    std::string nextSerial;
};

// What an edit, a strike-out or a restore did with a logged contact.
struct ChangeOutcome {
    // The change would have made the contact a duplicate of another one: nothing changed.
    bool refusedAsDuplicate = false;
    // The contact as it stands now (as it stood, when refused).
    Contact contact;
};

class OpenLog {
public:
    const EntrantHeader& header() const { return header_; }
    void setHeader(EntrantHeader header) { header_ = std::move(header); }

    // A new, empty log in real-time entry. The header stays.
    void start();
    // The log as an earlier run left it: its contacts in order (struck-out ones too), its mode.
    void reopen(EntrantHeader header, EntryMode mode, const std::vector<Contact>& contacts);
    // A saved log read back from its file: the mode can be chosen again for the contacts that
    // follow, until the first ENTER CONTACT of this run.
    void open(EntrantHeader header, const std::vector<Contact>& contacts);

    EntryMode mode() const { return mode_; }
    // The mode is chosen before the first ENTER CONTACT of the log; afterwards it stays.
    bool modeCanChange() const {
        return !entryPressed_ && (contacts_.size() == 0 || openedFromFile_);
    }
    // False, with nothing changed, once the mode can no longer change.
    bool chooseMode(EntryMode mode);

    // Stamps the row (from the clock in real-time entry, as typed otherwise), numbers it with
    // the next serial and commits it, unless its station was worked before in this log.
    EntryOutcome enter(const TypedRow& row, const Clock& clock);

    // The contact at `place` (ContactStore::entries) takes the row's values; its serial stays,
    // and so does its instant unless its date or time changed. Refused when the station would
    // then be a duplicate of another contact.
    ChangeOutcome edit(std::size_t place, const TypedRow& row);
    // Struck out, the contact leaves the saved log and its station may be logged again;
    // restored, it comes back unless its station was logged again since (refused).
    ChangeOutcome strikeOut(std::size_t place);
    ChangeOutcome restore(std::size_t place);

    // The duplicate rule applied to a station as typed, without entering anything.
    bool isDuplicate(std::string_view station) const { return contacts_.hasWorked(station); }

    const ContactStore& contacts() const { return contacts_; }
    std::string nextSerial() const { return contacts_.nextSerial(); }

private:
    Contact stamp(const TypedRow& row, const Clock& clock) const;

    EntrantHeader header_;
    ContactStore contacts_;
    EntryMode mode_ = EntryMode::RealTime;
    // ENTER CONTACT was pressed in this log, whether or not it stored a contact.
    bool entryPressed_ = false;
    bool openedFromFile_ = false;
};

} // namespace tessarin
