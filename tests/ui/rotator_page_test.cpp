// SPDX-License-Identifier: GPL-3.0-or-later
// The entry page turning the antenna: Hamlib's simulated rotator (model 1, which turns about
// 6° a second) behind a rotctld that each test starts on the loopback, the page driving it
// through Hamlib's network driver (model 2) as the program does with --rot-model 2, and its
// heading read back through a second rotctl client.
#include "support/hamlib_daemon.h"
#include "support/heartbeat.h"
#include "support/page_test_fixture.h"
#include "ui/map_window.h"

#include <QLabel>
#include <QRegularExpression>
#include <cmath>
#include <filesystem>
#include <fstream>

namespace {

using namespace tessarin::testing;

// The own locator and two stations' squares, with the bearings the page gives them.
const QString kOwnLocator = QStringLiteral("KN12PQ");
const QString kNorthEast = QStringLiteral("KN24AA"); // 22°
const QString kSouthEast = QStringLiteral("KN22AA"); // 140°
const QString kNorthWest = QStringLiteral("KN09");   // 348°

// A turn of up to 150° at 6° a second, on a busy machine.
constexpr int kTurnMs = 60000;
// A failed read waits out Hamlib's time-out, the next try the pause after it.
constexpr int kNoticeMs = 10000;

class SimulatedRotator : public HamlibDaemon {
public:
    // Hamlib's dummy turns from −180 to 450 unless given another range.
    explicit SimulatedRotator(QStringList range = {})
        : HamlibDaemon("rotctld", "rotctl", QStringList{"-m", "1"} + range, {"p"}) {}

    // The azimuth the rotator reports to another client.
    std::optional<double> azimuth() const {
        const std::optional<QByteArray> answer = ask({"p"});
        if (!answer)
            return std::nullopt;
        bool read = false;
        const double value = answer->split('\n').value(0).trimmed().toDouble(&read);
        return read ? std::optional<double>(value) : std::nullopt;
    }
};

} // namespace

class RotatorPageTest : public PageTest {
    Q_OBJECT

    std::unique_ptr<SimulatedRotator> rotator_;

    // The distance-and-bearing line, the antenna's part on its second row.
    QLabel* line() { return child<QLabel>(pages_->entry, "DistanceAndBearing"); }
    struct Antenna {
        QLabel* line;
        QString text() const { return line->text().section('\n', 1); }
    };
    Antenna antenna() { return {line()}; }
    QLineEdit* square() { return pages_->edit("Edit7"); }

    // The page drives the rotator and has begun a log from the own locator; the antenna stands
    // at north.
    void beginWithRotator(QStringList range = {}, tessarin::KnownStationSources known = {}) {
        rotator_ = std::make_unique<SimulatedRotator>(std::move(range));
        QVERIFY(rotator_->start());
        pages_.reset();
        pages_ = std::make_unique<ProgramPages>(
            std::nullopt, std::move(known),
            tessarin::RotatorOptions{2, rotator_->address().toStdString(), {}});
        QVERIFY(pages_->begin({"CONTEST", "E71W", "", "", "", "", "", kOwnLocator}));
        QTRY_COMPARE(antenna().text(), QStringLiteral("antenna 0°"));
    }

    // Ctrl+R from SQUARE, where the cursor stays.
    void pressTurnKey() {
        QVERIFY(square()->hasFocus());
        QTest::keyClick(square(), Qt::Key_R, Qt::ControlModifier);
        QVERIFY(square()->hasFocus());
    }

    void expectAzimuthNear(double expected) {
        const std::optional<double> azimuth = rotator_->azimuth();
        QVERIFY(azimuth);
        QVERIFY2(std::fabs(*azimuth - expected) <= 2,
                 qPrintable(QStringLiteral("azimuth %1, expected %2").arg(*azimuth).arg(expected)));
    }

private Q_SLOTS:
    void cleanup() {
        pages_.reset();
        rotator_.reset();
    }

