// The safe replace: a file is written beside its final name, synced to disk and renamed over the
// old file, so that the old file stays whole until the new one is complete.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string_view>

namespace tessarin {

// An input/output failure of a save, carrying the system's error number (errno).
class FileWriteError : public std::runtime_error {
public:
    explicit FileWriteError(int systemError);
    int systemError() const { return systemError_; }

private:
    int systemError_;
};

// Writes the text to a temporary file beside `path`, flushes it to disk and renames it over
// `path`. On any failure throws FileWriteError and leaves `path` as it was, with no temporary
// file behind. A read-only existing file is refused with EACCES.
void ReplaceFileSafely(const std::filesystem::path& path, std::string_view text);

// A process that writes past its file-size limit is killed by SIGXFSZ; ignoring it turns that
// into a write error that the save reports.
void IgnoreFileSizeSignal();

} // namespace tessarin
