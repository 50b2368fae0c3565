// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/open_log.h"

#include "core/text_pieces.h"

namespace tessarin {

std::string ContactTimeText(const ClockReading& reading) {
    return TwoDigits(reading.hour) + reading.timeSeparator + TwoDigits(reading.minute);
}

void OpenLog::start() {
    contacts_.clear();
    mode_ = EntryMode::RealTime;
    entryPressed_ = false;
    openedFromFile_ = false;
}

bool OpenLog::chooseMode(EntryMode mode) {
    if (!modeCanChange())
        return false;
    mode_ = mode;
    return true;
}

void OpenLog::reopen(EntrantHeader header, EntryMode mode, const std::vector<Contact>& contacts) {
    start();
    header_ = std::move(header);
    mode_ = mode;
    contacts_.reserve(contacts.size());
    for (const Contact& contact : contacts)
        contacts_.commit(contact);
}

void OpenLog::open(EntrantHeader header, const std::vector<Contact>& contacts) {
    reopen(std::move(header), EntryMode::RealTime, contacts);
    openedFromFile_ = true;
}

ChangeOutcome OpenLog::edit(std::size_t place, const TypedRow& row) {
    const Contact& before = contacts_.entries().at(place);
    ChangeOutcome outcome{false, before};
    const bool otherStation = StationKey(row.station) != StationKey(before.station);
    if (otherStation && BlocksItsStation(before.state) && contacts_.hasWorked(row.station)) {
        outcome.refusedAsDuplicate = true;
        return outcome;
    }
    Contact& after = outcome.contact;
    if (row.date != before.date || row.time != before.time)
        after.utcSeconds.reset(); // the instant no longer is the one the texts say
    after.date = row.date;
    after.time = row.time;
    after.frequency = row.frequency;
    after.station = row.station;
    after.report = row.report;
    after.received = row.received;
    after.square = row.square;
    after.notes = row.notes;
    contacts_.replace(place, after);
    return outcome;
}

ChangeOutcome OpenLog::strikeOut(std::size_t place) {
    contacts_.setState(place, ContactState::StruckOut);
    return {false, contacts_.entries().at(place)};
}

ChangeOutcome OpenLog::restore(std::size_t place) {
    const Contact& contact = contacts_.entries().at(place);
    if (contact.state == ContactState::StruckOut && contacts_.hasWorked(contact.station))
        return {true, contact};
    contacts_.setState(place, ContactState::Logged);
    return {false, contacts_.entries().at(place)};
}

Contact OpenLog::stamp(const TypedRow& row, const Clock& clock) const {
    Contact contact;
    if (mode_ == EntryMode::RealTime) {
        const ClockReading now = clock();
        contact.date = now.shortDate;
        contact.time = ContactTimeText(now);
        contact.utcSeconds = now.utcSeconds;
    } else {
        contact.date = row.date;
        contact.time = row.time;
    }
    contact.frequency = row.frequency;
    contact.station = row.station;
    contact.report = row.report;
    contact.serial = contacts_.nextSerial();
    contact.received = row.received;
    contact.square = row.square;
    contact.notes = row.notes;
    return contact;
}

EntryOutcome OpenLog::enter(const TypedRow& row, const Clock& clock) {
    entryPressed_ = true;
    EntryOutcome outcome;
    outcome.contact = stamp(row, clock);
    outcome.refusedAsDuplicate = contacts_.hasWorked(row.station);
    if (!outcome.refusedAsDuplicate)
        contacts_.commit(outcome.contact);
    outcome.nextSerial = contacts_.nextSerial();
    return outcome;
}

} // namespace tessarin
