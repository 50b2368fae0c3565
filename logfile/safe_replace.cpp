#include "safe_replace.h"

#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace tessarin {

namespace {

[[noreturn]] void failWith(int systemError) {
    throw FileWriteError(systemError);
}

[[noreturn]] void failWithErrno() {
    failWith(errno);
}

// Owns one open descriptor; a descriptor is never left open, whatever path a save takes.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (fd_ >= 0)
            ::close(fd_);
    }

    int get() const { return fd_; }

    // Closes now and reports what close() says, since a deferred write error may surface here.
    // EINTR is not a failure: Linux has released the descriptor, and the data is already synced.
    int closeChecked() {
        const int result = ::close(std::exchange(fd_, -1));
        return result == 0 || errno == EINTR ? 0 : errno;
    }

private:
    int fd_;
};

// Removes the temporary file unless it has become the log file.
class TemporaryFile {
public:
    explicit TemporaryFile(std::filesystem::path path) : path_(std::move(path)) {}
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile() {
        if (!kept_)
            ::unlink(path_.c_str());
    }

    const std::filesystem::path& path() const { return path_; }
    void keep() { kept_ = true; }

private:
    std::filesystem::path path_;
    bool kept_ = false;
};

// Unpredictable enough to avoid clashes; O_EXCL guarantees uniqueness. Seeded without
// std::random_device, which may need a descriptor that a save at the descriptor limit lacks.
std::string randomSuffix() {
    static constexpr std::string_view kAlphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    static std::mt19937_64 generator(
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
        (static_cast<std::uint64_t>(::getpid()) << 32));
    std::uniform_int_distribution<std::size_t> pick(0, kAlphabet.size() - 1);
    std::string suffix(6, ' ');
    for (char& letter : suffix)
        letter = kAlphabet[pick(generator)];
    return suffix;
}

struct CreatedFile {
    int fd;
    std::filesystem::path path;
};

// A new, uniquely named file beside the target, like mkstemp, but created with the ordinary
// 0666 so that the umask (and any default ACL) shapes its permissions as for any new file.
CreatedFile createTemporaryBeside(const std::filesystem::path& target) {
    constexpr int kAttempts = 100;
    const std::filesystem::path directory = target.parent_path();
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        std::string name = ".";
        name.append(target.filename().string()).append(".").append(randomSuffix());
        std::filesystem::path candidate = directory / name;
        const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0)
            return {fd, std::move(candidate)};
        if (errno != EEXIST && errno != EINTR)
            failWithErrno();
    }
    failWith(EEXIST);
}

// The state of the file about to be replaced; refuses what must not be replaced.
struct ExistingFile {
    bool exists = false;
    struct stat status {};
};

ExistingFile inspectTarget(const std::filesystem::path& target) {
    ExistingFile existing;
    if (::stat(target.c_str(), &existing.status) != 0) {
        if (errno != ENOENT)
            failWithErrno();
        return existing;
    }
    existing.exists = true;
    if (S_ISDIR(existing.status.st_mode))
        failWith(EISDIR);
    // The mode bits, not access(): a read-only log stays protected from root as well.
    if ((existing.status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        failWith(EACCES);
    return existing;
}

// The replacement takes the place of the old file with its permissions and, where allowed,
// its owner; neither is worth failing a save for.
void adoptAttributes(int fd, const ExistingFile& existing) {
    if (!existing.exists)
        return;
    [[maybe_unused]] const int owned = ::fchown(fd, existing.status.st_uid, existing.status.st_gid);
    [[maybe_unused]] const int moded = ::fchmod(fd, existing.status.st_mode & 07777);
}

void writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            failWithErrno();
        }
        // A write that takes nothing would never finish the file.
        if (written == 0)
            failWith(EIO);
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

void syncToDisk(int fd) {
    while (::fsync(fd) != 0) {
        if (errno != EINTR)
            failWithErrno();
    }
}

// Makes the rename itself durable. The file is already complete and in place, so a directory
// that cannot be synced (some file systems refuse) does not fail the save.
void syncDirectory(const std::filesystem::path& directory) {
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    Descriptor guard(fd);
    [[maybe_unused]] const int synced = ::fsync(fd);
}

std::filesystem::path withDirectory(const std::filesystem::path& path) {
    return path.has_parent_path() ? path : std::filesystem::path(".") / path;
}

} // namespace

FileWriteError::FileWriteError(int systemError)
    : std::runtime_error(std::strerror(systemError)), systemError_(systemError) {}

void ReplaceFileSafely(const std::filesystem::path& path, std::string_view text) {
    const std::filesystem::path target = withDirectory(path);
    const ExistingFile existing = inspectTarget(target);

    CreatedFile created = createTemporaryBeside(target);
    TemporaryFile temporary(std::move(created.path));
    Descriptor file(created.fd);

    adoptAttributes(file.get(), existing);
    writeAll(file.get(), text);
    syncToDisk(file.get());
    if (const int closeError = file.closeChecked(); closeError != 0)
        failWith(closeError);
    if (::rename(temporary.path().c_str(), target.c_str()) != 0)
        failWithErrno();
    temporary.keep();
    syncDirectory(target.parent_path());
}

void IgnoreFileSizeSignal() {
    std::signal(SIGXFSZ, SIG_IGN);
}

} // namespace tessarin
