// SPDX-License-Identifier: GPL-3.0-or-later
#include "durable_files/safe_replace.h"

#include "durable_files/descriptor_io.h"
#include "durable_files/file_descriptor.h"
#include "durable_files/temporary_file.h"

#include <array>
#include <cerrno>
#include <charconv>
#include <climits>
#include <csignal>
#include <fcntl.h>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tessarin {

namespace {

namespace fs = std::filesystem;

[[noreturn]] void fail(int systemError, SaveStep step) {
    throw FileWriteError(systemError, step);
}

[[noreturn]] void failWithErrno(SaveStep step) {
    fail(errno, step);
}

// The file a save replaces: the one its name leads to once links are followed.
struct SaveTarget {
    fs::path path;
    bool exists = false;
    struct stat status {};
};

fs::path withDirectory(const fs::path& path) {
    return path.has_parent_path() ? path : fs::path(".") / path;
}

// The rule the kernel applies to links in shared folders: a link laid by another user could
// send the log over any file this user may write.
bool mayFollow(const struct stat& link) {
    return link.st_uid == ::geteuid() || link.st_uid == 0;
}

fs::path linkTarget(const fs::path& link) {
    std::array<char, PATH_MAX> buffer{};
    const ssize_t length = ::readlink(link.c_str(), buffer.data(), buffer.size());
    if (length < 0)
        failWithErrno(SaveStep::Open);
    if (static_cast<std::size_t>(length) == buffer.size())
        fail(ENAMETOOLONG, SaveStep::Open);
    const fs::path text(std::string(buffer.data(), static_cast<std::size_t>(length)));
    return text.is_absolute() ? text : link.parent_path() / text;
}

SaveTarget followLinks(fs::path path) {
    constexpr int kMostLinks = 40; // as the kernel: more is taken for a loop
    for (int followed = 0;; ++followed) {
        SaveTarget target{path};
        if (::lstat(path.c_str(), &target.status) != 0) {
            if (errno != ENOENT)
                failWithErrno(SaveStep::Open);
            return target;
        }
        if (!S_ISLNK(target.status.st_mode)) {
            target.exists = true;
            return target;
        }
        if (followed == kMostLinks)
            fail(ELOOP, SaveStep::Open);
        if (!mayFollow(target.status))
            fail(EACCES, SaveStep::Open);
        path = linkTarget(path);
    }
}

void refuseWhatMustNotBeReplaced(const SaveTarget& target) {
    const mode_t mode = target.status.st_mode;
    if (S_ISDIR(mode))
        fail(EISDIR, SaveStep::Open);
    // A link may lead to a device or a pipe; renaming a log file over it would destroy it.
    if (!S_ISREG(mode))
        fail(EACCES, SaveStep::Open);
    // The mode bits, not only access(): a read-only log stays protected from root as well.
    if ((mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        fail(EACCES, SaveStep::Open);
    // The folder decides whether a rename may replace the file; whether this user may change
    // the file is decided by the same rules as opening it for writing (owner, ACLs, read-only
    // mounts, immutable files).
    if (::faccessat(AT_FDCWD, target.path.c_str(), W_OK, AT_EACCESS) != 0)
        failWithErrno(SaveStep::Open);
}

SaveTarget inspectTarget(const fs::path& path) {
    SaveTarget target = followLinks(withDirectory(path));
    if (target.exists)
        refuseWhatMustNotBeReplaced(target);
    return target;
}

// Read without changing it: umask() can only be asked by setting it, which would race with
// another thread creating a file.
mode_t currentUmask() {
    constexpr std::string_view kLabel = "\nUmask:\t";
    // Plain descriptors rather than a stream: at the descriptor limit the open simply fails.
    std::array<char, 4096> status{};
    std::size_t length = 0;
    if (const int fd = ::open("/proc/self/status", O_RDONLY | O_CLOEXEC); fd >= 0) {
        ssize_t got = 0;
        while (length < status.size() &&
               (got = ::read(fd, status.data() + length, status.size() - length)) > 0)
            length += static_cast<std::size_t>(got);
        ::close(fd);
    }
    const std::string_view text(status.data(), length);
    if (const std::size_t at = text.find(kLabel); at != std::string_view::npos) {
        const char* digits = text.data() + at + kLabel.size();
        unsigned mask = 0;
        if (std::from_chars(digits, text.data() + text.size(), mask, 8).ec == std::errc())
            return static_cast<mode_t>(mask);
    }
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}

// The old file's permissions, or those of any new file; never set-user-ID, set-group-ID or
// sticky, which a log must not carry even if the file it replaces did.
mode_t finalMode(const SaveTarget& target) {
    constexpr mode_t kPermissions = 0777;
    if (target.exists)
        return target.status.st_mode & kPermissions;
    return 0666 & ~currentUmask() & kPermissions;
}

void writeAll(int fd, std::string_view bytes) {
    if (const int error = WriteAll(fd, bytes); error != 0)
        fail(error, SaveStep::Write);
}

void syncToDisk(int fd) {
    while (::fsync(fd) != 0) {
        if (errno != EINTR)
            failWithErrno(SaveStep::Sync);
    }
}

// A file that cannot be described is taken for changed by whoever compares it later, which
// errs on the safe side; it is no reason to fail a save that has succeeded.
FileIdentity identityOf(int fd) {
    struct stat status {};
    return ::fstat(fd, &status) == 0 ? FileIdentity::Of(status) : FileIdentity{};
}

FileIdentity replaceThroughTemporary(TemporaryFile& temporary, const SaveTarget& target,
                                     mode_t mode, std::string_view text) {
    // Taking the old owner is allowed to root only, and not worth failing a save for.
    if (target.exists) {
        [[maybe_unused]] const int owned =
            ::fchown(temporary.fd(), target.status.st_uid, target.status.st_gid);
    }
    writeAll(temporary.fd(), text);
    // Only the complete text may be opened by those whom the old file let in.
    [[maybe_unused]] const int moded = ::fchmod(temporary.fd(), mode);
    syncToDisk(temporary.fd());
    const FileIdentity written = identityOf(temporary.fd());
    if (const int closeError = temporary.closeChecked(); closeError != 0)
        fail(closeError, SaveStep::Close);
    if (::rename(temporary.path().c_str(), target.path.c_str()) != 0)
        failWithErrno(SaveStep::Rename);
    temporary.keep();
    // Makes the rename itself durable.
    SyncFolder(target.path.parent_path());
    return written;
}

// Writing in place cannot keep the old text whole through a failure, so what would certainly
// fail part-way is refused before its first byte: a text beyond the file-size limit, or one
// the file system has no room for.
void makeRoom(int fd, std::string_view text) {
    rlimit limit{};
    if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
        text.size() > limit.rlim_cur)
        fail(EFBIG, SaveStep::Write);
    const auto size = static_cast<off_t>(text.size());
    if (size > 0 && ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, size) != 0 &&
        (errno == ENOSPC || errno == EDQUOT))
        failWithErrno(SaveStep::Write);
}

FileIdentity writeInPlace(const SaveTarget& target, std::string_view text) {
    Descriptor file(
        ::open(target.path.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!file.isOpen())
        failWithErrno(SaveStep::Open);
    struct stat opened {};
    if (::fstat(file.get(), &opened) != 0 || !S_ISREG(opened.st_mode))
        fail(EACCES, SaveStep::Open);
    makeRoom(file.get(), text);
    writeAll(file.get(), text);
    if (::ftruncate(file.get(), static_cast<off_t>(text.size())) != 0)
        failWithErrno(SaveStep::Write);
    syncToDisk(file.get());
    const FileIdentity written = identityOf(file.get());
    if (const int closeError = file.closeChecked(); closeError != 0)
        fail(closeError, SaveStep::Close);
    return written;
}

} // namespace

FileIdentity ReplaceFileSafely(const fs::path& path, std::string_view text, InPlace inPlace) {
    const SaveTarget target = inspectTarget(path);
    const mode_t mode = finalMode(target);
    RemoveAbandonedTemporaries(target.path);

    std::optional<TemporaryFile> temporary;
    try {
        temporary.emplace(target.path);
    } catch (const FileWriteError& error) {
        // The folder is closed to this user but the file was found writable: writing it in
        // place is then the only way to save at all.
        if (!target.exists || error.systemError() != EACCES || inPlace == InPlace::Refused)
            throw;
        return writeInPlace(target, text);
    }
    return replaceThroughTemporary(*temporary, target, mode, text);
}

void IgnoreFileSizeSignal() {
    std::signal(SIGXFSZ, SIG_IGN);
}

} // namespace tessarin
