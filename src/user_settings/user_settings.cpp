// SPDX-License-Identifier: GPL-3.0-or-later
#include "user_settings/user_settings.h"

#include "durable_files/plain_file.h"
#include "durable_files/safe_replace.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <sys/stat.h>
#include <unistd.h>

namespace tessarin {

namespace fs = std::filesystem;

namespace {

// Far more than any settings a person keeps.
constexpr std::size_t kLargestSettingsFile = 1024 * 1024;

bool ours(uid_t owner) {
    return owner == ::geteuid();
}

// Follows the links from the settings' name as the safe replace would, refusing a link laid by
// another user (root's are the system's) and a file that belongs to another user. The file the
// name leads to; it need not be there yet.
fs::path checkedFile() {
    constexpr int kMostLinks = 40;
    fs::path at = UserSettingsFile();
    for (int followed = 0; followed <= kMostLinks; ++followed) {
        struct stat status {};
        if (::lstat(at.c_str(), &status) != 0)
            return at;
        if (!S_ISLNK(status.st_mode)) {
            if (!ours(status.st_uid))
                throw SettingsRefusal(UserSettingsFile().string() +
                                      " belongs to another user; it is neither read nor written");
            return at;
        }
        if (!ours(status.st_uid) && status.st_uid != 0)
            throw SettingsRefusal(UserSettingsFile().string() +
                                  " is a link of another user's; it is neither read nor written");
        std::error_code error;
        const fs::path target = fs::read_symlink(at, error);
        if (error)
            return at;
        at = target.is_absolute() ? target : at.parent_path() / target;
    }
    throw SettingsRefusal(UserSettingsFile().string() + " leads through too many links");
}

// The INI text read by Qt's own reader, from a copy only this user can open.
QVariantMap valuesOf(const std::string& text, QTemporaryDir& scratch) {
    const QString copy = scratch.filePath(QStringLiteral("read.conf"));
    QFile file(copy);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(text.data(), static_cast<qint64>(text.size())) !=
            static_cast<qint64>(text.size()))
        throw SettingsRefusal("the settings could not be read: no room for a working copy");
    file.close();
    QSettings settings(copy, QSettings::IniFormat);
    QVariantMap values;
    for (const QString& key : settings.allKeys())
        values.insert(key, settings.value(key));
    return values;
}

QVariantMap readValues(const fs::path& file, QTemporaryDir& scratch) {
    std::error_code error;
    if (!fs::exists(file, error))
        return {};
    return valuesOf(ReadPlainFile(file, kLargestSettingsFile, "settings file"), scratch);
}

} // namespace

fs::path UserSettingsFile() {
    // Where Qt's settings put it: $XDG_CONFIG_HOME, or the path a test set for them.
    const QSettings place(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("tessarin"),
                          QStringLiteral("tessarin"));
    return place.fileName().toStdString();
}

UserSettings ReadUserSettings() {
    try {
        QTemporaryDir scratch;
        return {readValues(checkedFile(), scratch), {}};
    } catch (const std::exception& failure) {
        return {{}, failure.what()};
    }
}

void SaveUserSettings(const QVariantMap& changes) {
    const fs::path file = checkedFile();
    QTemporaryDir scratch;
    if (!scratch.isValid())
        throw SettingsRefusal("the settings could not be written: no room for a working copy");
    QVariantMap values;
    try {
        values = readValues(file, scratch);
    } catch (const PlainFileError&) {
        // A file that cannot be read is replaced by what is known; the safe replace still
        // refuses one that may not be written.
    }
    for (auto change = changes.begin(); change != changes.end(); ++change)
        values.insert(change.key(), change.value());
    const QString written = scratch.filePath(QStringLiteral("written.conf"));
    {
        QSettings settings(written, QSettings::IniFormat);
        for (auto value = values.begin(); value != values.end(); ++value)
            settings.setValue(value.key(), value.value());
        settings.sync();
        if (settings.status() != QSettings::NoError)
            throw SettingsRefusal("the settings could not be written: no room for a working copy");
    }
    QFile text(written);
    if (!text.open(QIODevice::ReadOnly))
        throw SettingsRefusal("the settings could not be written: no room for a working copy");
    const QByteArray bytes = text.readAll();
    std::error_code unused;
    fs::create_directories(UserSettingsFile().parent_path(), unused);
    ReplaceFileSafely(UserSettingsFile(),
                      std::string_view(bytes.constData(), size_t(bytes.size())));
}

} // namespace tessarin
