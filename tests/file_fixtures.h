// Real files, real folders and real resource limits for the tests of saving: reading and writing
// whole files, a snapshot of a folder tree, the working directory and a lowered limit, each
// undone when its guard ends.
#pragma once

#include <QByteArray>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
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

// Every entry below the root with its bytes (or a mark for a directory): what a failed save
// must leave exactly as it found it, temporary files included.
inline std::map<std::string, QByteArray> snapshot(const fs::path& root) {
    std::map<std::string, QByteArray> entries;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
        const std::string name = fs::relative(entry.path(), root).string();
        entries[name] = entry.is_directory() ? QByteArray("<directory>") : readBytes(entry.path());
    }
    return entries;
}

inline mode_t modeOf(const fs::path& path) {
    struct stat status {};
    ::stat(path.c_str(), &status);
    return status.st_mode & 07777;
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

} // namespace tessarin::testing
