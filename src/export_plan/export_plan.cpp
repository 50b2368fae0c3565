// SPDX-License-Identifier: GPL-3.0-or-later
#include "export_plan/export_plan.h"

#include "durable_files/file_identity.h"
#include "durable_files/safe_replace.h"
#include "program_info/program_info.h"
#include "recovery/recovery_copy.h"

namespace tessarin {

namespace fs = std::filesystem;

namespace {

// The file the operator chose must be one: a failed save's words for an empty name or a folder
// ("File access denied.") would not say what is wrong.
void refuseWhatIsNoFile(const fs::path& file) {
    if (file.filename().empty())
        throw ExportRefusal("The export has no file name; give it one");
    std::error_code unused;
    if (fs::is_directory(file, unused))
        throw ExportRefusal(file.string() + " is a folder; give the export a file name in it");
}

} // namespace

ProgramStamp ThisProgramStampAt(std::int64_t utcSeconds) {
    return ProgramStampAt(std::string(kProgramName), kProgramVersion, utcSeconds);
}

void PreparedAsRead::header(EntrantHeader header, std::size_t contactLines) {
    preparation_.emplace(header, reading_, contactLines);
}

void PreparedAsRead::contact(Contact contact) {
    preparation_->add("line " + std::to_string(LineOfContact(index_++)), contact);
}

PreparedLog PreparedAsRead::finish() {
    return preparation_->finish();
}

ExportPlan PlanExport(PreparedLog prepared, ContestFormat format, const ProgramStamp& program) {
    if (format == ContestFormat::Edi && prepared.contacts.empty())
        throw ExportError({}, "the log holds no contact, and an EDI file is one band's contacts");
    ExportPlan plan;
    plan.prepared = std::move(prepared);
    plan.files = ContestFileTexts(format, plan.prepared, program);
    return plan;
}

PreparedLog PrepareOpenLog(const OpenLog& log, const TimeReading& reading) {
    // Named by the serial each keeps: struck-out contacts leave gaps between them.
    const std::vector<Contact>& contacts = log.contacts().contacts();
    ExportPreparation preparation(log.header(), reading, contacts.size());
    for (const Contact& contact : contacts)
        preparation.add("contact " + contact.serial, contact);
    return preparation.finish();
}

ExportPlan PlanExport(const OpenLog& log, ContestFormat format, const TimeReading& reading,
                      const ProgramStamp& program, const EdiStation& station) {
    const std::vector<Contact>& contacts = log.contacts().contacts();
    // Checked before the contacts are read: their problems would only hide this one.
    if (format == ContestFormat::Edi && contacts.empty())
        return PlanExport(PreparedLog{}, format, program);
    PreparedLog prepared = PrepareOpenLog(log, reading);
    prepared.ediStation = station;
    return PlanExport(std::move(prepared), format, program);
}

std::vector<fs::path> ExportPaths(const ExportPlan& plan, const fs::path& file) {
    refuseWhatIsNoFile(file);
    if (plan.files.size() == 1)
        return {file};
    std::vector<fs::path> paths;
    for (const ContestFileText& each : plan.files)
        paths.push_back(file.parent_path() / each.name);
    return paths;
}

namespace {

// The name given, then each file a symbolic link on the way leads to, up to the kernel's own
// limit of links followed: whatever the name finally writes into is judged, and so is every
// name on the way there.
std::vector<fs::path> NamesOnTheWay(const fs::path& file) {
    constexpr int kMostLinks = 40;
    std::vector<fs::path> names{file};
    fs::path at = file;
    for (int i = 0; i < kMostLinks; ++i) {
        std::error_code error;
        if (!fs::is_symlink(fs::symlink_status(at, error)))
            break;
        const fs::path target = fs::read_symlink(at, error);
        if (error)
            break;
        at = target.is_absolute() ? target : at.parent_path() / target;
        names.push_back(at);
    }
    return names;
}

} // namespace

std::optional<std::string> WhyNeverReplaced(const fs::path& file, const fs::path& logFile,
                                            std::string_view forWhat) {
    for (const fs::path& name : NamesOnTheWay(file)) {
        const std::string through =
            name == file ? std::string() : " (through the link to " + name.string() + ")";
        if (NameTheSameFile(name, logFile))
            return file.string() + " is the log itself" + through + "; choose another file for " +
                   std::string(forWhat);
        if (IsRecoveryCopyFile(name))
            return file.string() + " is a recovery copy" + through +
                   ", which keeps a log until it is saved; choose another file for " +
                   std::string(forWhat);
    }
    return std::nullopt;
}

std::vector<fs::path> ExistingFiles(const std::vector<fs::path>& paths) {
    std::vector<fs::path> existing;
    for (const fs::path& path : paths) {
        std::error_code error;
        if (fs::exists(fs::symlink_status(path, error)))
            existing.push_back(path);
    }
    return existing;
}

namespace {

std::string existingText(const std::vector<fs::path>& existing) {
    std::string names;
    for (const fs::path& path : existing)
        names += (names.empty() ? "" : ", ") + path.string();
    return names + (existing.size() == 1 ? " is there already" : " are there already");
}

} // namespace

ExistingFilesRefusal::ExistingFilesRefusal(std::vector<fs::path> existing)
    : ExportRefusal(existingText(existing)), existing_(std::move(existing)) {}

ExportWriteError::ExportWriteError(const FileWriteError& failure, fs::path file,
                                   std::vector<fs::path> written)
    : FileWriteError(failure), file_(std::move(file)), written_(std::move(written)) {}

std::vector<fs::path> WriteExport(const ExportPlan& plan, const std::vector<fs::path>& paths,
                                  const fs::path& logFile, ExistingFile existing) {
    for (const fs::path& path : paths) {
        if (const std::optional<std::string> why = WhyNeverReplaced(path, logFile))
            throw ExportRefusal(*why);
    }
    if (existing == ExistingFile::Keep) {
        std::vector<fs::path> there = ExistingFiles(paths);
        if (!there.empty())
            throw ExistingFilesRefusal(std::move(there));
    }
    std::vector<fs::path> written;
    for (std::size_t i = 0; i < paths.size() && i < plan.files.size(); ++i) {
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
