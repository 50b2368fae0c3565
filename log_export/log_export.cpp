// SPDX-License-Identifier: GPL-3.0-or-later
#include "log_export.h"

#include "safe_replace.h"

#include <stdexcept>

namespace tessarin {

namespace fs = std::filesystem;

namespace {

// The file the operator chose must be one: a failed save's words for an empty name or a folder
// ("File access denied.") would not say what is wrong.
void refuseWhatIsNoFile(const fs::path& file) {
    if (file.filename().empty())
        throw std::runtime_error("The export has no file name; give it one");
    std::error_code unused;
    if (fs::is_directory(file, unused))
        throw std::runtime_error(file.string() + " is a folder; give the export a file name in it");
}

} // namespace

std::string ContactPlace(std::size_t index) {
    return "contact " + SerialText(index + 1);
}

ExportPlan PlanExport(const OpenLog& log, ContestFormat format, const TimeReading& reading,
                      const ProgramStamp& program) {
    const std::vector<Contact>& contacts = log.contacts().contacts();
    if (format == ContestFormat::Edi && contacts.empty())
        throw ExportError({}, "the log holds no contact, and an EDI file is one band's contacts");
    ExportPlan plan;
    plan.prepared = PrepareExport(log.header(), LoggedContactsOf(contacts, reading, ContactPlace));
    plan.files = ContestFileTexts(format, plan.prepared, program);
    return plan;
}

std::vector<fs::path> ExportPaths(const ExportPlan& plan, const fs::path& file) {
    if (plan.files.size() == 1)
        return {file};
    std::vector<fs::path> paths;
    for (const ContestFileText& each : plan.files)
        paths.push_back(file.parent_path() / each.name);
    return paths;
}

ExportWriteError::ExportWriteError(const FileWriteError& failure, fs::path file,
                                   std::vector<fs::path> written)
    : FileWriteError(failure), file_(std::move(file)), written_(std::move(written)) {}

std::vector<fs::path> WriteExport(const ExportPlan& plan, const fs::path& file,
                                  const fs::path& logFile) {
    refuseWhatIsNoFile(file);
    const std::vector<fs::path> paths = ExportPaths(plan, file);
    std::vector<fs::path> written;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        std::error_code unused;
        // The log itself is never replaced by its export.
        if (fs::equivalent(paths[i], logFile, unused) ||
            fs::absolute(paths[i], unused) == fs::absolute(logFile, unused))
            throw std::runtime_error(paths[i].string() +
                                     " is the log itself; choose another file for the export");
        try {
            ReplaceFileSafely(paths[i], plan.files[i].text);
        } catch (const FileWriteError& failure) {
            throw ExportWriteError(failure, paths[i], written);
        }
        written.push_back(paths[i]);
    }
    return written;
}

} // namespace tessarin
