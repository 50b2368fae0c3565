// SPDX-License-Identifier: GPL-3.0-or-later
// The folder the program was started in, which is where the log is saved. The program saves by
// the bare file name, and that breaks when the folder is deleted while the program runs: the
// process stays in the deleted folder, even once a folder of that name has been made again.
#pragma once

#include <filesystem>

namespace tessarin {

class WorkingFolder {
public:
    // Remembers the current folder's absolute path (none if it is already gone).
    WorkingFolder();

    // Where to save `fileName`: the bare name while the current folder exists. Once it has been
    // deleted, the process moves into the folder at the remembered path, if one exists there
    // again, so that later relative names work too; otherwise the file is sought at the
    // remembered path, and the save says why it cannot be there.
    std::filesystem::path pathFor(const std::filesystem::path& fileName);

private:
    std::filesystem::path remembered_;
};

} // namespace tessarin
