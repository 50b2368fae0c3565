// SPDX-License-Identifier: GPL-3.0-or-later
#include "recovery_copy.h"

#include "descriptor_io.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace tessarin {

namespace {

namespace fs = std::filesystem;

// Enough names for every program that could sensibly run in one folder at once.
constexpr int kMaxCopyNumber = 99;
constexpr int kMaxSetAsideNumber = 999;
// Far beyond any contest log (10,000 contacts take under 1 MB): a bigger file under the copy's
// name is something else, and is not read into memory.
constexpr off_t kMaxCopyBytes = 64 * 1024 * 1024;
constexpr std::string_view kCopyStem = "conlog-recovery";
constexpr std::string_view kCopyExtension = ".txt";

// The empty path means the working directory, as "." does.
fs::path folder(const fs::path& directory) {
    return directory.empty() ? fs::path(".") : directory;
}

std::string numberedName(std::string_view stem, int number) {
    std::string name(stem);
    if (number > 1)
        name.append("-").append(std::to_string(number));
    return name.append(kCopyExtension);
}

// 1 for "conlog-recovery.txt", n for "conlog-recovery-n.txt" (n from 2, no leading zero);
// nothing for any other name, the dated ones included.
std::optional<int> copyNumber(std::string_view name) {
    if (!name.starts_with(kCopyStem) || !name.ends_with(kCopyExtension))
        return std::nullopt;
    name.remove_prefix(kCopyStem.size());
    name.remove_suffix(kCopyExtension.size());
    if (name.empty())
        return 1;
    if (name.size() < 2 || name[0] != '-' || name[1] == '0')
        return std::nullopt;
    int number = 0;
    const auto [end, error] = std::from_chars(name.data() + 1, name.data() + name.size(), number);
    if (error != std::errc() || end != name.data() + name.size() || number < 2 ||
        number > kMaxCopyNumber)
        return std::nullopt;
    return number;
}

int syncData(int fd) {
    while (::fdatasync(fd) != 0) {
        if (errno != EINTR)
            return errno;
    }
    return 0;
}

int readAll(int fd, std::string& text) {
    char buffer[64 * 1024];
    for (off_t offset = 0;;) {
        const ssize_t got = ::pread(fd, buffer, sizeof buffer, offset);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return errno;
        if (got == 0)
            return 0;
        text.append(buffer, static_cast<std::size_t>(got));
        offset += got;
    }
}

// A new copy being made: a file under a hidden temporary name that gets its real name (a second
// link) only once its beginning is complete, so no program ever sees a copy without one.
class CopyInTheMaking {
public:
    explicit CopyInTheMaking(const fs::path& directory) {
        static int made = 0;
        fs::path temporary =
            directory / ("." + std::string(kCopyStem) + "-" + std::to_string(::getpid()) + "-" +
                         std::to_string(++made) + ".new");
        file_.reset(::open(temporary.c_str(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC, 0666));
        if (file_.isOpen())
            temporary_ = std::move(temporary);
        error_ = file_.isOpen() ? 0 : errno;
    }
    CopyInTheMaking(const CopyInTheMaking&) = delete;
    CopyInTheMaking& operator=(const CopyInTheMaking&) = delete;
    ~CopyInTheMaking() {
        if (!temporary_.empty())
            ::unlink(temporary_.c_str());
    }

    int error() const { return error_; }
    int fd() const { return file_.get(); }

    // Gives the file the name unless the name exists: 0, EEXIST or another error number.
    int link(const fs::path& name) const {
        return ::link(temporary_.c_str(), name.c_str()) == 0 ? 0 : errno;
    }
    Descriptor release() { return std::move(file_); }

private:
    Descriptor file_;
    fs::path temporary_;
    int error_ = 0;
};

struct NamedCopy {
    Descriptor file;
    fs::path path;
    int error = 0;
};

int lockAndWrite(int fd, std::string_view startText) {
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
        return errno;
    if (const int error = WriteAll(fd, startText); error != 0)
        return error;
    return syncData(fd);
}

// Locks the new file, writes its beginning, flushes it and links it under the first free name.
NamedCopy createCopy(const fs::path& directory, std::string_view startText) {
    NamedCopy copy;
    CopyInTheMaking made(directory);
    copy.error = made.error() != 0 ? made.error() : lockAndWrite(made.fd(), startText);
    if (copy.error != 0)
        return copy;
    copy.error = EEXIST;
    for (int number = 1; number <= kMaxCopyNumber && copy.error == EEXIST; ++number) {
        copy.path = directory / numberedName(kCopyStem, number);
        copy.error = made.link(copy.path);
    }
    if (copy.error != 0)
        return copy;
    SyncFolder(directory);
    copy.file = made.release();
    return copy;
}

// Renames without ever replacing a file. Where the file system cannot refuse to replace in a
// rename, a hard link and the removal of the old name do the same.
int renameNoReplace(const fs::path& from, const fs::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
        return errno;
    if (::link(from.c_str(), to.c_str()) != 0)
        return errno;
    if (::unlink(from.c_str()) == 0)
        return 0;
    const int error = errno;
    ::unlink(to.c_str());
    return error;
}

std::string datedStem(std::time_t when) {
    std::tm local{};
    ::localtime_r(&when, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "-%Y%m%d-%H%M%S", &local);
    return std::string(kCopyStem) + stamp;
}

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

std::vector<std::pair<int, fs::path>> copiesIn(const fs::path& directory) {
    std::vector<std::pair<int, fs::path>> copies;
    std::error_code error;
    for (fs::directory_iterator entry(directory, error), end; !error && entry != end;
         entry.increment(error)) {
        if (const std::optional<int> number = copyNumber(entry->path().filename().string()))
            copies.emplace_back(*number, entry->path());
    }
    std::sort(copies.begin(), copies.end());
    return copies;
}

} // namespace

std::string CopyFailure::text() const {
    return std::strerror(systemError);
}

FoundCopy::FoundCopy(std::filesystem::path path, Descriptor file, CopyReading reading,
                     std::time_t lastWritten)
    : path_(std::move(path)), file_(std::move(file)), reading_(std::move(reading)),
      lastWritten_(lastWritten) {}

SetAsideOutcome FoundCopy::setAside() {
    SetAsideOutcome outcome;
    if (!file_.isOpen()) {
        outcome.systemError = EBADF;
        return outcome;
    }
    const std::string stem = datedStem(lastWritten_);
    outcome.systemError = EEXIST;
    for (int number = 1; number <= kMaxSetAsideNumber && outcome.systemError == EEXIST; ++number) {
        outcome.keptAs = path_.parent_path() / numberedName(stem, number);
        outcome.systemError = renameNoReplace(path_, outcome.keptAs);
    }
    if (!outcome.succeeded()) {
        outcome.keptAs.clear();
        return outcome;
    }
    SyncFolder(path_.parent_path());
    file_.reset();
    return outcome;
}

namespace {

struct TakenOver {
    Descriptor file;
    CopyReading reading;
    std::time_t lastWritten = 0;
};

// Locks the copy, then makes sure the name still leads to the locked file: between the opening
// and the locking its owner may have removed it or set it aside.
std::optional<TakenOver> takeOver(const fs::path& path) {
    TakenOver copy;
    // Not through a symbolic link, and without waiting on a FIFO that someone put there.
    copy.file.reset(::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK));
    struct stat held {};
    struct stat named {};
    if (!copy.file.isOpen() || ::flock(copy.file.get(), LOCK_EX | LOCK_NB) != 0 ||
        ::fstat(copy.file.get(), &held) != 0 || !S_ISREG(held.st_mode) ||
        ::stat(path.c_str(), &named) != 0 || !sameFile(held, named))
        return std::nullopt;

