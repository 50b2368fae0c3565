// SPDX-License-Identifier: GPL-3.0-or-later
// The recovery copy: while a log is open, every committed contact is also on the disk, in
// "conlog-recovery.txt" beside "conlog.txt", so that a crash, a kill or a power cut loses none of
// them. "conlog.txt" itself is never touched here. Plain C++ with no Qt.
//
// Format (version 3; versions 1 and 2 lack the edits and version 1 the contact's instant, and
// both are still read). Plain text, one record per line, every line ending in LF:
//
//   tessarin recovery copy<TAB>3
//   state<TAB>all-contacts<TAB>1b2c3d4e
//   contest-title<TAB>VHF Contest<TAB>5a6b7c8d
//   call-sign-sent ... category ... name ... address ... e-mail ... date ... square-sent
//   mode<TAB>real-time<TAB>...                      (or retrospective)
//   contact<TAB>date<TAB>time<TAB>frequency<TAB>station<TAB>report<TAB>serial<TAB>received
//          <TAB>square<TAB>notes<TAB>instant<TAB>check
//                                                   (one line per committed contact; the
//                                                   instant in seconds since 1970 UTC, empty
//                                                   for a typed stamp)
//   mode<TAB>retrospective<TAB>...                  (when the operator chooses the mode)
//   edit<TAB>place<TAB>date<TAB>...<TAB>instant<TAB>check
//                                                   (a logged contact edited: its place from 1
//                                                   in the order committed, then the ten values
//                                                   of a contact record, its serial unchanged)
//   contact-state<TAB>place<TAB>serial<TAB>struck-out<TAB>check
//                                                   (struck out, or "logged" when restored)
//
// - The first line names the format and its version and has no check value.
// - Every other record is its kind, then each value followed by a TAB, then the check value:
//   the CRC-32 (as in zip and PNG) of everything before it on the line, the TAB before it
//   included, as eight lower-case hexadecimal digits. A record that fails its check, or lacks
//   its LF, was cut short (or the file was damaged) and ends the reading.
// - Values are the bytes as typed (UTF-8 text normally) with five escapes: backslash as "\\",
//   TAB as "\t", LF as "\n", CR as "\r" and the zero byte as "\0". No other byte is changed.
// - The beginning (format line, state, the eight header values in the order of the set-up page,
//   mode) is written whole and flushed before the copy gets its name, so a copy under its name
//   always has it. After it come contacts in the order they were committed, each with all nine
//   fields as stored, and a mode record each time the mode is chosen (before the first contact,
//   as the log allows; a reader takes one anywhere), the last one counting. In
//   retrospective entry the last contact's typed date is the date to carry on with.
// - The state record says "all-contacts" until writing the copy fails; it is then rewritten in
//   place as "some-missing", with the same length, so the copy is never taken for complete. A
//   state line of the right length whose check fails is taken as "some-missing" too. When the
//   log is left on purpose or the program ends normally, it says "closed-clean" just before the
//   copy is removed: a copy that then keeps its name (a folder made read-only) is removed at
//   the next start without a question.
// - A copy whose writing failed and that could be neither marked nor removed (a file system
//   turned read-only) still says "all-contacts": nothing can be written to it. The program
//   marks it at its next chance (each later contact, leaving the log), and the question at the
//   next start only ever speaks of the contacts the copy holds, never of the whole log.
// - A copy holds at most kRecoveryCopyLimit bytes: the writer stops there, as at any other
//   failure, and the reader reads no further.
// - Only this program writes it: a value with a line break, a control character other than TAB
//   or a NUL, a station that repeats or serial numbers out of order make it unreadable.
//
// Who: a copy is created readable and writable by its owner alone (0600). Only copies that
// belong to the user running the program are taken over; in a folder where
// any user may replace any file (writable by all, without the sticky bit) none is.
//
// Names: the first copy of a folder is "conlog-recovery.txt"; while a running program holds it,
// another one uses "conlog-recovery-2.txt", "-3" and so on. Each copy is locked (flock, on its
// open descriptor) for as long as its log is open, and nothing here opens, reads, renames or
// removes a locked copy. A copy set aside is renamed "conlog-recovery-YYYYMMDD-HHMMSS.txt"
// after the local time it was last written, with "-2", "-3" ... added when that name is taken.
#pragma once

