// SPDX-License-Identifier: GPL-3.0-or-later
// The failure of a save: the system's error number and the step of the save that met it.
#pragma once

#include <stdexcept>

namespace tessarin {

// The step of a save that failed. Only the first step looks at the file's name, so only its
// failures can mean the name is bad; EINVAL from a sync says nothing about the name.
enum class SaveStep {
    Open,   // looking the file up, following its links, opening or creating it
    Write,  // writing the text, or making room for it
    Sync,   // flushing the file to disk
    Close,  // closing the file, where a deferred write error may surface
    Rename, // putting the complete file in the place of the old one
};

class FileWriteError : public std::runtime_error {
public:
    FileWriteError(int systemError, SaveStep step);

    int systemError() const { return systemError_; }
    SaveStep step() const { return step_; }
    bool whileOpening() const { return step_ == SaveStep::Open; }

private:
    int systemError_;
    SaveStep step_;
};

} // namespace tessarin
