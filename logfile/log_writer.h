// Log file writer: turns the entrant header and the committed contacts into "conlog.txt", the
// file the operator hands in, replacing an earlier file only once the new one is complete.
// Plain C++ with no Qt.
#pragma once

#include "contest_data.h"
#include "entry_operations.h"

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tessarin {

inline constexpr std::string_view kLogFileName = "conlog.txt";
inline constexpr std::string_view kSavedMessage = "log is saved in conlog.txt";

// An input/output failure while saving, carrying the system's error number (errno). what() is
// the text the error report shows, full stop included; it is chosen from the system number, as
// some system numbers (EIO is 5) coincide with the table's numbers.
class LogFileError : public std::runtime_error {
public:
    explicit LogFileError(int systemError);
    int systemError() const { return systemError_; }
    // The error number of the report's table: 2, 3, 4, 5 or the system's own number.
    int reportNumber() const;

private:
    int systemError_;
};

// The report's text for an error number of the table, without the closing full stop:
// "File not found", "Invalid filename", "Too many open files", "File access denied",
// otherwise "I/O error N".
std::string ErrorText(int reportNumber);
// The text as the error report shows it: a full stop is added when the last byte sorts above '.'.
std::string ErrorReportText(std::string_view text);

// The whole file: eight header lines, an empty line, one line per contact, an empty line; every
// line ends in CR LF.
std::string LogFileText(const EntrantHeader& header, const ContactStore& store);

// Writes the text to a temporary file beside `path`, flushes it to disk and renames it over
// `path`. On any failure throws LogFileError and leaves `path` as it was, with no temporary
// file behind. A read-only existing file is refused with EACCES.
void WriteLogFile(const std::filesystem::path& path, std::string_view text);

// FINISHED (Save File): writes "conlog.txt" in `directory` (the working directory when empty),
// then marks the log saved, then shows the confirmation. Throws LogFileError on failure.
void SaveLog(ContestData& data, PageServices& page, const std::filesystem::path& directory = {});

// A process that writes past its file-size limit is killed by SIGXFSZ; ignoring it turns that
// into a write error the report shows.
void IgnoreFileSizeSignal();

} // namespace tessarin
