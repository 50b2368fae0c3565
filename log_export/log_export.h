// SPDX-License-Identifier: GPL-3.0-or-later
// The contest files of the open log: made from its contacts as they are held, each real-time
// contact at the UTC instant it was stamped at, and written by the safe replace.
#pragma once

#include "contest_files.h"
#include "file_write_error.h"
#include "open_log.h"

#include <filesystem>
#include <vector>

namespace tessarin {

// What an export of the open log would write: the log after the shared rules and the files'
// names (no folder) and texts.
struct ExportPlan {
    PreparedLog prepared;
    std::vector<ContestFileText> files;
};

// How messages name contact `index` (from 0): "contact 12", by its serial number.
std::string ContactPlace(std::size_t index);

// Throws ExportError for what cannot be exported (a stamp that cannot be read, a frequency on
// no band, an EDI file without a valid own locator, a log without contacts for EDI).
ExportPlan PlanExport(const OpenLog& log, ContestFormat format, const TimeReading& reading,
                      const ProgramStamp& program);

// Where the files of a plan go when the operator chose `file`: that file for a single one;
// for several (one EDI file per band) their own names in its folder.
std::vector<std::filesystem::path> ExportPaths(const ExportPlan& plan,
                                               const std::filesystem::path& file);

// Writes each file by the safe replace, in order. Throws ExportWriteError, naming the files
// already written, when one cannot be written, and std::runtime_error, before anything is
// written, for a chosen `file` without a name or that is a folder, and for a file that would
// replace `logFile` itself.
std::vector<std::filesystem::path> WriteExport(const ExportPlan& plan,
                                               const std::filesystem::path& file,
                                               const std::filesystem::path& logFile);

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
