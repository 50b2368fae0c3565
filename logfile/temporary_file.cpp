// SPDX-License-Identifier: GPL-3.0-or-later
#include "temporary_file.h"

#include "file_write_error.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace tessarin {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kSuffixAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t kSuffixLength = 6;

std::string temporaryPrefix(const fs::path& target) {
    return "." + target.filename().string() + ".";
}

bool isTemporaryName(std::string_view name, std::string_view prefix) {
    if (name.size() != prefix.size() + kSuffixLength || !name.starts_with(prefix))
        return false;
    name.remove_prefix(prefix.size());
    return std::all_of(name.begin(), name.end(), [](char letter) {
        return kSuffixAlphabet.find(letter) != std::string_view::npos;
    });
}

// Unpredictable enough to avoid clashes; O_EXCL guarantees uniqueness. Seeded without
// std::random_device, which may need a descriptor that a save at the descriptor limit lacks.
std::string randomSuffix() {
    static std::mt19937_64 generator(
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
        (static_cast<std::uint64_t>(::getpid()) << 32));
    std::uniform_int_distribution<std::size_t> pick(0, kSuffixAlphabet.size() - 1);
    std::string suffix(kSuffixLength, ' ');
    for (char& letter : suffix)
        letter = kSuffixAlphabet[pick(generator)];
    return suffix;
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
// own, and only if its name still names the file that was tested.
void removeIfAbandoned(int folder, const char* name) {
    const Descriptor file(
        ::openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat opened {};
    if (!file.isOpen() || ::fstat(file.get(), &opened) != 0 || !S_ISREG(opened.st_mode))
        return;
    if (!tryLock(file.get(), F_RDLCK))
        return;
    struct stat named {};
    if (::fstatat(folder, name, &named, AT_SYMLINK_NOFOLLOW) != 0 ||
        named.st_dev != opened.st_dev || named.st_ino != opened.st_ino)
        return;
    ::unlinkat(folder, name, 0);
}

} // namespace

TemporaryFile::TemporaryFile(const fs::path& target) {
    constexpr int kAttempts = 100;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        fs::path candidate = target.parent_path() / (temporaryPrefix(target) + randomSuffix());
        // Owner only until complete: another user must not open it while the text goes in.
        Descriptor file(::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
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
    const std::string prefix = temporaryPrefix(target);
    while (const dirent* entry = ::readdir(listing.get())) {
        if (isTemporaryName(entry->d_name, prefix))
            removeIfAbandoned(::dirfd(listing.get()), entry->d_name);
    }
}

} // namespace tessarin