    // The antenna turns to the typed square's bearing, its heading shown as it turns; a second
    // Ctrl+R stops a turn under way where it is.
    void turnsToTheBearingAndStops() {
        beginWithRotator();
        pages_->typeInto(square(), kNorthEast);
        pressTurnKey();
        QCOMPARE(antenna().text(), QStringLiteral("turning the antenna to 22°"));
        // One line, which a screen reader reads by its name: the station's bearing above, the
        // antenna below.
        QCOMPARE(line()->accessibleName(), QStringLiteral("distance and bearing"));
        QVERIFY2(line()->text().startsWith("KN24AA  ") && line()->text().contains("  22°\n"),
                 qPrintable(line()->text()));
        const QRegularExpression turning(
            QStringLiteral("^antenna ([1-9]|1[0-9])°, turning to 22°$"));
        QTRY_VERIFY_WITH_TIMEOUT(turning.match(antenna().text()).hasMatch(), kTurnMs);
        QTRY_COMPARE_WITH_TIMEOUT(antenna().text(), QStringLiteral("antenna 22°"), kTurnMs);
        expectAzimuthNear(22);
        QVERIFY(square()->hasFocus());
        // The map, opened now, draws the antenna's beam that way, and follows it from then on.
        QTest::keyClick(square(), Qt::Key_M, Qt::ControlModifier);
        auto* map = pages_->entry.findChild<tessarin::MapWindow*>();
        QVERIFY(map);
        QVERIFY(map->content().antennaHeading());
        QVERIFY(std::fabs(*map->content().antennaHeading() - 22) <= 2);
        map->close();
        pages_->entry.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&pages_->entry));

        pages_->typeInto(square(), kSouthEast);
        pressTurnKey();
        QCOMPARE(antenna().text(), QStringLiteral("turning the antenna to 140°"));
        QTRY_VERIFY_WITH_TIMEOUT(antenna().text().endsWith(", turning to 140°"), kTurnMs);
        pressTurnKey();
        QCOMPARE(antenna().text(), QStringLiteral("stopping the antenna"));
        const QRegularExpression standing(QStringLiteral("^antenna [0-9]+°$"));
        QTRY_VERIFY_WITH_TIMEOUT(standing.match(antenna().text()).hasMatch(), kNoticeMs);
        const std::optional<double> stopped = rotator_->azimuth();
        QVERIFY(stopped && *stopped < 130);
        QTest::qWait(1500);
        expectAzimuthNear(*stopped);
        QVERIFY(std::fabs(*map->content().antennaHeading() - *stopped) <= 2);
        QCOMPARE(antenna().text(),
                 QStringLiteral("antenna %1°").arg(static_cast<int>(std::lround(*stopped))));
    }

    // A rotator that counts west of south as negative gets a negative azimuth for a bearing past
    // 180°, and the page still shows the bearing.
    void halfTurnEachWayGetsANegativeAzimuth() {
        beginWithRotator({"-C", "min_az=-180,max_az=180"});
        pages_->typeInto(square(), kNorthWest);
        pressTurnKey();
        QCOMPARE(antenna().text(), QStringLiteral("turning the antenna to 348°"));
        QTRY_COMPARE_WITH_TIMEOUT(antenna().text(), QStringLiteral("antenna 348°"), kTurnMs);
        expectAzimuthNear(-12);
    }

    // A known station's locator, filled into SQUARE on leaving STATION, points the antenna too.
    void turnsToAKnownStation() {
        const std::filesystem::path list = std::filesystem::absolute("known.txt");
        std::ofstream(list) << "LZ1ZZ KN24AA\n";
        beginWithRotator({}, tessarin::KnownStationSources{{}, {list}});
        QVERIFY(QTest::qWaitFor([this] { return pages_->program.knownStationsRead(); }, 10000));
        pages_->typeInto(pages_->edit("Edit4"), QStringLiteral("LZ1ZZ"));
        QTest::keyClick(pages_->edit("Edit4"), Qt::Key_Tab);
        QCOMPARE(square()->text(), QStringLiteral("KN24AA"));
        QLineEdit* report = pages_->edit("Edit5");
        QVERIFY(report->hasFocus());
        QTest::keyClick(report, Qt::Key_R, Qt::ControlModifier);
        QVERIFY(report->hasFocus());
        QCOMPARE(antenna().text(), QStringLiteral("turning the antenna to 22°"));
        QTRY_COMPARE_WITH_TIMEOUT(antenna().text(), QStringLiteral("antenna 22°"), kTurnMs);
        expectAzimuthNear(22);
    }

    // Without a square, or without a rotator, the key says why, on the line and once.
    void keySaysWhyNot() {
        QVERIFY(pages_->begin({"CONTEST", "E71W", "", "", "", "", "", kOwnLocator}));
        pages_->typeInto(square(), kNorthEast);
        pressTurnKey();
        QCOMPARE(antenna().text(), QStringLiteral("no rotator: start Tessarin with --rot-model"));
        QVERIFY(!QApplication::activeModalWidget());

        beginWithRotator();
        pages_->typeInto(square(), QStringLiteral("59"));
        pressTurnKey();
        QCOMPARE(antenna().text(), QStringLiteral("no bearing: type the station's square"));
        QVERIFY(!QApplication::activeModalWidget());
        QTest::qWait(2500);
        expectAzimuthNear(0);
    }

    // A rotator that stops answering (rotctld stopped, as a controller that hangs): the page
    // answers keys at once, is told once, and hears when the rotator is back.
    void silentRotatorLeavesThePageResponsive() {
        beginWithRotator();
        QLineEdit* station = pages_->edit("Edit4");
        QTest::mouseClick(station, Qt::LeftButton);
        Heartbeat heartbeat;
        rotator_->pause();
        const QString silent = QStringLiteral("rotator not answering: Communication timed out");
        QElapsedTimer waited;
        waited.start();
        QString typed;
        while (antenna().text() != silent && waited.elapsed() < kNoticeMs) {
            const char key = static_cast<char>('A' + typed.size() % 26);
            QTest::keyClick(station, key);
            typed += QLatin1Char(key);
            QCOMPARE(station->text(), typed);
            QTest::qWait(20);
        }
        QCOMPARE(antenna().text(), silent);
        // Further failed tries tell nothing new; the key says why it does nothing.
        QTest::qWait(4000);
        QCOMPARE(antenna().text(), silent);
        QTest::keyClick(station, Qt::Key_R, Qt::ControlModifier);
        QCOMPARE(antenna().text(), silent);
        QVERIFY(station->hasFocus());
        qInfo("while the rotator was silent the page was held up at most %lld ms (longest gap "
              "between two 5 ms timer ticks, other programs' turns included: %lld ms)",
              heartbeat.longestBlockMs(), heartbeat.longestGapMs());
        // A page that waited on the rotator would be held a second at each try.
        QVERIFY2(heartbeat.longestBlockMs() < 500,
                 qPrintable(QString::number(heartbeat.longestBlockMs())));
        rotator_->resume();
        QTRY_COMPARE_WITH_TIMEOUT(antenna().text(), QStringLiteral("antenna 0°"), kNoticeMs);
    }

    void restartedRotatorIsFoundAgain() {
        beginWithRotator();
        rotator_->stop();
        QTRY_COMPARE_WITH_TIMEOUT(antenna().text(),
                                  QStringLiteral("rotator not answering: IO error"), kNoticeMs);
        QVERIFY(rotator_->start());
        QTRY_COMPARE_WITH_TIMEOUT(antenna().text(), QStringLiteral("antenna 0°"), kNoticeMs);
        pages_->typeInto(square(), kNorthEast);
        pressTurnKey();
        QTRY_COMPARE_WITH_TIMEOUT(antenna().text(), QStringLiteral("antenna 22°"), kTurnMs);
        expectAzimuthNear(22);
    }
};

QTEST_MAIN(RotatorPageTest)
#include "rotator_page_test.moc"