    copy.lastWritten = held.st_mtime;
    if (held.st_size > kMaxCopyBytes) {
        copy.reading.whyUnreadable = "it is far too large for a recovery copy";
        return copy;
    }
    std::string text;
    text.reserve(static_cast<std::size_t>(held.st_size));
    if (const int error = readAll(copy.file.get(), text); error != 0)
        copy.reading.whyUnreadable = std::string("it cannot be read: ") + std::strerror(error);
    else
        copy.reading = ReadRecoveryText(text);
    return copy;
}

} // namespace

std::vector<FoundCopy> TakeOverLeftCopies(const std::filesystem::path& directory) {
    std::vector<FoundCopy> found;
    for (const auto& [number, path] : copiesIn(folder(directory))) {
        if (std::optional<TakenOver> copy = takeOver(path))
            found.push_back(FoundCopy(path, std::move(copy->file), std::move(copy->reading),
                                      copy->lastWritten));
    }
    return found;
}

RecoveryCopy::~RecoveryCopy() = default;

CopyWrite RecoveryCopy::start(const std::filesystem::path& directory, const EntrantHeader& header,
                              EntryMode mode) {
    release();
    failure_.reset();
    const std::string startText = RecoveryStartText(header, mode);
    NamedCopy copy = createCopy(folder(directory), startText);
    if (copy.error != 0) {
        failure_ = CopyFailure{copy.error};
        return CopyWrite::FirstFailure;
    }
    file_ = std::move(copy.file);
    path_ = std::move(copy.path);
    length_ = startText.size();
    return CopyWrite::Written;
}

