// SPDX-License-Identifier: GPL-3.0-or-later
// Whole writes and durable names for the files this folder writes: the safe replace of the log
// file and the recovery copy meet the same short writes, interrupted calls and folder syncs.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>
#include <sys/types.h>

namespace tessarin {

// Writes every byte, at `offset` when one is given, else at the file's position. Returns 0 or
// the system's error number; a write that takes nothing would never finish and is EIO.
int WriteAll(int fd, std::string_view bytes, std::optional<off_t> offset = std::nullopt);

// Makes a new or changed name in the folder durable. Some file systems cannot sync a folder;
// the file's own data is synced already, so that is no failure.
void SyncFolder(const std::filesystem::path& folder);

} // namespace tessarin
