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