CopyWrite RecoveryCopy::resume(FoundCopy&& found) {
    release();
    failure_.reset();
    if (!found.isReadable() || !found.file_.isOpen()) {
        failure_ = CopyFailure{EINVAL};
        return CopyWrite::FirstFailure;
    }
    file_ = std::move(found.file_);
    path_ = found.path_;
    length_ = found.log().completeLength;
    const off_t end = static_cast<off_t>(length_);
    if (found.log().droppedBytes > 0 && ::ftruncate(file_.get(), end) != 0)
        return stop(errno);
    // What the crashed run wrote may still be only in the cache; the contacts shown as
    // recovered must be on the disk before the operator goes on.
    if (const int error = syncData(file_.get()); error != 0)
        return stop(error);
    if (::lseek(file_.get(), end, SEEK_SET) < 0)
        return stop(errno);
    return CopyWrite::Written;
}

CopyWrite RecoveryCopy::append(const Contact& contact) {
    return writeRecord(RecoveryContactRecord(contact));
}

CopyWrite RecoveryCopy::recordMode(EntryMode mode) {
    return writeRecord(RecoveryModeRecord(mode));
}

CopyWrite RecoveryCopy::writeRecord(const std::string& record) {
    if (!isProtecting())
        return CopyWrite::NotProtected;
    if (const int error = WriteAll(file_.get(), record); error != 0)
        return stop(error);
    if (const int error = syncData(file_.get()); error != 0)
        return stop(error);
    length_ += record.size();
    return CopyWrite::Written;
}

// The copy now misses a contact of the open log. It is cut back to its last whole record and
// marked, so that a later start-up offers it as incomplete; a copy that cannot be marked is
// removed rather than left to pass for complete. It stays locked while the log is open.
CopyWrite RecoveryCopy::stop(int systemError) {
    failure_ = CopyFailure{systemError};
    [[maybe_unused]] const int cut = ::ftruncate(file_.get(), static_cast<off_t>(length_));
    if (!markSomeMissing() && ::unlink(path_.c_str()) == 0) {
        file_.reset();
        path_.clear();
    }
    return CopyWrite::FirstFailure;
}

bool RecoveryCopy::markSomeMissing() const {
    const std::string mark = RecoveryStateRecord(false);
    return WriteAll(file_.get(), mark, static_cast<off_t>(RecoveryStateOffset())) == 0 &&
           syncData(file_.get()) == 0;
}

bool RecoveryCopy::remove() {
    if (!file_.isOpen())
        return true;
    const bool removed = ::unlink(path_.c_str()) == 0;
    release();
    return removed;
}

void RecoveryCopy::release() {
    file_.reset();
    path_.clear();
    length_ = 0;
}

} // namespace tessarin
