// SPDX-License-Identifier: GPL-3.0-or-later
// The known stations on the entry row without a widget, or even an application: the hint beside
// the row, SQUARE filled on leaving STATION, the distance-and-bearing line, as tables; and the
// files read at start-up (the folder's by name, then the command line's, a refused file told
// while the others still count).
// moc cannot parse the C++20 library headers these bring in, and needs none of them.
#ifndef Q_MOC_RUN
#include "known_stations/known_stations_sources.h"
#include "presentation/station_hints.h"
#endif

#include <QTemporaryDir>
#include <QTest>
#include <filesystem>
#include <fstream>

using namespace tessarin;
namespace fs = std::filesystem;

namespace {

QString q(const std::string& text) {
    return QString::fromStdString(text);
}

fs::path writeFile(const fs::path& folder, const std::string& name, const std::string& text) {
    fs::create_directories(folder);
    const fs::path path = folder / name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

std::shared_ptr<const KnownStations> knownFrom(std::initializer_list<std::string> texts) {
    auto known = std::make_shared<KnownStations>();
    for (const std::string& text : texts)
        known->add(ReadKnownStationsText(text));
    return known;
}

std::string locatorOf(const KnownStations& known, std::string_view call) {
    const std::optional<KnownLocator> found = known.find(call);
    return found ? KnownLocatorText(*found) : "(unknown)";
}

// YU7ZX seen in two squares, the newer first; LZ1JH in one.
const std::string kOlderList = "YU7ZX KN05FK 20230506\nLZ1JH KN12PQ\n";
const std::string kNewerList = "YU7ZX KN05FJ 20240504\n";

} // namespace

class StationHintsTest : public QObject {
    Q_OBJECT

    StationHints hints_;

private Q_SLOTS:
    void initTestCase() { hints_.useKnownStations(knownFrom({kOlderList, kNewerList})); }

    // Every key in STATION or SQUARE: what shows beside the row and on the line.
    void whileTyping_data() {
        QTest::addColumn<QString>("station");
        QTest::addColumn<QString>("square");
        QTest::addColumn<QString>("own");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<QString>("line");
        const QString own = "KN04FR";
        QTest::newRow("nothing typed") << ""
                                       << "" << own << ""
                                       << "";
        QTest::newRow("a call not known") << "YT0B"
                                          << "" << own << ""
                                          << "";
        QTest::newRow("part of a known call") << "YU7Z"
                                              << "" << own << ""
                                              << "";
        QTest::newRow("known, sources disagree") << "YU7ZX"
                                                 << "" << own << "KN05FJ, also KN05FK"
                                                 << "";
        QTest::newRow("known, sources agree") << "LZ1JH"
                                              << "" << own << "KN12PQ"
                                              << "";
        QTest::newRow("lower case, spaces around") << " yu7zx "
                                                   << "" << own << "KN05FJ, also KN05FK"
                                                   << "";
        QTest::newRow("SQUARE as known, in lower case") << "YU7ZX"
                                                        << "kn05fj" << own << "KN05FJ, also KN05FK"
                                                        << "KN05FJ  74 km  0\u00B0";
        QTest::newRow("SQUARE typed otherwise") << "YU7ZX"
                                                << "KN05FK" << own << "known as KN05FJ, also KN05FK"
                                                << "KN05FK  78 km  0\u00B0";
        QTest::newRow("SQUARE half typed") << "LZ1JH"
                                           << "KN1" << own << "known as KN12PQ"
                                           << "";
        QTest::newRow("a four-character square") << ""
                                                 << "KN05" << own << ""
                                                 << "KN05  95 km  26\u00B0";
        QTest::newRow("no own square") << "YU7ZX"
                                       << "KN05FJ"
                                       << ""
                                       << "KN05FJ, also KN05FK"
                                       << "KN05FJ  no distance or bearing: the grid square on the "
                                          "set-up page is not a locator";
        // The squares are read as the score line and the files read them: an accent dropped,
        // so the line claims the distance the score counts (as from KN04FO, to KN05FO).
        QTest::newRow("own square with an accent") << ""
                                                   << "KN05FJ"
                                                   << "KN04F\u00D6"
                                                   << ""
                                                   << "KN05FJ  88 km  0\u00B0";
        QTest::newRow("SQUARE with an accent") << ""
                                               << "kn05f\u00F6" << own << ""
                                               << "KN05FO  97 km  0\u00B0";
        QTest::newRow("own square no locator") << ""
                                               << "KN05FJ"
                                               << "Sofia"
                                               << ""
                                               << "KN05FJ  no distance or bearing: the grid square "
                                                  "on the set-up page is not a locator";
    }
    void whileTyping() {
        QFETCH(QString, station);
        QFETCH(QString, square);
        QFETCH(QString, own);
        QFETCH(QString, hint);
        QFETCH(QString, line);
        const StationHintsView view =
            hints_.whileTyping(station.toStdString(), square.toStdString(), own.toStdString());
        QCOMPARE(q(view.knownLocator), hint);
        QCOMPARE(q(view.line.text), line);
        QVERIFY(!view.fillSquare);
        // The line's numbers are the ones it shows, for what else reads them (the map, a rotator).
        QCOMPARE(view.line.toStation.has_value(), line.contains(" km "));
    }

