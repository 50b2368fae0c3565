// SPDX-License-Identifier: GPL-3.0-or-later
// The text of the recovery copy: the records the copy is written in and the reading of a whole
// copy back into a log. The format itself is described at the top of recovery_copy.h. Pure text
// work with no files, so that every way a copy can be cut short is easy to try.
#pragma once

#include "core/contest_data.h"
#include "core/open_log.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tessarin {

// The first line of every copy, the format's name and version included. Version 2 added the UTC
// instant to each contact, version 3 the edits and strike-outs of logged contacts; copies of
// versions 1 and 2 are still read, and all these lines are equally long.
inline constexpr std::string_view kRecoveryFormatLine = "tessarin recovery copy\t3\n";
inline constexpr std::string_view kRecoveryFormatLineVersion2 = "tessarin recovery copy\t2\n";
inline constexpr std::string_view kRecoveryFormatLineVersion1 = "tessarin recovery copy\t1\n";

// The most bytes a copy may hold, for the writer and the reader alike: whatever the program
// writes, it reads back. Far beyond any contest log (10,000 contacts take under 1 MB); a bigger
// file under a copy's name is something else, and only this much of it is ever read.
inline constexpr std::size_t kRecoveryCopyLimit = 64 * 1024 * 1024;
// Past this many bytes the operator is told, once, that the copy will soon be full.
inline constexpr std::size_t kRecoveryCopyWarning = kRecoveryCopyLimit / 8 * 7;

// What the state record says about the copy.
enum class CopyState {
    AllContacts, // every contact of the open log is in it
    SomeMissing, // writing it failed while its log was open
    Closed,      // its log was left on purpose or the program ended normally
};

// The log a copy holds, as far as it could be read.
struct RecoveredLog {
    EntrantHeader header;
    EntryMode mode = EntryMode::RealTime; // the mode chosen last
    // Every contact committed, in order, as its last edit left it and in its last state.
    std::vector<Contact> contacts;
    // Writing the copy failed while its log was open: contacts entered after the failure are
    // not in it.
    bool someMissing = false;
    // Its log was left on purpose, or the program ended normally, but the copy could not be
    // removed then: nothing in it needs to be offered.
    bool closed = false;
    // Bytes after the last complete record, left out: a record cut short by a crash, or a tail
    // of zeros or other damage.
    std::size_t droppedBytes = 0;
    // The end of the last complete record: where the next record of a resumed copy goes.
    std::size_t completeLength = 0;
    // Whole lines (ending in LF) among the dropped bytes: records that were written whole but
    // could not be read, the damaged one included. A tail cut short by a crash has none.
    std::size_t unreadableRecords = 0;
};

// A copy read back: the log, or why the text is no recovery copy that can be read.
struct CopyReading {
    RecoveredLog log;
    std::string whyUnreadable; // empty when the copy was read

    bool isReadable() const { return whyUnreadable.empty(); }
};

// CRC-32 as in zip and PNG, the check value of every record.
std::uint32_t Crc32(std::string_view bytes);

// The beginning of a new copy: format line, state (every contact recorded), the eight header
// values and the entry mode.
std::string RecoveryStartText(const EntrantHeader& header, EntryMode mode);

// Where the state record lies and what it says once writing has failed. It is rewritten in
// place, with the same length, so marking a copy needs no more room on the disk.
std::size_t RecoveryStateOffset();
std::string RecoveryStateRecord(CopyState state);

std::string RecoveryContactRecord(const Contact& contact);
std::string RecoveryModeRecord(EntryMode mode);
// The contact at `place` (from 0, in the order committed) as it stands after an edit, and the
// state it was put in; each names the contact's serial as well, which the reader checks.
std::string RecoveryEditRecord(std::size_t place, const Contact& contact);
std::string RecoveryStateChangeRecord(std::size_t place, const Contact& contact);

// Reads a whole copy. A record that fails its check ends the reading: it and everything after
// it are counted as dropped. A damaged beginning (format line, header, first mode) makes the
// copy unreadable, and so does what this program never writes: a value holding a line break,
// another control character than TAB or a NUL, a station that repeats, serial numbers out of
// their order, or more than kRecoveryCopyLimit bytes.
CopyReading ReadRecoveryText(std::string_view text);

} // namespace tessarin
