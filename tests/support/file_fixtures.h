// SPDX-License-Identifier: GPL-3.0-or-later
// Real files, real folders, real users and real resource limits for the tests of saving: reading
// and writing whole files, a snapshot of a folder tree, the working directory, a lowered limit and
// the umask and an immutable folder, each undone when its guard ends; code run as another user;
// text that holds a save halfway through its write.
#pragma once

#include <QByteArray>
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <grp.h>
#include <iterator>
#include <linux/fs.h>
#include <linux/userfaultfd.h>
#include <map>
#include <optional>
#include <poll.h>
#include <pwd.h>
#include <string>
#include <string_view>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tessarin::testing {

namespace fs = std::filesystem;

inline QByteArray readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return QByteArray::fromStdString(
        {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()});
}

inline void writeBytes(const fs::path& path, const QByteArray& bytes) {
    std::ofstream(path, std::ios::binary) << bytes.toStdString();
}

// Every entry below the root with its bytes (or a mark for a directory or a link, which is not
// followed): what a failed save must leave exactly as it found it, temporary files included.
inline std::map<std::string, QByteArray> snapshot(const fs::path& root) {
    std::map<std::string, QByteArray> entries;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
        const std::string name = entry.path().lexically_relative(root).string();
        if (entry.is_symlink())
            entries[name] = "<link to " + QByteArray::fromStdString(fs::read_symlink(entry)) + ">";
        else
            entries[name] =
                entry.is_directory() ? QByteArray("<directory>") : readBytes(entry.path());
    }
    return entries;
}

inline struct stat statusOf(const fs::path& path) {
    struct stat status {};
    ::stat(path.c_str(), &status);
    return status;
}

inline mode_t modeOf(const fs::path& path) {
    return statusOf(path).st_mode & 07777;
}

// The number the next descriptor would get: with the limit there, opening fails with EMFILE.
inline rlim_t lowestFreeDescriptor() {
    const int probe = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    ::close(probe);
    return static_cast<rlim_t>(probe);
}

// Lowers a soft resource limit for the life of the guard only, so that nothing but the code
// under test meets it (the test log and the sanitizer runtime write files too).
class LoweredLimit {
public:
    LoweredLimit(decltype(RLIMIT_FSIZE) resource, rlim_t soft) : resource_(resource) {
        ::getrlimit(resource_, &saved_);
        rlimit lowered = saved_;
        lowered.rlim_cur = soft;
        applied_ = ::setrlimit(resource_, &lowered) == 0;
    }
    LoweredLimit(const LoweredLimit&) = delete;
    LoweredLimit& operator=(const LoweredLimit&) = delete;
    ~LoweredLimit() { ::setrlimit(resource_, &saved_); }
    bool applied() const { return applied_; }

private:
    decltype(RLIMIT_FSIZE) resource_;
    rlimit saved_{};
    bool applied_ = false;
};

// Makes a folder immutable for the life of the guard: not even root may remove a name in it.
class ImmutableFolder {
public:
    explicit ImmutableFolder(const fs::path& folder)
        : fd_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        int flags = 0;
        applied_ = fd_ >= 0 && ::ioctl(fd_, FS_IOC_GETFLAGS, &flags) == 0 &&
                   (flags |= FS_IMMUTABLE_FL, ::ioctl(fd_, FS_IOC_SETFLAGS, &flags) == 0);
    }
    ImmutableFolder(const ImmutableFolder&) = delete;
    ImmutableFolder& operator=(const ImmutableFolder&) = delete;
    ~ImmutableFolder() {
        int flags = 0;
        if (applied_ && ::ioctl(fd_, FS_IOC_GETFLAGS, &flags) == 0) {
            flags &= ~FS_IMMUTABLE_FL;
            ::ioctl(fd_, FS_IOC_SETFLAGS, &flags);
        }
        if (fd_ >= 0)
            ::close(fd_);
    }
    bool applied() const { return applied_; }

private:
    int fd_;
    bool applied_ = false;
};

// Moves the process into a directory and back, as the program saves by the bare file name.
class WorkingDirectory {
public:
    explicit WorkingDirectory(const fs::path& directory) : previous_(fs::current_path()) {
        fs::current_path(directory);
    }
    WorkingDirectory(const WorkingDirectory&) = delete;
    WorkingDirectory& operator=(const WorkingDirectory&) = delete;
    ~WorkingDirectory() { fs::current_path(previous_); }

private:
    fs::path previous_;
};

// Sets the umask for the life of the guard.
class Umask {
public:
    explicit Umask(mode_t mask) : saved_(::umask(mask)) {}
    Umask(const Umask&) = delete;
    Umask& operator=(const Umask&) = delete;
    ~Umask() { ::umask(saved_); }

private:
    mode_t saved_;
};

// Starts `action` in a child process, whose exit code is what it returns (0 to 255). The child
// leaves with _exit(), so the test program's own ending (its log, the sanitizers' leak check)
// does not run twice.
template <typename Action> pid_t startChild(Action action) {
    const pid_t child = ::fork();
    if (child == 0) {
        int result = 255;
        try {
            result = action();
        } catch (...) {
        }
        ::_exit(result);
    }
    return child;
}

// The child's exit code, or -1 if it did not end by itself; nothing if it is still running after
// `timeoutMs` (a negative timeout waits for ever).
inline std::optional<int> waitForChild(pid_t child, int timeoutMs = -1) {
    if (child < 0)
        return -1;
    for (int waited = 0;; ++waited) {
        int status = 0;
        const pid_t ended = ::waitpid(child, &status, timeoutMs < 0 ? 0 : WNOHANG);
        if (ended == child)
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        if (ended < 0 && errno != EINTR)
            return -1;
        if (timeoutMs >= 0 && waited >= timeoutMs)
            return std::nullopt;
        if (ended == 0)
            ::usleep(1000);
    }
}

