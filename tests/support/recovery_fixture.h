// SPDX-License-Identifier: GPL-3.0-or-later
// Recovery copies for the tests of the copy on real files: one header, numbered contacts, a
// copy written as a program writes it, one nearly full, and another program holding its copy in a
// process of its own.
#pragma once

#include "recovery/recovery_copy.h"
#include "recovery/recovery_copy_format.h"
#include "support/file_fixtures.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace tessarin::testing {

using Contacts = std::vector<Contact>;

inline const EntrantHeader kHeader{{"VHF", "G4ABC", "SO", "Ann", "Leeds", "a@b.c", "2019", "IO93"}};

// Contact `number` of a log: station S<number>, notes "note <number>" unless given.
inline Contact contactNumber(std::size_t number, const std::string& notes = "") {
    const std::string n = std::to_string(number);
    return Contact{"05/03/2019", "09:07", "144.300",
                   "S" + n,      "59",    SerialText(number),
                   "59" + n,     "IO91",  notes.empty() ? "note " + n : notes};
}

inline Contacts contactsUpTo(std::size_t count, const std::string& notes = "") {
    Contacts contacts;
    for (std::size_t number = 1; number <= count; ++number)
        contacts.push_back(contactNumber(number, notes));
    return contacts;
}

inline std::filesystem::path firstCopy(const std::filesystem::path& directory) {
    return directory / kRecoveryCopyName;
}

inline std::vector<std::string> namesIn(const std::filesystem::path& directory) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Starts `copy` in the folder and writes the contacts into it: true when every write succeeded.
inline bool writeCopy(RecoveryCopy& copy, const std::filesystem::path& directory,
                      const Contacts& contacts, EntryMode mode = EntryMode::RealTime) {
    bool written = copy.start(directory, kHeader, mode) == CopyWrite::Written;
    for (const Contact& contact : contacts)
        written = written && copy.append(contact) == CopyWrite::Written;
    return written;
}

// A copy of a log that a crashed program left: written in full, then released where it lies.
inline bool leaveCopy(const std::filesystem::path& directory, const Contacts& contacts,
                      EntryMode mode = EntryMode::RealTime) {
    RecoveryCopy copy;
    return writeCopy(copy, directory, contacts, mode);
}

// A copy in the folder that a few bytes more take past kRecoveryCopyWarning, as a crashed
// program left it: contacts with long NOTES up to just short of the mark. Returns how many
// contacts it holds, 0 when it could not be written.
inline std::size_t leaveNearlyFullCopy(const std::filesystem::path& directory,
                                       const EntrantHeader& header) {
    const auto contactWith = [](std::size_t number, std::size_t notes) {
        // Appended, not "S" + …, where GCC 12 warns of a memcpy overlap that cannot happen.
        std::string station = "S";
        station += std::to_string(number);
        return Contact{"070516", "1403",   "144300",
                       station,  "59",     SerialText(number),
                       "0002",   "KN04GL", std::string(notes, 'n')};
    };
    const auto recordSize = [&](std::size_t number, std::size_t notes) {
        return RecoveryContactRecord(contactWith(number, notes)).size();
    };
    constexpr std::size_t kLongNotes = 8000;
    constexpr std::size_t kShortOfTheMark = 10;
    Contacts contacts;
    std::size_t length = RecoveryStartText(header, EntryMode::RealTime).size();
    for (std::size_t number = 1;
         length + recordSize(number, kLongNotes) + recordSize(number + 1, 0) + kShortOfTheMark <=
         kRecoveryCopyWarning;
         ++number) {
        contacts.push_back(contactWith(number, kLongNotes));
        length += recordSize(number, kLongNotes);
    }
    const std::size_t last = contacts.size() + 1;
    contacts.push_back(
        contactWith(last, kRecoveryCopyWarning - kShortOfTheMark - length - recordSize(last, 0)));
    RecoveryCopy copy;
    if (copy.startAgain(directory, header, EntryMode::RealTime, contacts) != CopyWrite::Written ||
        std::filesystem::file_size(firstCopy(directory)) != kRecoveryCopyWarning - kShortOfTheMark)
        return 0;
    return contacts.size();
}

// Another program with its log open in the folder, in a process of its own: it holds its copy
// until the guard ends, and then ends as after a crash.
inline ProgramInChild programHoldingCopy(const std::filesystem::path& directory,
                                         const Contacts& contacts) {
    return ProgramInChild([&](auto holdFor) {
        RecoveryCopy copy;
        holdFor(writeCopy(copy, directory, contacts));
        return 0;
    });
}

} // namespace tessarin::testing
