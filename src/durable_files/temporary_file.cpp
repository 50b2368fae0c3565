// SPDX-License-Identifier: GPL-3.0-or-later
#include "durable_files/temporary_file.h"

#include "durable_files/file_write_error.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace tessarin {

namespace {

namespace fs = std::filesystem;

// The letters mkostemp() puts in place of the pattern's six X.
constexpr std::string_view kSuffixAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t kSuffixLength = 6;
// Our mark in a temporary file's name, which no other program's files carry.
constexpr std::string_view kOurMark = "tessarin-";
// What mkostemp() creates a file with; a save widens it only once the text is complete.
constexpr mode_t kCreatedMode = 0600;

// ".<name>.", the start of both the names we give and those earlier versions gave.
std::string hiddenPrefix(const fs::path& target) {
    std::string prefix = ".";
    prefix += target.filename().string();
    prefix += '.';
    return prefix;
}

std::string temporaryPrefix(const fs::path& target) {
    return hiddenPrefix(target) + std::string(kOurMark);
}

bool isSuffix(std::string_view suffix) {
    return suffix.size() == kSuffixLength &&
           std::all_of(suffix.begin(), suffix.end(), [](char letter) {
               return kSuffixAlphabet.find(letter) != std::string_view::npos;
           });
}

// mkostemp()'s six random letters hold a digit and letters of both cases more often than not,
// while a name someone types (".conlog.txt.backup", ".log.txt.Backup", ".x.adi.copy01") hardly
// ever does: only such a suffix tells an earlier version's temporary file from a file of the
// user's.
bool couldOnlyBeRandom(std::string_view suffix) {
    const auto has = [&](auto test) { return std::any_of(suffix.begin(), suffix.end(), test); };
    return has([](char c) { return c >= '0' && c <= '9'; }) &&
           has([](char c) { return c >= 'A' && c <= 'Z'; }) &&
           has([](char c) { return c >= 'a' && c <= 'z'; });
}

enum class LeftoverName { No, Ours, EarlierVersions };

// ".<name>.tessarin-XXXXXX" is ours; ".<name>.XXXXXX" was an earlier version's, and is taken
// for one only when its suffix could only be mkostemp()'s.
LeftoverName leftoverName(std::string_view name, const std::string& hidden) {
    if (!name.starts_with(hidden))
        return LeftoverName::No;
    name.remove_prefix(hidden.size());
    if (name.starts_with(kOurMark) && isSuffix(name.substr(kOurMark.size())))
        return LeftoverName::Ours;
    if (isSuffix(name) && couldOnlyBeRandom(name))
        return LeftoverName::EarlierVersions;
    return LeftoverName::No;
}

// A file a save of ours made and left: a plain file of this user's, under no other name, and,
// for an earlier version's name, still with the mode it was created with.
bool looksLeftByUs(const struct stat& status, LeftoverName kind) {
    if (!S_ISREG(status.st_mode) || status.st_uid != ::geteuid() || status.st_nlink != 1)
        return false;
    return kind == LeftoverName::Ours || (status.st_mode & 07777) == kCreatedMode;
}

// A new, empty file under a fresh name of the pattern, open for writing by its owner only
// (mkostemp() creates it with O_EXCL and mode 0600); the descriptor and the name, or -1.
std::pair<int, std::string> createUnique(const fs::path& target) {
    std::string name = (target.parent_path() / temporaryPrefix(target)).string();
    name.append(kSuffixLength, 'X');
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    return {fd, std::move(name)};
}

// Open-file-description locks belong to the open file, not to the process, so two saves in
// one process exclude each other as two programs do, and closing another descriptor of the
// same file elsewhere does not drop them.
bool tryLock(int fd, short type) {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    return ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

bool isRemoved(int fd) {
    struct stat status {};
    return ::fstat(fd, &status) == 0 && status.st_nlink == 0;
}

// Locks a newly created temporary file. In the moment before the lock, a save cleaning the
// folder may have taken the file for a leftover: then that save holds it or has removed it, and
// this one must start again under a new name. Where the file system has no locks, no cleaner
// can lock the file either, so nothing removes it and the save goes on unlocked.
bool claim(int fd) {
    const bool locked = tryLock(fd, F_WRLCK);
    if (!locked && (errno == EAGAIN || errno == EACCES))
        return false;
    return !isRemoved(fd);
}

// A temporary file is abandoned when no save holds its lock. It is removed under a lock of our
// own, only if it is one we made, and only if its name still names the file that was tested.
void removeIfAbandoned(int folder, const char* name, LeftoverName kind) {
    const Descriptor file(
        ::openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat opened {};
    if (!file.isOpen() || ::fstat(file.get(), &opened) != 0 || !looksLeftByUs(opened, kind))
        return;
    if (!tryLock(file.get(), F_RDLCK))
        return;
    struct stat named {};
    if (::fstatat(folder, name, &named, AT_SYMLINK_NOFOLLOW) != 0 ||
        named.st_dev != opened.st_dev || named.st_ino != opened.st_ino || named.st_nlink != 1)
        return;
    ::unlinkat(folder, name, 0);
}

} // namespace

TemporaryFile::TemporaryFile(const fs::path& target) {
    constexpr int kAttempts = 100;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        auto [fd, candidate] = createUnique(target);
        // Owner only until complete: another user must not open it while the text goes in.
        Descriptor file(fd);
        if (!file.isOpen()) {
            if (errno == EEXIST || errno == EINTR)
                continue;
            throw FileWriteError(errno, SaveStep::Open);
        }
        if (!claim(file.get()))
            continue;
        Descriptor lockHolder(::fcntl(file.get(), F_DUPFD_CLOEXEC, 0));
        if (!lockHolder.isOpen()) {
            const int error = errno;
            ::unlink(candidate.c_str());
            throw FileWriteError(error, SaveStep::Open);
        }
        path_ = std::move(candidate);
        file_ = std::move(file);
        lockHolder_ = std::move(lockHolder);
        return;
    }
    throw FileWriteError(EEXIST, SaveStep::Open);
}

TemporaryFile::~TemporaryFile() {
    if (!kept_)
        ::unlink(path_.c_str());
}

void RemoveAbandonedTemporaries(const fs::path& target) {
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    const std::unique_ptr<DIR, int (*)(DIR*)> listing(::opendir(folder.c_str()), ::closedir);
    if (!listing)
        return;
    const std::string hidden = hiddenPrefix(target);
    while (const dirent* entry = ::readdir(listing.get())) {
        if (const LeftoverName kind = leftoverName(entry->d_name, hidden); kind != LeftoverName::No)
            removeIfAbandoned(::dirfd(listing.get()), entry->d_name, kind);
    }
}

} // namespace tessarin