// Runs `action` in a child process and gives back what it returned, or -1 (see startChild).
template <typename Action> int runInChild(Action action) {
    return *waitForChild(startChild(action));
}

// Another program in the same folder: `run` goes on in a child process and calls the
// `holdFor(bool started)` it is given once it has opened what it holds (a copy, its lock); that
// call waits there until end(). The child then ends without tidying up, as after a crash.
class ProgramInChild {
public:
    template <typename Run> explicit ProgramInChild(Run run) {
        int ready[2];
        int release[2];
        if (::pipe(ready) != 0 || ::pipe(release) != 0)
            return;
        child_ = startChild([&] {
            ::close(ready[0]);
            ::close(release[1]);
            return run([&](bool started) {
                const char answer = started ? 'y' : 'n';
                [[maybe_unused]] const ssize_t sent = ::write(ready[1], &answer, 1);
                char never = 0;
                [[maybe_unused]] const ssize_t got = ::read(release[0], &never, 1);
            });
        });
        ::close(ready[1]);
        ::close(release[0]);
        releaseEnd_ = release[1];
        char answer = 0;
        [[maybe_unused]] const ssize_t got = ::read(ready[0], &answer, 1);
        ::close(ready[0]);
        started_ = answer == 'y';
    }
    ProgramInChild(const ProgramInChild&) = delete;
    ProgramInChild& operator=(const ProgramInChild&) = delete;
    ~ProgramInChild() { end(); }

    bool started() const { return started_; }
    void end() {
        if (child_ <= 0)
            return;
        ::close(releaseEnd_);
        waitForChild(child_);
        child_ = -1;
    }

private:
    pid_t child_ = -1;
    int releaseEnd_ = -1;
    bool started_ = false;
};

struct UserIds {
    uid_t uid;
    gid_t gid;
};

// "nobody": another user of the machine, with no rights of its own. Tests run as root.
inline UserIds nobody() {
    const passwd* entry = ::getpwnam("nobody");
    return entry != nullptr ? UserIds{entry->pw_uid, entry->pw_gid} : UserIds{65534, 65534};
}

// As runInChild(), with the child running as user nobody, in nobody's group only.
template <typename Action> int runAsNobody(Action action) {
    const UserIds user = nobody(); // looked up before fork(): name services may start threads
    return runInChild([&] {
        if (::setgroups(0, nullptr) != 0 || ::setresgid(user.gid, user.gid, user.gid) != 0 ||
            ::setresuid(user.uid, user.uid, user.uid) != 0)
            return 254;
        return action();
    });
}

// Text the kernel cannot read until the test lets it: the pages behind it are missing and handed
// to userfaultfd, so a write() of it stops inside the system call, before its first byte, until
// release(). A save of it can so be looked at halfway, deterministically. Nothing in user space
// may read text() before release(): the reader would stop there instead.
class StalledText {
public:
    explicit StalledText(std::string content) : content_(std::move(content)) {
        const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
        length_ = std::max<std::size_t>(1, (content_.size() + page - 1) / page) * page;
        faults_ = static_cast<int>(::syscall(SYS_userfaultfd, O_CLOEXEC | O_NONBLOCK));
        void* region =
            ::mmap(nullptr, length_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (faults_ < 0 || region == MAP_FAILED)
            return;
        region_ = static_cast<char*>(region);
        uffdio_api api{};
        api.api = UFFD_API;
        uffdio_register missingPages{};
        missingPages.range.start = reinterpret_cast<std::uintptr_t>(region_);
        missingPages.range.len = length_;
        missingPages.mode = UFFDIO_REGISTER_MODE_MISSING;
        armed_ = ::ioctl(faults_, UFFDIO_API, &api) == 0 &&
                 ::ioctl(faults_, UFFDIO_REGISTER, &missingPages) == 0;
    }
    StalledText(const StalledText&) = delete;
    StalledText& operator=(const StalledText&) = delete;
    ~StalledText() {
        release();
        if (region_ != nullptr)
            ::munmap(region_, length_);
        if (faults_ >= 0)
            ::close(faults_);
    }

    // False where userfaultfd is not allowed: the text would not stall.
    bool armed() const { return armed_; }
    std::string_view text() const { return {region_, content_.size()}; }
    const std::string& content() const { return content_; }

    // Waits until a reader has stopped at the text.
    bool waitUntilReached(int timeoutMs = 10000) {
        pollfd waiting{faults_, POLLIN, 0};
        uffd_msg message{};
        return armed_ && ::poll(&waiting, 1, timeoutMs) == 1 &&
               ::read(faults_, &message, sizeof message) == sizeof message &&
               message.event == UFFD_EVENT_PAGEFAULT;
    }

    // Fills the text in, which lets a stopped reader go on.
    void release() {
        if (!armed_ || released_)
            return;
        released_ = true;
        std::string pages(length_, '\0');
        std::copy(content_.begin(), content_.end(), pages.begin());
        std::size_t done = 0;
        while (done < length_) {
            uffdio_copy fill{};
            fill.dst = reinterpret_cast<std::uintptr_t>(region_) + done;
            fill.src = reinterpret_cast<std::uintptr_t>(pages.data()) + done;
            fill.len = length_ - done;
            if (::ioctl(faults_, UFFDIO_COPY, &fill) != 0 && fill.copy <= 0 && errno != EAGAIN)
                return;
            done += fill.copy > 0 ? static_cast<std::size_t>(fill.copy) : 0;
        }
    }

private:
    std::string content_;
    std::size_t length_ = 0;
    int faults_ = -1;
    char* region_ = nullptr;
    bool armed_ = false;
    bool released_ = false;
};

} // namespace tessarin::testing
