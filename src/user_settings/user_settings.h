// SPDX-License-Identifier: GPL-3.0-or-later
// The user's settings, tessarin.conf in the user's configuration folder (the INI text Qt's
// settings write, one value per "group/name"), for every part of the program that keeps
// something for the next run. Saved as conlog.txt is: by the safe replace, never through a
// symbolic link of another user's and never into a file that belongs to another user.
#pragma once

#include "durable_files/file_write_error.h"

#include <QString>
#include <QVariantMap>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace tessarin {

// $XDG_CONFIG_HOME/tessarin/tessarin.conf (~/.config unless set), where Qt's settings for
// "tessarin" have always been (QSettings::setPath moves it, for tests).
std::filesystem::path UserSettingsFile();

struct UserSettings {
    QVariantMap values;
    // Why the file was not read, in words that name it; empty when it was read or is not there.
    std::string problem;
};

// The settings as the file holds them now; none, and the reason, for a file that may not be
// read (another user's, or reached through another user's link) or cannot be.
UserSettings ReadUserSettings();

// A file the settings are never written to, or read from; nothing was written.
class SettingsRefusal : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Keeps `changes` in the file, the other values as the file holds them now. Throws
// SettingsRefusal for a file that is not this user's to write (see above), FileWriteError when
// it cannot be written; the old file stays as it was.
void SaveUserSettings(const QVariantMap& changes);

} // namespace tessarin
