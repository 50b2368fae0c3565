// SPDX-License-Identifier: GPL-3.0-or-later
// The log session: the open log together with what keeps it, its recovery copy and the file it
// is saved to in the working folder. The entry page hands each action over and shows the
// outcome; the rules of saving, leaving and the copy live here. Plain C++, no Qt.
#pragma once

#include "core/open_log.h"
#include "durable_files/file_identity.h"
#include "durable_files/working_folder.h"
#include "export_plan/export_plan.h"
#include "formats/log_score.h"
#include "recovery/recovery_copy.h"

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace tessarin {

// A recovery copy that was to go: its name, and why it could not be removed (0 when it went).
struct CopyRemoval {
    std::filesystem::path copy;
    int systemError = 0;
};

// What ENTER CONTACT did: the log's outcome and, for a committed contact, the copy's write.
struct SessionEntry {
    EntryOutcome outcome;
    CopyWrite copied = CopyWrite::NotProtected;
    // What a committed contact scored (nothing for a refused duplicate).
    ContactScore scored = {};
};

// The contest period the export's check was given last, as typed ("2016-05-07 14:00").
struct ExportPeriodText {
    std::string from;
    std::string to;
};

class LogSession {
public:
    // The log file and the recovery copy live in the folder the program was started in.
    LogSession() = default;
    LogSession(const LogSession&) = delete;
    LogSession& operator=(const LogSession&) = delete;

    const OpenLog& log() const { return log_; }
    // The header typed on the set-up page, for the next log that starts.
    void setHeader(EntrantHeader header) { log_.setHeader(std::move(header)); }

    // BEGIN: a new, empty log with the header set, and a new recovery copy for it.
    CopyWrite start();
    // The copies a run that did not end normally left in the folder, taken over for the offer;
    // those not this user's to take are listed in `leftAlone`.
    std::vector<FoundCopy> takeOverLeftCopies(std::vector<LeftAlone>* leftAlone = nullptr);
    // A found copy's log, as that run left it, goes on; it counts as unsaved.
    CopyWrite reopen(FoundCopy&& copy);

    // The mode goes into the copy; nothing, with nothing changed, once the log's mode can no
    // longer change (after the first ENTER CONTACT).
    std::optional<CopyWrite> chooseMode(EntryMode mode);
    // A committed contact is in the copy, on the disk, before this returns. A copy deleted or
    // replaced under the log is written again whole, in the same folder (WrittenAgain, once per
    // log; later ones are written again without a word).
    SessionEntry enter(const TypedRow& row, const Clock& clock);
    bool isDuplicate(std::string_view station) const { return log_.isDuplicate(station); }

    // FINISHED: writes conlog.txt by the safe replace and returns the identity of the file
    // written; throws FileWriteError, leaving the last good file, when it cannot.
    FileIdentity save();
    // True only while every contact is in the file the last save wrote, and that file is still
    // there as written: a file another program saved over is no longer this log's.
    bool isSaved();
    // EXIT asks first exactly while the log is not saved.
    bool asksBeforeLeaving() { return !isSaved(); }
    // The log is left on purpose, or the program ends normally: its recovery copy is no longer
    // needed, and goes if it can.
    CopyRemoval leave();

    // The claimed score of every contact logged, kept up contact by contact.
    const ClaimedScore& score() const { return score_.score(); }
    // The same, band by band as well.
    const LogScore& bandScores() const { return score_; }
    // The folder conlog.txt is saved to, where the contest files are proposed.
    std::filesystem::path saveFolder();
    // The file FINISHED saves to, which no export or picture may replace.
    std::filesystem::path logFile() { return logFilePath(); }
    // EXPORT: writes the plan's files by the safe replace at `paths` (as ExportPaths puts
    // them), never over this log's file or a recovery copy, over a file that is there already
    // only when `existing` says so; throws as WriteExport does.
    std::vector<std::filesystem::path> writeExport(const ExportPlan& plan,
                                                   const std::vector<std::filesystem::path>& paths,
                                                   ExistingFile existing);

    // The period of this log's last export, offered again at the next; a new log has none.
    const std::optional<ExportPeriodText>& exportPeriod() const { return exportPeriod_; }
    void rememberExportPeriod(ExportPeriodText period) { exportPeriod_ = std::move(period); }

    // The copy's first failure in this log, if there was one.
    const std::optional<CopyFailure>& copyFailure() const { return copy_.failure(); }
    // The copy's name while one is held.
    const std::filesystem::path& copyPath() const { return copy_.path(); }

private:
    CopyWrite kept(CopyWrite write);
    std::filesystem::path logFilePath();
    std::filesystem::path folderPath();

    OpenLog log_;
    WorkingFolder folder_;
    RecoveryCopy copy_;
    LogScore score_;
    // The file the last save of this log wrote, until a contact makes it out of date.
    std::optional<FileIdentity> savedFile_;
    bool copyWrittenAgain_ = false; // WrittenAgain was returned for this log
    std::optional<ExportPeriodText> exportPeriod_;
};

} // namespace tessarin