#include "core/contest_data.h"
#include "core/open_log.h"
#include "durable_files/file_descriptor.h"
#include "recovery/recovery_copy_format.h"

#include <cerrno>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessarin {

inline constexpr std::string_view kRecoveryCopyName = "conlog-recovery.txt";

// Why the copy could not be written: the system's error number and its text.
struct CopyFailure {
    int systemError = 0;
    std::string text() const;
};

// What one write to the copy did. Operations on the copy never throw.
enum class CopyWrite {
    Written,      // durably on the disk (written and flushed) before the call returned
    NearlyFull,   // written; the copy has passed kRecoveryCopyWarning: say so once
    Lost,         // written, but the copy's name no longer leads to it (deleted or replaced):
                  // write the whole log again with startAgain()
    WrittenAgain, // (from the log session) the copy was lost, and a whole new copy of the log is
                  // on the disk: say so once
    FirstFailure, // not written, and the first failure of this log: say so once; see failure()
    NotProtected, // not written: an earlier failure stopped the copy, or no copy is open
};

// A file under a copy's name that was not taken over, and why ("it belongs to another user").
struct LeftAlone {
    std::filesystem::path path;
    std::string why;
};

struct SetAsideOutcome {
    std::filesystem::path keptAs; // the copy's new name, when it was set aside
    int systemError = 0;          // why it could not be renamed; it then keeps its name

    bool succeeded() const { return systemError == 0; }
    // From setAside(): the copy's name no longer leads to the copy that was found (deleted, or
    // another file put under it since), so nothing was set aside and nothing was removed.
    bool changedSinceFound() const { return systemError == ENOENT; }
};

// A copy left by a run that did not end normally, taken over: locked by this program and read.
// Going out of scope releases it where it lies; nothing removes it unless it is resumed and its
// log is later left on purpose.
class FoundCopy {
public:
    FoundCopy(FoundCopy&&) noexcept = default;
    FoundCopy& operator=(FoundCopy&&) noexcept = default;

    const std::filesystem::path& path() const { return path_; }
    bool isReadable() const { return reading_.isReadable(); }
    // Why it cannot be read, for the operator ("it is not a recovery copy").
    const std::string& whyUnreadable() const { return reading_.whyUnreadable; }
    // The log it holds, when readable: header, mode, contacts, and what was missing or dropped.
    const RecoveredLog& log() const { return reading_.log; }
    // When the copy was written last (its modification time).
    std::time_t lastWritten() const { return lastWritten_; }

    // Keeps the copy under a new, dated name that start-up does not look at, and releases it.
    // Never overwrites a file. Once set aside, it is no longer held. When its bytes were kept
    // already (keepOriginal), the name simply goes and the kept file is the one named. A name
    // that no longer leads to the copy found is left alone (ENOENT, changedSinceFound()).
    SetAsideOutcome setAside();
    // Keeps the copy's bytes as they are under a new, dated name, while the copy stays held
    // under its own: done before records that cannot be read are cut off. Once is enough.
    SetAsideOutcome keepOriginal();

private:
    friend class RecoveryCopy;
    friend std::vector<FoundCopy> TakeOverLeftCopies(const std::filesystem::path& directory,
                                                     std::vector<LeftAlone>* leftAlone);
    FoundCopy(std::filesystem::path path, Descriptor file, CopyReading reading,
              std::time_t lastWritten);

    std::filesystem::path path_;
    Descriptor file_;
    CopyReading reading_;
    std::time_t lastWritten_ = 0;
    std::filesystem::path keptOriginal_;
};

