// SPDX-License-Identifier: GPL-3.0-or-later
// The safe replace: a file is written beside its final name, synced to disk and renamed over the
// old file, so that the old file stays whole until the new one is complete.
#pragma once

#include "durable_files/file_identity.h"
#include "durable_files/file_write_error.h"

#include <filesystem>
#include <string_view>

namespace tessarin {

// Writes the text to a temporary file beside the file `path` names, syncs it and renames it
// over that file; returns the identity of the file written. On any failure throws
// FileWriteError and leaves the old file as it was, with no temporary file behind.
//
// - A symbolic link that belongs to the running user or to root is followed, and its target is
//   replaced in the target's folder, so the link stays. A link of another user is refused with
//   EACCES, as the kernel refuses to follow one in a shared folder.
// - A file the running user may not open for writing is refused as opening it would be
//   (EACCES, EROFS, EPERM); a file without any write bit is refused with EACCES, for root too.
//   A directory gives EISDIR; a device, pipe or socket is refused with EACCES.
// - The replacement takes the old file's owner where allowed and its permissions without the
//   set-user-ID, set-group-ID and sticky bits; a new file gets the permissions the umask gives.
//   Until the text is complete, only its owner may open the temporary file.
// - In a folder the user may not write, a file the user may write is written in place and
//   synced instead, the only way such a save can succeed. The old text is then lost if the
//   write fails part-way; a text over the file-size limit or the free space is refused first.
//   With InPlace::Refused (a picture, which is only ever replaced whole) such a save is refused
//   with EACCES instead, the old file as it was.
// - Temporary files left in the folder by earlier saves that were killed are removed.
// Hard links to the old file keep the old text: the replacement is a new file.
enum class InPlace { Allowed, Refused };
FileIdentity ReplaceFileSafely(const std::filesystem::path& path, std::string_view text,
                               InPlace inPlace = InPlace::Allowed);

// A process that writes past its file-size limit is killed by SIGXFSZ; ignoring it turns that
// into a write error that the save reports.
void IgnoreFileSizeSignal();

} // namespace tessarin