    // Leaving STATION: only an empty SQUARE is filled, and the line follows the filled square.
    void stationLeft_data() {
        QTest::addColumn<QString>("station");
        QTest::addColumn<QString>("square");
        QTest::addColumn<QString>("fill");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<QString>("line");
        QTest::newRow("known, SQUARE empty") << "yu7zx"
                                             << ""
                                             << "KN05FJ"
                                             << "KN05FJ, also KN05FK"
                                             << "KN05FJ  74 km  0\u00B0";
        QTest::newRow("known, SQUARE typed")
            << "YU7ZX"
            << "JN94US" << QString() << "known as KN05FJ, also KN05FK"
            << "JN94US  59 km  275\u00B0";
        QTest::newRow("known, SQUARE only spaces") << "LZ1JH"
                                                   << "  "
                                                   << "KN12PQ"
                                                   << "KN12PQ"
                                                   << "KN12PQ  321 km  134\u00B0";
        QTest::newRow("not known") << "YT0B"
                                   << "" << QString() << ""
                                   << "";
    }
    void stationLeft() {
        QFETCH(QString, station);
        QFETCH(QString, square);
        QFETCH(QString, fill);
        QFETCH(QString, hint);
        QFETCH(QString, line);
        const StationHintsView view =
            hints_.stationLeft(station.toStdString(), square.toStdString(), "KN04FR");
        QCOMPARE(view.fillSquare ? q(*view.fillSquare) : QString(), fill);
        QCOMPARE(q(view.knownLocator), hint);
        QCOMPARE(q(view.line.text), line);
    }

    // A square filled for a call belongs to that call: when STATION is corrected (a call typed
    // over one refused as a duplicate) it follows the new call, or is emptied for a call not
    // known; a square the operator typed or changed stays. Steps: "left CALL" leaves STATION
    // holding CALL, "call CALL" types it, "square TEXT" types SQUARE, "ready" is the next row.
    void aFilledSquareFollowsItsCall_data() {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("square");
        QTest::newRow("corrected to a known call")
            << QStringList{"left YU7ZX", "call LZ1JH"} << "KN12PQ";
        QTest::newRow("through a call not known, to a known one")
            << QStringList{"left YU7ZX", "call LZ1", "call LZ1JH"} << "KN12PQ";
        QTest::newRow("corrected to a call not known")
            << QStringList{"left YU7ZX", "call YT0B"} << "";
        QTest::newRow("the same call, spaces around it")
            << QStringList{"left YU7ZX", "call  YU7ZX "} << "KN05FJ";
        QTest::newRow("typed before the call")
            << QStringList{"square JN94US", "left YU7ZX", "call LZ1JH"} << "JN94US";
        QTest::newRow("changed after the fill")
            << QStringList{"left YU7ZX", "square KN05FK", "call LZ1JH"} << "KN05FK";
        QTest::newRow("emptied by the operator")
            << QStringList{"left YU7ZX", "square ", "call LZ1JH"} << "";
        QTest::newRow("the next row's call fills on leaving only")
            << QStringList{"left YU7ZX", "ready", "square ", "call LZ1JH"} << "";
    }
    void aFilledSquareFollowsItsCall() {
        QFETCH(QStringList, steps);
        QFETCH(QString, square);
        StationHints hints;
        hints.useKnownStations(knownFrom({kOlderList, kNewerList}));
        std::string station;
        std::string typedSquare;
        for (const QString& step : steps) {
            const QString value = step.section(' ', 1);
            StationHintsView view;
            if (step.startsWith("left ")) {
                station = value.toStdString();
                view = hints.stationLeft(station, typedSquare, "KN04FR");
            } else if (step.startsWith("call ")) {
                station = value.toStdString();
                view = hints.stationChanged(station, typedSquare, "KN04FR");
            } else if (step.startsWith("square ")) {
                typedSquare = value.toStdString();
            } else {
                hints.rowCleared();
            }
            if (view.fillSquare)
                typedSquare = *view.fillSquare;
        }
        QCOMPARE(q(typedSquare), square);
    }

    // Before the known stations arrive, or for an operator who names none, the row is as before
    // but for the line.
    void nothingKnownOffersNothing() {
        StationHints none;
        QVERIFY(!none.knowsStations());
        const StationHintsView view = none.stationLeft("YU7ZX", "", "KN04FR");
        QVERIFY(view.knownLocator.empty() && !view.fillSquare && view.line.text.empty());
    }

