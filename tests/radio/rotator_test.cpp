// SPDX-License-Identifier: GPL-3.0-or-later
// The rotator's rules without a rotator: the azimuth a bearing is turned to within Hamlib's
// range of the rotator (the shorter way round where the range overlaps itself), the heading as
// the page shows it, and what the turn key does at each point of the rotator's state.
#include "radio/rotator_rules.h"
#include "radio/rotator_state.h"

#include <QTest>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

using tessarin::AzimuthRange;
using tessarin::RadioStatus;
using tessarin::RotatorAnswer;
using tessarin::RotatorChange;
using tessarin::RotatorCommand;
using tessarin::RotatorPress;

namespace {

constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

std::optional<double> Given(double value) {
    return std::isnan(value) ? std::nullopt : std::optional<double>(value);
}

const RadioStatus kAnswering{true, "rotator answering"};

RotatorAnswer Standing(double heading, AzimuthRange range = {}) {
    return {kAnswering, heading, range, std::nullopt};
}

RotatorAnswer Turning(double heading, double to, AzimuthRange range = {}) {
    return {kAnswering, heading, range, to};
}

RotatorCommand TurnTo(double azimuth) {
    return {RotatorCommand::Kind::TurnTo, azimuth};
}

const RotatorCommand kStop{RotatorCommand::Kind::Stop, 0};

std::string Describe(const RotatorPress& press) {
    std::string text = "'" + press.said + "'";
    if (press.command)
        text += press.command->kind == RotatorCommand::Kind::Stop
                    ? " stop"
                    : " turn to " + std::to_string(press.command->azimuth);
    return text;
}

std::string Describe(const RotatorChange& change) {
    return "line '" + change.line.value_or("(same)") + "' status '" +
           (change.status ? change.status->text : "(same)") + "'";
}

} // namespace

class RotatorTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void targetAzimuth_data() {
        QTest::addColumn<int>("bearing");
        QTest::addColumn<double>("min");
        QTest::addColumn<double>("max");
        QTest::addColumn<double>("heading");
        QTest::addColumn<double>("target");
        // 0…360: the bearing itself; 0 and 360 are both north, the nearer one is taken.
        QTest::newRow("0..360") << 127 << 0.0 << 360.0 << 10.0 << 127.0;
        QTest::newRow("0..360, north from the west") << 0 << 0.0 << 360.0 << 300.0 << 360.0;
        QTest::newRow("0..360, north from the east") << 0 << 0.0 << 360.0 << 20.0 << 0.0;
        // −180…180: west of south is negative.
        QTest::newRow("-180..180, east") << 90 << -180.0 << 180.0 << 0.0 << 90.0;
        QTest::newRow("-180..180, past 180") << 200 << -180.0 << 180.0 << 0.0 << -160.0;
        QTest::newRow("-180..180, north-west") << 350 << -180.0 << 180.0 << kNone << -10.0;
        QTest::newRow("-180..180, south from the east") << 180 << -180.0 << 180.0 << 120.0 << 180.0;
        QTest::newRow("-180..180, south from the west")
            << 180 << -180.0 << 180.0 << -120.0 << -180.0;
        // 0…450: the overlap from north to east is reached either way; the shorter is taken.
        QTest::newRow("0..450, 30 from 10") << 30 << 0.0 << 450.0 << 10.0 << 30.0;
        QTest::newRow("0..450, 30 from 350") << 30 << 0.0 << 450.0 << 350.0 << 390.0;
        QTest::newRow("0..450, 30 from 200") << 30 << 0.0 << 450.0 << 200.0 << 30.0;
        QTest::newRow("0..450, 80 from 300") << 80 << 0.0 << 450.0 << 300.0 << 440.0;
        QTest::newRow("0..450, 30, heading unknown") << 30 << 0.0 << 450.0 << kNone << 30.0;
        QTest::newRow("0..450, edge") << 90 << 0.0 << 450.0 << 400.0 << 450.0;
        QTest::newRow("0..450, outside the overlap") << 200 << 0.0 << 450.0 << 440.0 << 200.0;
        // 90…450: a rotator whose stop is in the east.
        QTest::newRow("90..450, north") << 0 << 90.0 << 450.0 << 200.0 << 360.0;
        QTest::newRow("90..450, east from the north") << 90 << 90.0 << 450.0 << 400.0 << 450.0;
        QTest::newRow("90..450, east from the south") << 90 << 90.0 << 450.0 << 150.0 << 90.0;
        QTest::newRow("90..450, north-east") << 45 << 90.0 << 450.0 << 100.0 << 405.0;
        // −180…540: three ways to the same bearing.
        QTest::newRow("-180..540 from 300") << 10 << -180.0 << 540.0 << 300.0 << 370.0;
        QTest::newRow("-180..540 from -100") << 10 << -180.0 << 540.0 << -100.0 << 10.0;
        // Bearings the range does not hold.
        QTest::newRow("0..180, west") << 270 << 0.0 << 180.0 << 0.0 << kNone;
        QTest::newRow("90..270, north") << 0 << 90.0 << 270.0 << 100.0 << kNone;
        QTest::newRow("90..270, south") << 180 << 90.0 << 270.0 << 100.0 << 180.0;
        // Hamlib's limits come as text with decimals; a target at the edge is kept inside it,
        // where Hamlib would refuse it.
        QTest::newRow("0..359.999999, north from the west")
            << 0 << 0.0 << 359.999999 << 350.0 << 359.999999;
        QTest::newRow("-179.9995..180, south from the west")
            << 180 << -179.9995 << 180.0 << -100.0 << -179.9995;
    }
    void targetAzimuth() {
        QFETCH(int, bearing);
        QFETCH(double, min);
        QFETCH(double, max);
        QFETCH(double, heading);
        QFETCH(double, target);
        const std::optional<double> found =
            tessarin::TargetAzimuth(bearing, AzimuthRange{min, max}, Given(heading));
        QCOMPARE(found, Given(target));
    }

    void usableRange() {
        QCOMPARE(tessarin::UsableRange(-180, 180), (AzimuthRange{-180, 180}));
        QCOMPARE(tessarin::UsableRange(0, 450), (AzimuthRange{0, 450}));
        const AzimuthRange whole{0, 360};
        QCOMPARE(tessarin::UsableRange(std::nullopt, 450), whole);
        QCOMPARE(tessarin::UsableRange(0, std::nullopt), whole);
        QCOMPARE(tessarin::UsableRange(0, 0), whole);
        QCOMPARE(tessarin::UsableRange(180, -180), whole);
        QCOMPARE(tessarin::UsableRange(kNone, 360), whole);
        QCOMPARE(tessarin::UsableRange(0, std::numeric_limits<double>::infinity()), whole);
        QCOMPARE(tessarin::UsableRange(-1e9, 1e9), whole);
    }

    void headingText_data() {
        QTest::addColumn<double>("heading");
        QTest::addColumn<double>("turningTo");
        QTest::addColumn<QString>("text");
        QTest::newRow("standing") << 127.0 << kNone << "antenna 127°";
        QTest::newRow("rounded") << 126.5 << kNone << "antenna 127°";
        QTest::newRow("north, almost a turn") << 359.6 << kNone << "antenna 0°";
        QTest::newRow("west of south, negative") << -90.0 << kNone << "antenna 270°";
        QTest::newRow("just west of north") << -0.4 << kNone << "antenna 0°";
        QTest::newRow("past north") << 420.0 << kNone << "antenna 60°";
        QTest::newRow("turning") << 12.0 << 390.0 << "antenna 12°, turning to 30°";
        QTest::newRow("turning west") << -3.0 << -160.0 << "antenna 357°, turning to 200°";
    }
    void headingText() {
        QFETCH(double, heading);
        QFETCH(double, turningTo);
        QFETCH(QString, text);
        QCOMPARE(QString::fromStdString(tessarin::HeadingText(heading, Given(turningTo))), text);
    }

    // The turn key and the rotator's answers, in the order an operator meets them.
    void aTurnStepByStep() {
        tessarin::RotatorState state;
        const AzimuthRange halfWest{-180, 180};
        auto expectPress = [&](std::optional<int> bearing, const RotatorPress& expected) {
            const RotatorPress press = state.press(bearing);
            QVERIFY2(press == expected,
                     (Describe(press) + ", expected " + Describe(expected)).c_str());
        };
        auto expectHeard = [&](const RotatorAnswer& answer, const RotatorChange& expected) {
            const RotatorChange change = state.hear(answer);
            QVERIFY2(change == expected,
                     (Describe(change) + ", expected " + Describe(expected)).c_str());
        };
        expectPress(200, {std::nullopt, "rotator not answering yet"});
        expectHeard(Standing(0, halfWest), {"antenna 0°", kAnswering});
        expectHeard(Standing(0, halfWest), {});
        expectPress(std::nullopt, {std::nullopt, "no bearing: type the station's square"});
        // The key's word stays for two answers of a standing antenna, then the heading is back.
        expectHeard(Standing(0, halfWest), {});
        expectHeard(Standing(0, halfWest), {});
        expectHeard(Standing(0, halfWest), {"antenna 0°", {}});
        expectPress(200, {TurnTo(-160), "turning the antenna to 200°"});
        // Asked and not yet heard: the key stops it already.
        expectPress(200, {kStop, "stopping the antenna"});
        expectPress(200, {TurnTo(-160), "turning the antenna to 200°"});
        expectHeard(Turning(-3, -160, halfWest), {"antenna 357°, turning to 200°", {}});
        expectHeard(Turning(-3.2, -160, halfWest), {});
        expectPress(200, {kStop, "stopping the antenna"});
        expectHeard(Standing(-6, halfWest), {"antenna 354°", {}});
        expectPress(20, {TurnTo(20), "turning the antenna to 20°"});
        // A rotator that stops answering is told once, and the key says so.
        const RadioStatus silent{false, "rotator not answering: Communication timed out"};
        expectHeard({silent}, {silent.text, silent});
        expectHeard({silent}, {});
        expectPress(20, {std::nullopt, silent.text});
        // Found again, standing where it was left; a narrow range refuses a bearing.
        expectHeard(Standing(10, {0, 180}), {"antenna 10°", kAnswering});
        expectPress(270, {std::nullopt, "270° is outside the rotator's range, 0° to 180°"});
        // A page built now shows the word; a change (the antenna turned by another program) ends
        // it.
        QCOMPARE(QString::fromStdString(state.line()),
                 QStringLiteral("270° is outside the rotator's range, 0° to 180°"));
        expectHeard(Standing(30, {0, 180}), {"antenna 30°", {}});
    }

    void pressWithoutRotator() {
        const RotatorPress press = tessarin::PressWithoutRotator();
        QVERIFY(!press.command);
        QCOMPARE(QString::fromStdString(press.said),
                 QStringLiteral("no rotator: start Tessarin with --rot-model"));
    }
};

QTEST_APPLESS_MAIN(RotatorTest)
#include "rotator_test.moc"
