// SPDX-License-Identifier: GPL-3.0-or-later
// Recovery copies for the tests of the copy on real files: one header, numbered contacts, a
// copy written as a program writes it, and another program holding its copy in a process of its
// own.
#pragma once

#include "file_fixtures.h"
#include "recovery_copy.h"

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
