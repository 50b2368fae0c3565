// SPDX-License-Identifier: GPL-3.0-or-later
// The contest files of a log, planned once and written as planned, for the entry page's EXPORT
// and for tessarin-export alike: the refusals (an EDI file of no contact, a file the export may
// never replace) and the safe replace of each file. Plain C++, no Qt.
#pragma once

#include "conlog/conlog_reader.h"
#include "core/open_log.h"
#include "durable_files/file_write_error.h"
#include "formats/contest_files.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tessarin {

// What an export writes: the log after the shared rules and the files' names (no folder) and
// texts.
struct ExportPlan {
    PreparedLog prepared;
    std::vector<ContestFileText> files;
};

// This program's stamp on the files it makes at `utcSeconds`.
ProgramStamp ThisProgramStampAt(std::int64_t utcSeconds);

// The log prepared for the files as it is read, one contact at a time, for tessarin-export: a
// large log is held as its file's text and as prepared, never also as read and as stamped. The
// faults are those of reading the whole log first and preparing it after: a line that cannot be
// read (thrown by the reader), else the first unreadable stamp, else the first contact that
// cannot be exported. Each contact is named by its line.
class PreparedAsRead : public ContactsAsRead {
public:
    explicit PreparedAsRead(const TimeReading& reading) : reading_(reading) {}

    void header(EntrantHeader header, std::size_t contactLines) override;
    void contact(Contact contact) override;

    PreparedLog finish();

private:
    const TimeReading& reading_;
    std::optional<ExportPreparation> preparation_;
    std::size_t index_ = 0;
};

// The files of a prepared log. Throws ExportError for what cannot be exported (a log without
// contacts for EDI, a contact the format cannot carry).
ExportPlan PlanExport(PreparedLog prepared, ContestFormat format, const ProgramStamp& program);
// The open log after the shared rules, each contact named by its serial ("contact 012"), for
// any format.
// Throws ExportError for a stamp that cannot be read.
PreparedLog PrepareOpenLog(const OpenLog& log, const TimeReading& reading);
// The same for the open log, its contacts named by their serials; also throws ExportError for a
// stamp that cannot be read or an EDI file without a valid own locator.
ExportPlan PlanExport(const OpenLog& log, ContestFormat format, const TimeReading& reading,
                      const ProgramStamp& program, const EdiStation& station = {});

// Where the files of a plan go when the operator chose `file`: that file for a single one;
// for several (one EDI file per band) their own names in its folder. Throws ExportRefusal for
// a `file` without a name or that is a folder, whose failed save would not say what is wrong.
std::vector<std::filesystem::path> ExportPaths(const ExportPlan& plan,
                                               const std::filesystem::path& file);

// Why `file` may never be replaced by an export (or the map's save, `forWhat` naming it in the
// answer) of the log saved as `logFile`: it is the log itself (the same file, or the same name
// once written out in full, so "./conlog.txt" before the first save too), or a recovery copy
// (by its name or by its first line). The name given is judged, and so is each file a symbolic
// link on the way leads to, there yet or not. Nothing when it may.
std::optional<std::string> WhyNeverReplaced(const std::filesystem::path& file,
                                            const std::filesystem::path& logFile,
                                            std::string_view forWhat = "the export");

// The files among `paths` that are there already (whatever they are), which an export writes
// over only when the operator said so.
std::vector<std::filesystem::path> ExistingFiles(const std::vector<std::filesystem::path>& paths);

// A file the export was not allowed to write; nothing was written.
class ExportRefusal : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Files that are there already, and the operator did not say to replace them.
class ExistingFilesRefusal : public ExportRefusal {
public:
    explicit ExistingFilesRefusal(std::vector<std::filesystem::path> existing);
    const std::vector<std::filesystem::path>& existing() const { return existing_; }

private:
    std::vector<std::filesystem::path> existing_;
};

enum class ExistingFile { Keep, Replace };

// Writes each file by the safe replace, in order, at `paths` (as ExportPaths gives them).
// Before anything is written, throws ExportRefusal when one of them may never be replaced and
// ExistingFilesRefusal when one is there already and `existing` says to keep it; throws
// ExportWriteError, naming the files already written, when one cannot be written.
std::vector<std::filesystem::path> WriteExport(const ExportPlan& plan,
                                               const std::vector<std::filesystem::path>& paths,
                                               const std::filesystem::path& logFile,
                                               ExistingFile existing);

class ExportWriteError : public FileWriteError {
public:
    ExportWriteError(const FileWriteError& failure, std::filesystem::path file,
                     std::vector<std::filesystem::path> written);
    const std::filesystem::path& file() const { return file_; }
    const std::vector<std::filesystem::path>& written() const { return written_; }

private:
    std::filesystem::path file_;
    std::vector<std::filesystem::path> written_;
};

} // namespace tessarin
