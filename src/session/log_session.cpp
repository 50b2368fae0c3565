// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/log_session.h"

#include "conlog/log_file_format.h"
#include "durable_files/safe_replace.h"

#include <string>

namespace tessarin {

// The copy lies beside the log file: both go where the working folder says.
std::filesystem::path LogSession::folderPath() {
    return folder_.pathFor(".");
}

std::filesystem::path LogSession::logFilePath() {
    return folder_.pathFor(std::string(kLogFileName));
}

CopyWrite LogSession::start() {
    log_.start();
    score_.restart(log_.header(), {});
    savedFile_.reset();
    copyWrittenAgain_ = false;
    exportPeriod_.reset();
    return copy_.start(folderPath(), log_.header(), log_.mode());
}

std::vector<FoundCopy> LogSession::takeOverLeftCopies(std::vector<LeftAlone>* leftAlone) {
    return TakeOverLeftCopies(folderPath(), leftAlone);
}

CopyWrite LogSession::reopen(FoundCopy&& copy) {
    const RecoveredLog& recovered = copy.log();
    log_.reopen(recovered.header, recovered.mode, recovered.contacts);
    score_.restart(log_.header(), log_.contacts().contacts());
    savedFile_.reset();
    copyWrittenAgain_ = false;
    exportPeriod_.reset();
    return copy_.resume(std::move(copy));
}

std::optional<CopyWrite> LogSession::chooseMode(EntryMode mode) {
    if (!log_.chooseMode(mode))
        return std::nullopt;
    return kept(copy_.recordMode(mode));
}

SessionEntry LogSession::enter(const TypedRow& row, const Clock& clock) {
    SessionEntry entry{log_.enter(row, clock)};
    // A refused duplicate changes nothing, on the disk or in what counts as saved.
    if (entry.outcome.refusedAsDuplicate)
        return entry;
    savedFile_.reset();
    entry.copied = kept(copy_.append(entry.outcome.contact));
    entry.scored = score_.add(entry.outcome.contact);
    return entry;
}

FileIdentity LogSession::save() {
    const FileIdentity written =
        ReplaceFileSafely(logFilePath(), LogFileText(log_.header(), log_.contacts()));
    // Only a log that is completely on disk counts as saved.
    savedFile_ = written;
    return written;
}

std::filesystem::path LogSession::saveFolder() {
    return std::filesystem::absolute(logFilePath()).parent_path();
}

std::vector<std::filesystem::path>
LogSession::writeExport(const ExportPlan& plan, const std::vector<std::filesystem::path>& paths,
                        ExistingFile existing) {
    return WriteExport(plan, paths, logFilePath(), existing);
}

bool LogSession::isSaved() {
    return savedFile_ && IsSameFile(logFilePath(), *savedFile_);
}

CopyWrite LogSession::kept(CopyWrite write) {
    if (write != CopyWrite::Lost)
        return write;
    // The name leads elsewhere or nowhere: whatever is there now is not this log's copy.
    write = copy_.startAgain(folderPath(), log_.header(), log_.mode(), log_.contacts().contacts());
    if (write != CopyWrite::Written || copyWrittenAgain_)
        return write;
    copyWrittenAgain_ = true;
    return CopyWrite::WrittenAgain;
}

CopyRemoval LogSession::leave() {
    CopyRemoval removal{copy_.path()};
    removal.systemError = copy_.remove();
    return removal;
}

} // namespace tessarin