// Every copy of this user's in the folder that no running program holds ("conlog-recovery.txt"
// and its numbered names, not the dated ones), locked for this program and read, in the order
// of their numbers. A copy that cannot be opened for writing or is held by another program is
// passed over; one that is not this user's to take (see "Who" above) is passed over and listed
// in `leftAlone`. A copy marked closed is removed, not listed.
std::vector<FoundCopy> TakeOverLeftCopies(const std::filesystem::path& directory = ".",
                                          std::vector<LeftAlone>* leftAlone = nullptr);

// Whether `file` is a recovery copy, held or set aside: by its name ("conlog-recovery….txt") or
// by its first line, whatever it is called.
bool IsRecoveryCopyFile(const std::filesystem::path& file);

// The recovery copy of the open log, kept by the log session for as long as the log is open.
// A failure never throws and never stops the log in memory: the first one of a log is reported
// once as CopyWrite::FirstFailure, and the copy is not written again for that log.
class RecoveryCopy {
public:
    RecoveryCopy() = default;
    RecoveryCopy(const RecoveryCopy&) = delete;
    RecoveryCopy& operator=(const RecoveryCopy&) = delete;
    // Releases the copy where it lies: leaving a log on purpose is remove().
    ~RecoveryCopy();

    // A new copy for a new log, under the first free name in `directory`. A copy still held is
    // released first, where it lies.
    CopyWrite start(const std::filesystem::path& directory, const EntrantHeader& header,
                    EntryMode mode);
    // A new copy of the whole open log in `directory` (every contact committed, struck-out ones
    // too, with their states), after CopyWrite::Lost or for a log opened from its file: the one
    // held is released where it lies (it is no longer under its name, or never was this log's).
    CopyWrite startAgain(const std::filesystem::path& directory, const EntrantHeader& header,
                         EntryMode mode, const std::vector<Contact>& contacts);
    // Carries on with a found copy whose log was reopened: its tail cut short, if any, is cut
    // off, and later contacts follow its last complete one. An unreadable copy is refused.
    // Whole records that could not be read are cut off only once the copy as it was is kept
    // (FoundCopy::keepOriginal); if it cannot be, nothing is cut and the log has no copy.
    CopyWrite resume(FoundCopy&& found);

    // Each returns only once the record is on the disk, or the copy has stopped.
    CopyWrite append(const Contact& contact);
    CopyWrite recordMode(EntryMode mode);
    // The contact at `place` (from 0, in the order committed) as edited, or put in its state.
    CopyWrite recordEdit(std::size_t place, const Contact& contact);
    CopyWrite recordState(std::size_t place, const Contact& contact);

    // The log is left on purpose or the program ends normally: the copy is marked closed and
    // goes, if its name still leads to it. Returns 0, or the system's error number when it could
    // not be removed (it then stays, released and marked, and the next start removes it).
    int remove();
    // Closes and unlocks the copy, keeping it on the disk.
    void release();

    // True while every contact of the open log is in the copy.
    bool isProtecting() const { return file_.isOpen() && !failure_; }
    // The first failure of the current log, if there was one.
    const std::optional<CopyFailure>& failure() const { return failure_; }
    // The copy's name while one is held.
    const std::filesystem::path& path() const { return path_; }

private:
    CopyWrite startWith(const std::filesystem::path& directory, const std::string& startText);
    CopyWrite writeRecord(const std::string& record);
    CopyWrite stop(int systemError);
    bool markState(CopyState state) const;

    std::filesystem::path path_;
    Descriptor file_;
    std::size_t length_ = 0; // the end of the last record written whole
    std::optional<CopyFailure> failure_;
    bool unmarked_ = false; // stopped, and could be neither marked nor removed
    bool warned_ = false;   // NearlyFull was returned for this log
};

} // namespace tessarin
