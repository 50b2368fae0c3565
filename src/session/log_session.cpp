// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/log_session.h"

#include "conlog/conlog_reader.h"
#include "conlog/log_file_format.h"
#include "durable_files/plain_file.h"
#include "durable_files/safe_replace.h"
#include "formats/band.h"
#include "session/earlier_log.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace tessarin {

// The copy lies beside the log file: both go where the working folder says.
std::filesystem::path LogSession::folderPath() {
    return folder_.pathFor(".");
}

std::filesystem::path LogSession::logFilePath() {
    return openedFile_ ? *openedFile_ : folder_.pathFor(std::string(kLogFileName));
}

std::string LogSession::logFileName() const {
    return openedFile_ ? openedFile_->filename().string() : std::string(kLogFileName);
}

// What every log that opens starts from: nothing saved by it yet, no export period.
void LogSession::opened() {
    score_.restart(log_.header(), log_.contacts().entries());
    savedFile_.reset();
    ownFile_.reset();
    openedFile_.reset();
    keptEarlier_.reset();
    copyWrittenAgain_ = false;
    exportPeriod_.reset();
}

CopyWrite LogSession::start() {
    log_.start();
    opened();
    return copy_.start(folderPath(), log_.header(), log_.mode());
}

namespace {

// The stations a log read from a file holds twice: refused, as the duplicate rule would have.
void refuseRepeatedStations(const std::filesystem::path& file, const ReadBackLog& read) {
    WorkedStations worked;
    for (std::size_t i = 0; i < read.contacts.size(); ++i) {
        const Contact& contact = read.contacts[i];
        if (worked.contains(contact.station))
            throw LogOpenError(file.string() + ", line " + std::to_string(LineOfContact(i)) +
                               ": the station " + contact.station +
                               " is logged twice, which the duplicate rule never lets a log hold");
        worked.add(contact.station);
    }
}

} // namespace

CopyWrite LogSession::open(const std::filesystem::path& file) {
    ReadBackLog read;
    FileIdentity identity;
    try {
        const std::string text = ReadPlainFile(file, kLargestLogFile, "log file");
        read = ReadLogFileText(text);
        refuseRepeatedStations(file, read);
        struct stat status {};
        if (::stat(file.c_str(), &status) != 0)
            throw LogOpenError(file.string() + " cannot be read: " + std::strerror(errno));
        identity = FileIdentity::Of(status);
    } catch (const LogReadError& error) {
        throw LogOpenError(file.string() + " is not a log of this program's: " + error.what());
    } catch (const PlainFileError& error) {
        throw LogOpenError(error.what());
    }
    log_.open(std::move(read.header), read.contacts);
    opened();
    openedFile_ = std::filesystem::absolute(file);
    ownFile_ = identity;
    savedFile_ = identity;
    return copy_.startAgain(folderPath(), log_.header(), log_.mode(), log_.contacts().entries());
}

std::vector<FoundCopy> LogSession::takeOverLeftCopies(std::vector<LeftAlone>* leftAlone) {
    return TakeOverLeftCopies(folderPath(), leftAlone);
}

CopyWrite LogSession::reopen(FoundCopy&& copy) {
    const RecoveredLog& recovered = copy.log();
    log_.reopen(recovered.header, recovered.mode, recovered.contacts);
    opened();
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

SessionChange LogSession::changed(const Contact& before, ChangeOutcome outcome, std::size_t place,
                                  bool edited) {
    SessionChange change{std::move(outcome)};
    if (change.outcome.refusedAsDuplicate)
        return change;
    savedFile_.reset();
    const Contact& contact = log_.contacts().entries().at(place);
    change.copied =
        kept(edited ? copy_.recordEdit(place, contact) : copy_.recordState(place, contact));
    // Only this contact's part of the score changes.
    score_.change(place, before, contact, log_.contacts().entries());
    return change;
}

namespace {

// Whether the log's serials keep the saved log's rule with the contact at `place` moved to
// `frequency`: a log read from a file may count serials per band, and one moved onto a band
// whose sequence it does not fit would make the file unreadable.
bool serialsFitWith(const std::vector<Contact>& entries, std::size_t place,
                    const std::string& frequency) {
    SerialSequence serials;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Contact& contact = entries[i];
        if (!IsInSavedLog(contact.state))
            continue;
        const std::optional<std::size_t> serial = SerialNumber(contact.serial);
        if (serial && !serials.take(i == place ? frequency : contact.frequency, *serial, i + 1))
            return false;
    }
    return true;
}

bool sameBand(const std::string& first, const std::string& second) {
    return ReadFrequency(first).band == ReadFrequency(second).band;
}

} // namespace

SessionChange LogSession::edit(std::size_t place, const TypedRow& row) {
    const Contact& before = log_.contacts().entries().at(place);
    if (!sameBand(before.frequency, row.frequency) &&
        !serialsFitWith(log_.contacts().entries(), place, row.frequency)) {
        SessionChange refused{{false, before}};
        refused.refused = "The serial " + before.serial +
                          " is given on that band already or out of its order there: FREQ "
                          "cannot move this contact onto it.";
        return refused;
    }
    const Contact unchanged = before;
    return changed(unchanged, log_.edit(place, row), place, true);
}

SessionChange LogSession::strikeOut(std::size_t place) {
    const Contact before = log_.contacts().entries().at(place);
    return changed(before, log_.strikeOut(place), place, false);
}

SessionChange LogSession::restore(std::size_t place) {
    const Contact before = log_.contacts().entries().at(place);
    return changed(before, log_.restore(place), place, false);
}

FileIdentity LogSession::save() {
    const std::filesystem::path path = logFilePath();
    keptEarlier_.reset();
    const bool ownFile = ownFile_ && IsSameFile(path, *ownFile_);
    if (!ownFile && HoldsAnotherLog(path, log_.header(), log_.contacts().entries()))
        keptEarlier_ = KeepEarlierLog(path);
    FileIdentity written;
    try {
        written = ReplaceFileSafely(path, LogFileText(log_.header(), log_.contacts()));
    } catch (const FileWriteError&) {
        // The earlier log is still under its own name: its second one is not needed.
        if (keptEarlier_)
            ::unlink(keptEarlier_->c_str());
        keptEarlier_.reset();
        throw;
    }
    // Only a log that is completely on disk counts as saved.
    savedFile_ = written;
    ownFile_ = written;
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
    write = copy_.startAgain(folderPath(), log_.header(), log_.mode(), log_.contacts().entries());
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
