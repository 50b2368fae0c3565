// SPDX-License-Identifier: GPL-3.0-or-later
// Coastlines and borders read from Debian's GSHHG files through the netCDF library: places
// known to lie on a coast or a border are on a line, places inland or at sea are not, and what
// cannot be read says why.
#ifndef Q_MOC_RUN
#include "shorelines/shorelines.h"
#endif

#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <fstream>

using namespace tessarin;

namespace {

// The distance in degrees from the place to the nearest line (on a plane around the place,
// good enough within a degree or two).
double nearestDegrees(const GeoLines& lines, GeoPoint place) {
    const double shrink = std::cos(place.latitude * 3.14159265358979 / 180);
    const auto plane = [&](GeoPoint p) {
        return std::pair((p.longitude - place.longitude) * shrink, p.latitude - place.latitude);
    };
    double best = 1e9;
    for (const std::vector<GeoPoint>& line : lines) {
        for (std::size_t i = 1; i < line.size(); ++i) {
            const auto [ax, ay] = plane(line[i - 1]);
            const auto [bx, by] = plane(line[i]);
            const double length = (bx - ax) * (bx - ax) + (by - ay) * (by - ay);
            const double t = length > 0
                                 ? std::clamp(-(ax * (bx - ax) + ay * (by - ay)) / length, 0.0, 1.0)
                                 : 0.0;
            best = std::min(best, std::hypot(ax + t * (bx - ax), ay + t * (by - ay)));
        }
    }
    return best;
}

} // namespace

class ShorelinesTest : public QObject {
    Q_OBJECT

    Shorelines read_;

private Q_SLOTS:
    void initTestCase() {
        read_ = ReadShorelines();
        QVERIFY2(read_.problem.empty(), read_.problem.c_str());
    }

    void linesLieWhereTheCoastsAndBordersAre_data() {
        QTest::addColumn<bool>("border");
        QTest::addColumn<double>("latitude");
        QTest::addColumn<double>("longitude");
        QTest::addColumn<bool>("onALine");
        // Within 0.15° (about 15 km) of a coast point, or farther than 1°.
        QTest::newRow("Varna, Black Sea") << false << 43.20 << 27.95 << true;
        QTest::newRow("Dover") << false << 51.12 << 1.33 << true;
        QTest::newRow("Split, Adriatic") << false << 43.51 << 16.44 << true;
        QTest::newRow("Cape Town") << false << -33.93 << 18.42 << true;
        QTest::newRow("Sapporo, east of 140°") << false << 43.17 << 141.30 << true;
        QTest::newRow("Seattle, west of 0°") << false << 47.60 << -122.34 << true;
        QTest::newRow("Kraków, inland") << false << 50.06 << 19.94 << false;
        QTest::newRow("mid Atlantic") << false << 40.0 << -40.0 << false;
        // The Danube between Bulgaria and Romania; the middle of France is far from any border.
        QTest::newRow("Danube border at Nikopol") << true << 43.71 << 24.89 << true;
        QTest::newRow("Bourges, far from a border") << true << 47.08 << 2.40 << false;
    }

    void linesLieWhereTheCoastsAndBordersAre() {
        QFETCH(bool, border);
        QFETCH(double, latitude);
        QFETCH(double, longitude);
        QFETCH(bool, onALine);
        const double nearest =
            nearestDegrees(border ? read_.borders : read_.coasts, {latitude, longitude});
        if (onALine)
            QVERIFY2(nearest < 0.15, qPrintable(QString::number(nearest)));
        else
            QVERIFY2(nearest > 0.5, qPrintable(QString::number(nearest)));
    }

    void everyPointIsOnTheGlobe() {
        QVERIFY(read_.coasts.size() > 1000 && read_.borders.size() > 100);
        for (const GeoLines* lines : {&read_.coasts, &read_.borders}) {
            for (const std::vector<GeoPoint>& line : *lines) {
                for (const GeoPoint& point : line) {
                    QVERIFY(point.latitude >= -90 && point.latitude <= 90);
                    QVERIFY(point.longitude >= -180 && point.longitude <= 180);
                }
            }
        }
    }

    void whatCannotBeReadSaysWhy() {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const std::filesystem::path path = folder.path().toStdString();
        const Shorelines missing = ReadShorelines(path);
        QVERIFY(missing.coasts.empty());
        QVERIFY2(missing.problem.find("binned_GSHHS_l.nc") != std::string::npos,
                 missing.problem.c_str());
        std::ofstream(path / "binned_GSHHS_l.nc") << "not netCDF at all";
        const Shorelines damaged = ReadShorelines(path);
        QVERIFY(damaged.coasts.empty() && !damaged.problem.empty());
        // A netCDF file of another kind: the variable it lacks is named.
        try {
            ReadBinnedLines(QFINDTESTDATA("../fixtures/not-shorelines.nc").toStdString(), 1);
            QFAIL("read a file without bins");
        } catch (const std::runtime_error& error) {
            QVERIFY2(std::string(error.what()).find("Bin_size_in_minutes") != std::string::npos,
                     error.what());
        }
    }
};

QTEST_APPLESS_MAIN(ShorelinesTest)
#include "shorelines_test.moc"
