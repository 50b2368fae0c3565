// SPDX-License-Identifier: GPL-3.0-or-later
// The known-stations folder judged as the recovery copies' folder is: a folder anyone may write
// is not read; and, played by "nobody" for root (--as-other-user, exit 77 when not root), a
// folder of another user's, another user's file in the folder and another user's link in it
// (to a file only root may read) are left alone and told, while this user's files are read.
#include "known_stations/known_stations_sources.h"
#include "support/file_fixtures.h"
#include "support/other_user_main.h"

#include <QTemporaryDir>
#include <QTest>
#include <string_view>
#include <unistd.h>

using namespace tessarin;
using namespace tessarin::testing;

namespace {

bool told(const KnownStationsLoad& load, std::string_view words) {
    for (const std::string& reason : load.refused)
        if (reason.find(words) != std::string::npos)
            return true;
    return false;
}

std::string allTold(const KnownStationsLoad& load) {
    std::string text;
    for (const std::string& reason : load.refused)
        text += reason + "\n";
    return text;
}

} // namespace

class KnownStationsFolderTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void theDirectoryHoldsItsMostCallsWhateverTheFiles();

    void aFolderAnyoneMayWriteIsNotRead() {
        QTemporaryDir data;
        const fs::path folder = fs::path(data.path().toStdString()) / "known-stations";
        fs::create_directory(folder);
        writeBytes(folder / "planted.txt", "S51ZO AA00AA\n");
        fs::permissions(folder, fs::perms::all);
        const KnownStationsLoad open = LoadKnownStations({folder, {}});
        QVERIFY2(told(open, "anyone may write"), allTold(open).c_str());
        QVERIFY(!open.stations.find("S51ZO"));
        // With the sticky bit each user's files are their own, as in /tmp.
        fs::permissions(folder, fs::perms::all | fs::perms::sticky_bit);
        QCOMPARE(LoadKnownStations({folder, {}}).stations.find("S51ZO")->locator,
                 std::string("AA00AA"));
    }
};

// However many files there are, the directory holds its most calls: a file's calls not known
// yet are left out beyond them, while the calls known are still brought up to date, and the
// files after are not read; each told.
void KnownStationsFolderTest::theDirectoryHoldsItsMostCallsWhateverTheFiles() {
    QTemporaryDir data;
    const fs::path root = data.path().toStdString();
    writeBytes(root / "first.txt", "YU7ZX KN05FJ 20230101\nS51ZO JN65\n");
    writeBytes(root / "second.txt", "LZ1JH KN12PQ\nYU7ZX KN05FK 20240101\nOE3XYZ JN88\n");
    writeBytes(root / "third.txt", "9A4V JN95KI\n");
    KnownStationSources sources{{}, {root / "first.txt", root / "second.txt", root / "third.txt"}};
    sources.mostCalls = 3;
    const KnownStationsLoad load = LoadKnownStations(sources);
    QCOMPARE(load.stations.size(), std::size_t{3});
    QCOMPARE(load.stations.find("YU7ZX")->locator, std::string("KN05FK"));
    QVERIFY(load.stations.find("LZ1JH"));
    QVERIFY(!load.stations.find("OE3XYZ"));
    QVERIFY(!load.stations.find("9A4V"));
    QVERIFY2(told(load, "second.txt is read in part: the known stations hold 3 calls at most, "
                        "and 1 of its entries are left out"),
             allTold(load).c_str());
    QVERIFY2(told(load, "third.txt is not read: the known stations hold 3 calls already"),
             allTold(load).c_str());
    QCOMPARE(load.filesRead, std::size_t{2});
    // The program's own limit.
    QCOMPARE(KnownStationSources{}.mostCalls, kMostKnownStations);
}

class KnownStationsOtherUserTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void anotherUsersFolderIsNotRead() {
        QTemporaryDir data;
        const fs::path folder = fs::path(data.path().toStdString()) / "tessarin" / "known-stations";
        fs::create_directories(folder);
        writeBytes(folder / "planted.txt", "S51ZO AA00AA\n");
        QCOMPARE(::chown(folder.parent_path().c_str(), nobody().uid, nobody().gid), 0);
        const KnownStationsLoad load = LoadKnownStations({folder, {}});
        QVERIFY2(told(load, "belongs to another user"), allTold(load).c_str());
        QVERIFY(!load.stations.find("S51ZO"));
        QCOMPARE(load.filesRead, std::size_t{0});
    }

    void anotherUsersFilesAndLinksAreLeftAlone() {
        QTemporaryDir data;
        const fs::path root = data.path().toStdString();
        const fs::path folder = root / "known-stations";
        fs::create_directory(folder);
        writeBytes(folder / "mine.txt", "YU7ZX KN05FJ\n");
        writeBytes(folder / "planted.txt", "S51ZO AA00AA\n");
        QCOMPARE(::chown((folder / "planted.txt").c_str(), nobody().uid, nobody().gid), 0);
        writeBytes(root / "root-only.txt", "OE3XYZ JN88\n");
        fs::permissions(root / "root-only.txt", fs::perms::owner_read | fs::perms::owner_write);
        fs::create_symlink(root / "root-only.txt", folder / "linked.txt");
        QCOMPARE(::lchown((folder / "linked.txt").c_str(), nobody().uid, nobody().gid), 0);
        const KnownStationsLoad load = LoadKnownStations({folder, {}});
        QVERIFY2(told(load, "planted.txt is not read: it belongs to another user"),
                 allTold(load).c_str());
        QVERIFY2(told(load, "linked.txt is not read: it is a link of another user's"),
                 allTold(load).c_str());
        QVERIFY(!load.stations.find("S51ZO"));
        QVERIFY(!load.stations.find("OE3XYZ"));
        QCOMPARE(load.stations.find("YU7ZX")->locator, std::string("KN05FJ"));
        QCOMPARE(load.filesRead, std::size_t{1});
    }
};

int main(int argc, char** argv) {
    return tessarin::testing::RunWithOtherUserPart<KnownStationsFolderTest,
                                                   KnownStationsOtherUserTest>(argc, argv);
}
#include "known_stations_folder_test.moc"
