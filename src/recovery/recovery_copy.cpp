// SPDX-License-Identifier: GPL-3.0-or-later
#include "recovery/recovery_copy.h"

#include "durable_files/descriptor_io.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <dirent.h>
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

// Reads from the start until the end or until more than `limit` bytes are in: a file that
// another program grows while it is read never takes more memory than that.
int readBounded(int fd, std::string& text, std::size_t limit) {
    char buffer[64 * 1024];
    for (off_t offset = 0; text.size() <= limit;) {
        const std::size_t wanted = std::min(sizeof buffer, limit + 1 - text.size());
        const ssize_t got = ::pread(fd, buffer, wanted, offset);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return errno;
        if (got == 0)
            return 0;
        text.append(buffer, static_cast<std::size_t>(got));
        offset += got;
    }
    return 0;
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
        // Readable by its owner alone: it holds the log as it is typed.
        file_.reset(::open(temporary.c_str(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC, 0600));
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

// True while `path` still names the file open as `fd`. Nothing renames or removes a copy by its
// name alone: the copy may have been deleted and the name taken by another program's copy.
bool nameLeadsTo(const fs::path& path, int fd) {
    struct stat held {};
    struct stat named {};
    return ::fstat(fd, &held) == 0 && held.st_nlink > 0 && ::lstat(path.c_str(), &named) == 0 &&
           sameFile(held, named);
}

// Removes the copy's name if it still leads to the held file: 0 or the system's error number.
// A name that leads elsewhere is not this copy's any more, and is left as it is.
int unlinkHeld(const fs::path& path, int fd) {
    if (!nameLeadsTo(path, fd))
        return 0;
    if (::unlink(path.c_str()) != 0)
        return errno;
    SyncFolder(path.parent_path());
    return 0;
}

// A folder in which any user may rename or delete anybody's files: who owns a file there says
// nothing of who put it under its name.
bool anyoneMayReplaceFiles(const struct stat& folder) {
    return (folder.st_mode & S_IWOTH) != 0 && (folder.st_mode & S_ISVTX) == 0;
}

constexpr std::string_view kOpenFolderReason =
    "it is in a folder where any user may replace any file";
constexpr std::string_view kOtherOwnerReason = "it belongs to another user";

// The folder being looked through: one open directory, read with plain directory reads, and
// the descriptor that the copies in it are opened relative to.
class FolderListing {
public:
    explicit FolderListing(const fs::path& path) : listing_(::opendir(path.c_str())) {
        if (listing_ != nullptr && ::fstat(fd(), &status_) != 0) {
            ::closedir(listing_);
            listing_ = nullptr;
        }
    }
    FolderListing(const FolderListing&) = delete;
    FolderListing& operator=(const FolderListing&) = delete;
    ~FolderListing() {
        if (listing_ != nullptr)
            ::closedir(listing_);
    }

    bool isOpen() const { return listing_ != nullptr; }
    int fd() const { return ::dirfd(listing_); }
    const struct stat& status() const { return status_; }

    // The names of the copies, in the order of their numbers. Only matching names are kept, so
    // the cost beyond the reading of the folder itself is one comparison per name.
    std::vector<std::pair<int, std::string>> copyNames() const {
        std::vector<std::pair<int, std::string>> copies;
        while (const dirent* entry = ::readdir(listing_)) {
            if (const std::optional<int> number = copyNumber(entry->d_name))
                copies.emplace_back(*number, entry->d_name);
        }
        std::sort(copies.begin(), copies.end());
        return copies;
    }

private:
    DIR* listing_;
    struct stat status_ {};
};

} // namespace

std::string CopyFailure::text() const {
    return std::strerror(systemError);
}

FoundCopy::FoundCopy(std::filesystem::path path, Descriptor file, CopyReading reading,
                     std::time_t lastWritten)
    : path_(std::move(path)), file_(std::move(file)), reading_(std::move(reading)),
      lastWritten_(lastWritten) {}

namespace {

// Gives a file the first free dated name for `when` through `link` (0, EEXIST or another error
// number): the name it got, or the error.
template <typename Link>
SetAsideOutcome linkDated(const fs::path& directory, std::time_t when, const Link& link) {
    SetAsideOutcome outcome;
    const std::string stem = datedStem(when);
    outcome.systemError = EEXIST;
    for (int number = 1; number <= kMaxSetAsideNumber && outcome.systemError == EEXIST; ++number) {
        outcome.keptAs = directory / numberedName(stem, number);
        outcome.systemError = link(outcome.keptAs);
    }
    if (!outcome.succeeded())
        outcome.keptAs.clear();
    else
        SyncFolder(directory);
    return outcome;
}

} // namespace

SetAsideOutcome FoundCopy::setAside() {
    if (!file_.isOpen())
        return {{}, EBADF};
    // Gone from under its name since it was taken over: there is nothing left to set aside.
    if (!nameLeadsTo(path_, file_.get()))
        return {{}, ENOENT};
    // Its bytes are kept already under a dated name: the name goes, the bytes stay there.
    if (!keptOriginal_.empty()) {
        if (const int error = unlinkHeld(path_, file_.get()); error != 0)
            return {{}, error};
        file_.reset();
        return {keptOriginal_, 0};
    }
    SetAsideOutcome outcome = linkDated(path_.parent_path(), lastWritten_, [&](const fs::path& to) {
        return renameNoReplace(path_, to);
    });
    if (outcome.succeeded())
        file_.reset();
    return outcome;
}

SetAsideOutcome FoundCopy::keepOriginal() {
    if (!keptOriginal_.empty())
        return {keptOriginal_, 0};
    if (!file_.isOpen())
        return {{}, EBADF};
    std::string bytes;
    if (const int error = readBounded(file_.get(), bytes, kRecoveryCopyLimit); error != 0)
        return {{}, error};
    // Written whole and flushed before it gets its name, as every copy is.
    CopyInTheMaking made(path_.parent_path());
    int error = made.error();
    if (error == 0)
        error = WriteAll(made.fd(), bytes);
    if (error == 0)
        error = syncData(made.fd());
    if (error != 0)
        return {{}, error};
    SetAsideOutcome outcome = linkDated(path_.parent_path(), lastWritten_,
                                        [&](const fs::path& to) { return made.link(to); });
    keptOriginal_ = outcome.keptAs;
    return outcome;
}

namespace {

struct TakenOver {
    Descriptor file;
    CopyReading reading;
    std::time_t lastWritten = 0;
};

// Why a file under a copy's name is not this user's to take over, judged before it is opened;
// nothing when it may be tried.
std::optional<std::string_view> whyNotOurs(int folder, const std::string& name) {
    struct stat named {};
    if (::fstatat(folder, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISREG(named.st_mode))
        return std::nullopt; // opening it fails, and it is passed over
    if (named.st_uid != ::geteuid())
        return kOtherOwnerReason;
    return std::nullopt;
}

// Locks the copy, then makes sure the name still leads to the locked file: between the opening
// and the locking its owner may have removed it or set it aside. Only a plain file of this user
// is taken over; `whyLeftAlone` says why another one was not.
std::optional<TakenOver> takeOver(int folder, const std::string& name,
                                  std::optional<std::string_view>& whyLeftAlone) {
    TakenOver copy;
    // Not through a symbolic link, and without waiting on a FIFO that someone put there.
    copy.file.reset(
        ::openat(folder, name.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK));
    struct stat held {};
    struct stat named {};
    if (!copy.file.isOpen() || ::flock(copy.file.get(), LOCK_EX | LOCK_NB) != 0 ||
        ::fstat(copy.file.get(), &held) != 0 || !S_ISREG(held.st_mode) ||
        ::fstatat(folder, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0 || !sameFile(held, named))
        return std::nullopt;
    if (held.st_uid != ::geteuid()) {
        whyLeftAlone = kOtherOwnerReason;
        return std::nullopt;
    }

    copy.lastWritten = held.st_mtime;
    std::string text;
    if (const int error = readBounded(copy.file.get(), text, kRecoveryCopyLimit); error != 0)
        copy.reading.whyUnreadable = std::string("it cannot be read: ") + std::strerror(error);
    else
        copy.reading = ReadRecoveryText(text);
    return copy;
}

} // namespace

std::vector<FoundCopy> TakeOverLeftCopies(const std::filesystem::path& directory,
                                          std::vector<LeftAlone>* leftAlone) {
    std::vector<FoundCopy> found;
    const fs::path where = folder(directory);
    const FolderListing listing(where);
    if (!listing.isOpen())
        return found;
    const bool openFolder = anyoneMayReplaceFiles(listing.status());
    for (const auto& [number, name] : listing.copyNames()) {
        fs::path path = where / name;
        std::optional<std::string_view> why =
            openFolder ? std::optional(kOpenFolderReason) : whyNotOurs(listing.fd(), name);
        std::optional<TakenOver> copy;
        if (!why)
            copy = takeOver(listing.fd(), name, why);
        if (why && leftAlone != nullptr)
            leftAlone->push_back({std::move(path), std::string(*why)});
        if (!copy)
            continue;
        // Closed on purpose, but its name could not go then: it goes now, without a word.
        if (copy->reading.isReadable() && copy->reading.log.closed) {
            [[maybe_unused]] const int removed = unlinkHeld(path, copy->file.get());
            continue;
        }
        found.push_back(FoundCopy(std::move(path), std::move(copy->file), std::move(copy->reading),
                                  copy->lastWritten));
    }
    return found;
}

RecoveryCopy::~RecoveryCopy() = default;

CopyWrite RecoveryCopy::start(const std::filesystem::path& directory, const EntrantHeader& header,
                              EntryMode mode) {
    warned_ = false;
    return startWith(directory, RecoveryStartText(header, mode));
}

CopyWrite RecoveryCopy::startAgain(const std::filesystem::path& directory,
                                   const EntrantHeader& header, EntryMode mode,
                                   const std::vector<Contact>& contacts) {
    std::string text = RecoveryStartText(header, mode);
    for (const Contact& contact : contacts)
        text += RecoveryContactRecord(contact);
    // Contact records are written as logged; the state of those that are not follows them.
    for (std::size_t place = 0; place < contacts.size(); ++place) {
        if (contacts[place].state != ContactState::Logged)
            text += RecoveryStateChangeRecord(place, contacts[place]);
    }
    return startWith(directory, text);
}

CopyWrite RecoveryCopy::startWith(const std::filesystem::path& directory,
                                  const std::string& startText) {
    release();
    failure_.reset();
    unmarked_ = false;
    if (startText.size() > kRecoveryCopyLimit) {
        failure_ = CopyFailure{EFBIG};
        return CopyWrite::FirstFailure;
    }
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
    unmarked_ = false;
    warned_ = false;
    if (!found.isReadable() || !found.file_.isOpen()) {
        failure_ = CopyFailure{EINVAL};
        return CopyWrite::FirstFailure;
    }
    // Records that were written whole but cannot be read are cut off below: the copy as it was
    // is kept first, or nothing is cut and the log goes on without a copy.
    if (found.log().unreadableRecords > 0) {
        if (const SetAsideOutcome kept = found.keepOriginal(); !kept.succeeded()) {
            failure_ = CopyFailure{kept.systemError};
            return CopyWrite::FirstFailure;
        }
    }
    file_ = std::move(found.file_);
    path_ = found.path_;
    length_ = found.log().completeLength;
    const off_t end = static_cast<off_t>(length_);
    if (found.log().droppedBytes > 0 && ::ftruncate(file_.get(), end) != 0)
        return stop(errno);
    // A copy of an earlier version goes on in the current one, whose records it may now get
    // (edits, strike-outs): its first line, as long in every version, says so.
    if (::pwrite(file_.get(), kRecoveryFormatLine.data(), kRecoveryFormatLine.size(), 0) !=
        static_cast<ssize_t>(kRecoveryFormatLine.size()))
        return stop(errno == 0 ? EIO : errno);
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

CopyWrite RecoveryCopy::recordEdit(std::size_t place, const Contact& contact) {
    return writeRecord(RecoveryEditRecord(place, contact));
}

CopyWrite RecoveryCopy::recordState(std::size_t place, const Contact& contact) {
    return writeRecord(RecoveryStateChangeRecord(place, contact));
}

CopyWrite RecoveryCopy::recordMode(EntryMode mode) {
    return writeRecord(RecoveryModeRecord(mode));
}

CopyWrite RecoveryCopy::writeRecord(const std::string& record) {
    if (!isProtecting()) {
        // A copy that could not be marked when it stopped is marked as soon as it can be.
        if (unmarked_ && file_.isOpen() && markState(CopyState::SomeMissing))
            unmarked_ = false;
        return CopyWrite::NotProtected;
    }
    // Never more than the reader reads back.
    if (length_ + record.size() > kRecoveryCopyLimit)
        return stop(EFBIG);
    if (const int error = WriteAll(file_.get(), record); error != 0)
        return stop(error);
    if (const int error = syncData(file_.get()); error != 0)
        return stop(error);
    length_ += record.size();
    if (!nameLeadsTo(path_, file_.get()))
        return CopyWrite::Lost;
    if (length_ > kRecoveryCopyWarning && !warned_) {
        warned_ = true;
        return CopyWrite::NearlyFull;
    }
    return CopyWrite::Written;
}

// The copy now misses a contact of the open log. It is cut back to its last whole record and
// marked, so that a later start-up offers it as incomplete; a copy that cannot be marked is
// removed rather than left to pass for complete, and one that can be neither is marked at the
// next chance (see the format's description). It stays locked while the log is open.
CopyWrite RecoveryCopy::stop(int systemError) {
    failure_ = CopyFailure{systemError};
    [[maybe_unused]] const int cut = ::ftruncate(file_.get(), static_cast<off_t>(length_));
    if (!markState(CopyState::SomeMissing)) {
        if (unlinkHeld(path_, file_.get()) == 0)
            release();
        else
            unmarked_ = true;
    }
    return CopyWrite::FirstFailure;
}

bool RecoveryCopy::markState(CopyState state) const {
    const std::string mark = RecoveryStateRecord(state);
    return WriteAll(file_.get(), mark, static_cast<off_t>(RecoveryStateOffset())) == 0 &&
           syncData(file_.get()) == 0;
}

int RecoveryCopy::remove() {
    if (!file_.isOpen())
        return 0;
    // Marked first: should the name stay, the next start knows the log was closed on purpose.
    // A copy that can be neither marked nor removed says what it said before.
    [[maybe_unused]] const bool marked = markState(CopyState::Closed);
    const int error = unlinkHeld(path_, file_.get());
    release();
    return error;
}

void RecoveryCopy::release() {
    file_.reset();
    path_.clear();
    length_ = 0;
}

bool IsRecoveryCopyFile(const fs::path& file) {
    const std::string name = file.filename().string();
    if (name.starts_with(kCopyStem) && name.ends_with(kCopyExtension))
        return true;
    // Never waits: a pipe or a device is no copy.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return false;
    struct stat status {};
    std::string first(kRecoveryFormatLine.size(), '\0');
    ssize_t got = -1;
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode))
        got = ::pread(fd, first.data(), first.size(), 0);
    ::close(fd);
    first.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    return first == kRecoveryFormatLine || first == kRecoveryFormatLineVersion2 ||
           first == kRecoveryFormatLineVersion1;
}

} // namespace tessarin