    void refusedFilesAreToldOnOneLine() {
        QCOMPARE(q(RefusedKnownStationsText({})), QString());
        QCOMPARE(q(RefusedKnownStationsText({"a.txt cannot be read: No such file or directory",
                                             "b.bin is not a list of known stations: it holds "
                                             "binary data, not text"})),
                 QString("Known stations: a.txt cannot be read: No such file or directory; b.bin "
                         "is not a list of known stations: it holds binary data, not text"));
        // A folder of 10,000 files of another kind named every one: 800 KB on one line, in its
        // tooltip and to a screen reader. A line break or an escape in a file's name broke the
        // line in two and reached the screen.
        std::vector<std::string> many;
        for (int i = 0; i < 10000; ++i)
            many.push_back("f" + std::to_string(i) + " cannot be read: Permission denied");
        many[1] = "a\nb\x1B[31m.txt cannot be read: Permission denied";
        QCOMPARE(
            q(RefusedKnownStationsText(many)),
            QString("Known stations: f0 cannot be read: Permission denied; a?b?[31m.txt cannot "
                    "be read: Permission denied; f2 cannot be read: Permission denied; and "
                    "9,997 more files refused"));
        many.resize(4);
        QVERIFY(q(RefusedKnownStationsText(many)).endsWith("; and 1 more file refused"));
    }

    void folderFollowsXdgDataHome_data() {
        QTest::addColumn<QString>("xdg");
        QTest::addColumn<QString>("home");
        QTest::addColumn<QString>("folder");
        QTest::newRow("XDG_DATA_HOME") << "/data"
                                       << "/home/op"
                                       << "/data/tessarin/known-stations";
        QTest::newRow("unset") << QString() << "/home/op"
                               << "/home/op/.local/share/tessarin/known-stations";
        QTest::newRow("empty") << ""
                               << "/home/op"
                               << "/home/op/.local/share/tessarin/known-stations";
        QTest::newRow("relative, ignored") << "data"
                                           << "/home/op"
                                           << "/home/op/.local/share/tessarin/known-stations";
        QTest::newRow("no home") << QString() << QString() << "";
    }
    void folderFollowsXdgDataHome() {
        QFETCH(QString, xdg);
        QFETCH(QString, home);
        QFETCH(QString, folder);
        const std::string xdgText = xdg.toStdString();
        const std::string homeText = home.toStdString();
        QCOMPARE(q(KnownStationsFolder(xdg.isNull() ? nullptr : xdgText.c_str(),
                                       home.isNull() ? nullptr : homeText.c_str())
                       .string()),
                 folder);
    }

    // The folder's files by name, then the command line's, the later winning where undated; a
    // refused file is named once and the others count; hidden files and backups are not read.
    void filesAreReadInOrderAndARefusedOneIsTold() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const fs::path root = dir.path().toStdString();
        const fs::path folder = root / "known-stations";
        writeFile(folder, "b-newer.txt", "OE3XYZ JN88EF\n");
        writeFile(folder, "a-older.txt", "OE3XYZ JN88AA\nDL1ABC JO62QM\n");
        writeFile(folder, ".hidden", "DL1ABC JO00AA\n");
        writeFile(folder, "list.txt~", "DL1ABC JO00AA\n");
        writeFile(folder, "noise.bin",
                  std::string("\x7F"
                              "ELF\0\0\0\1",
                              8));
        fs::create_directory(folder / "sub");
        const fs::path named = writeFile(root, "named.txt", "OE3XYZ JN88GG\n");
        const fs::path missing = root / "missing.txt";

        QVERIFY(HasKnownStations({folder, {}}));
        const KnownStationsLoad load = LoadKnownStations({folder, {named, missing}});
        QCOMPARE(load.filesRead, std::size_t(3));
        QCOMPARE(q(locatorOf(load.stations, "OE3XYZ")), QString("JN88GG, also JN88EF"));
        QCOMPARE(q(locatorOf(load.stations, "DL1ABC")), QString("JO62QM"));
        QCOMPARE(load.refused.size(), std::size_t(2));
        QVERIFY(q(load.refused[0]).contains("noise.bin is not a list of known stations"));
        QVERIFY(q(load.refused[1]).contains("missing.txt cannot be read"));
    }

    // No file named and no folder: nothing to read, so nothing is started.
    void nothingToReadWithoutFilesOrFolder() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const fs::path absent = fs::path(dir.path().toStdString()) / "known-stations";
        QVERIFY(!HasKnownStations({absent, {}}));
        QVERIFY(!HasKnownStations({{}, {}}));
        QVERIFY(HasKnownStations({absent, {absent / "named.txt"}}));
        const KnownStationsLoad load = LoadKnownStations({absent, {}});
        QCOMPARE(load.stations.size(), std::size_t(0));
        QVERIFY(load.refused.empty());
    }

    // The end of the program does not wait for files not yet begun.
    void aStopEndsTheReadingBetweenFiles() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const fs::path root = dir.path().toStdString();
        const fs::path file = writeFile(root, "list.txt", "OE3XYZ JN88EF\n");
        std::stop_source stop;
        stop.request_stop();
        QCOMPARE(LoadKnownStations({{}, {file, file}}, stop.get_token()).filesRead, std::size_t(0));
    }
};

QTEST_APPLESS_MAIN(StationHintsTest)
#include "station_hints_test.moc"
