// SPDX-License-Identifier: GPL-3.0-or-later
#include "presentation/report_text.h"

#include "durable_files/file_write_error.h"

#include <cerrno>

namespace tessarin {

namespace {

// The report's texts for the system errors a save can meet, keyed by the system's error numbers:
// an unlisted error is reported by its own number, never looked up by position in a list of
// texts, whose small numbers would coincide with unrelated system errors (ESRCH, EINTR, EIO).
std::string saveFailureText(const FileWriteError& failure) {
    const int systemError = failure.systemError();
    switch (systemError) {
    case ENOENT:
        return "File not found";
    case ENAMETOOLONG:
    case ENOTDIR:
    case ELOOP:
    case EINVAL:
        // A name is only invalid while it is being opened; EINVAL from a sync is no name fault.
        if (failure.whileOpening())
            return "Invalid filename";
        break;
    case EMFILE:
    case ENFILE:
        return "Too many open files";
    case EACCES:
    case EPERM:
    case EROFS:
    // A folder where the file should be cannot be opened for writing: to the operator, the file
    // may not be written.
    case EISDIR:
    case ETXTBSY:
        return "File access denied";
    default:
        break;
    }
    return "I/O error " + std::to_string(systemError);
}

} // namespace

std::string WithFullStop(std::string_view text) {
    std::string report(text);
    if (!report.empty() && static_cast<unsigned char>(report.back()) > '.')
        report += '.';
    return report;
}

std::string ReportText(const std::exception& failure) {
    if (const auto* saveFailure = dynamic_cast<const FileWriteError*>(&failure))
        return WithFullStop(saveFailureText(*saveFailure));
    return WithFullStop(failure.what());
}

} // namespace tessarin
