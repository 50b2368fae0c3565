// SPDX-License-Identifier: GPL-3.0-or-later
// The user's settings on real files: values kept across saves and read as Qt's settings read
// them, an own link followed; and, played by "nobody" for root (--as-other-user, exit 77 when
// not root), another user's link or file in the settings' place neither read nor written.
#include "support/file_fixtures.h"
#include "support/other_user_main.h"
#include "user_settings/user_settings.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <string_view>
#include <unistd.h>

using namespace tessarin;
using namespace tessarin::testing;

namespace {

// The settings' folder is the test's own, as QSettings::setPath puts it.
class SettingsFolder {
public:
    SettingsFolder() {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir_.path());
        fs::create_directories(folder());
    }
    fs::path folder() const { return fs::path(dir_.path().toStdString()) / "tessarin"; }
    fs::path file() const { return folder() / "tessarin.conf"; }
    fs::path root() const { return dir_.path().toStdString(); }

private:
    QTemporaryDir dir_;
};

} // namespace

class UserSettingsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each save keeps what it is given and what the file held; Qt's settings read the file as
    // it always was, and what they wrote is read.
    void valuesAreKeptAcrossSaves() {
        SettingsFolder settings;
        QCOMPARE(UserSettingsFile(), settings.file());
        SaveUserSettings({{"edi-station/operators", "LZ2AB"}});
        SaveUserSettings({{"cw/message-1", "CQ TEST"}, {"edi-station/power", "100"}});
        const UserSettings read = ReadUserSettings();
        QVERIFY2(read.problem.empty(), read.problem.c_str());
        QCOMPARE(read.values.value("edi-station/operators").toString(), QString("LZ2AB"));
        QCOMPARE(read.values.value("cw/message-1").toString(), QString("CQ TEST"));
        QCOMPARE(read.values.value("edi-station/power").toString(), QString("100"));
        QSettings qt(QStringLiteral("tessarin"), QStringLiteral("tessarin"));
        QCOMPARE(qt.value("edi-station/operators").toString(), QString("LZ2AB"));
        qt.setValue("edi-station/antenna", "9 el. yagi");
        qt.sync();
        QCOMPARE(ReadUserSettings().values.value("edi-station/antenna").toString(),
                 QString("9 el. yagi"));
        // Nothing of the save is left beside the file.
        QCOMPARE(snapshot(settings.folder()).size(), std::size_t{1});
    }

    // An own link stays a link; the file it leads to holds the settings.
    void anOwnLinkIsFollowed() {
        SettingsFolder settings;
        const fs::path kept = settings.root() / "kept.conf";
        writeBytes(kept, "[edi-station]\noperators=LZ2AB\n");
        fs::create_symlink(kept, settings.file());
        SaveUserSettings({{"edi-station/power", "100"}});
        QVERIFY(fs::is_symlink(settings.file()));
        QVERIFY(readBytes(kept).contains("power=100"));
        QCOMPARE(ReadUserSettings().values.value("edi-station/operators").toString(),
                 QString("LZ2AB"));
    }

    // A file that cannot be written is refused as a save is, and stays as it was.
    void anUnwritableFileIsRefusedAndKept() {
        SettingsFolder settings;
        writeBytes(settings.file(), "[edi-station]\noperators=LZ2AB\n");
        fs::permissions(settings.file(), fs::perms::owner_read);
        QVERIFY_THROWS_EXCEPTION(FileWriteError, SaveUserSettings({{"edi-station/power", "1"}}));
        QCOMPARE(readBytes(settings.file()), QByteArray("[edi-station]\noperators=LZ2AB\n"));
    }
};

// Another user's link, or another user's file, in this user's settings' place.
class UserSettingsOtherUserTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void anotherUsersLinkOrFileIsLeftAlone_data() {
        QTest::addColumn<bool>("link"); // nobody's link to a root-only file, or nobody's file
        QTest::newRow("another user's link") << true;
        QTest::newRow("another user's file") << false;
    }

    void anotherUsersLinkOrFileIsLeftAlone() {
        QFETCH(bool, link);
        SettingsFolder settings;
        const QByteArray secret = "[edi-station]\noperators=ROOTS-SECRET\n";
        const fs::path target = link ? settings.root() / "root-only.conf" : settings.file();
        writeBytes(target, secret);
        fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write);
        if (link) {
            fs::create_symlink(target, settings.file());
            QCOMPARE(::lchown(settings.file().c_str(), nobody().uid, nobody().gid), 0);
        } else {
            QCOMPARE(::chown(target.c_str(), nobody().uid, nobody().gid), 0);
        }
        const UserSettings read = ReadUserSettings();
        QVERIFY(read.values.isEmpty());
        QVERIFY2(read.problem.find(link ? "is a link of another user's"
                                        : "belongs to another user") != std::string::npos,
                 read.problem.c_str());
        QVERIFY_THROWS_EXCEPTION(SettingsRefusal, SaveUserSettings({{"edi-station/power", "1"}}));
        QCOMPARE(readBytes(target), secret);
        QCOMPARE(fs::is_symlink(settings.file()), link);
    }
};

int main(int argc, char** argv) {
    return tessarin::testing::RunWithOtherUserPart<UserSettingsTest, UserSettingsOtherUserTest>(
        argc, argv);
}
#include "user_settings_test.moc"
