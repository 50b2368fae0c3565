// SPDX-License-Identifier: GPL-3.0-or-later
// The temporary file a save writes beside the file it replaces, named
// ".<name>.tessarin-XXXXXX", a name no other program gives its files.
//
// While a save writes its temporary file it holds an open-file-description write lock on it.
// A temporary file that nobody holds locked was left by a save that was killed, and the next
// save in that folder removes it, but only a file we made: a plain file of the running user's,
// under no other name (no hard link), named as we name them. One that a running save (of this
// or another program) holds is never touched, nor is another user's file in a shared folder or
// a file of the user's that merely looks alike (".conlog.txt.backup").
#pragma once

#include "durable_files/file_descriptor.h"

#include <filesystem>

namespace tessarin {

class TemporaryFile {
public:
    // Creates an empty temporary file beside `target`, readable and writable by its owner only,
    // and locks it. Throws FileWriteError (SaveStep::Open) when it cannot be created.
    explicit TemporaryFile(const std::filesystem::path& target);
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    // Removes the file unless it was kept, and only then gives up the lock.
    ~TemporaryFile();

    int fd() const { return file_.get(); }
    const std::filesystem::path& path() const { return path_; }

    // Closes the descriptor the text was written through and reports its error; the lock stays
    // held on a second descriptor until the file has been renamed or removed.
    int closeChecked() { return file_.closeChecked(); }
    // The file has been renamed into place: nothing to remove.
    void keep() { kept_ = true; }

private:
    std::filesystem::path path_;
    Descriptor file_;
    Descriptor lockHolder_;
    bool kept_ = false;
};

// Removes the temporary files that earlier saves of `target` left in its folder and that no
// running save holds. Earlier versions named them ".<name>.XXXXXX"; such a file is taken for
// one only while it still has the mode 0600 it was created with and a suffix only mkostemp()
// would give (a digit and letters of both cases). Failures are ignored: a leftover is untidy,
// never a reason to fail a save.
void RemoveAbandonedTemporaries(const std::filesystem::path& target);

} // namespace tessarin
