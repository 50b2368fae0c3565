// SPDX-License-Identifier: GPL-3.0-or-later
// The radio's rules without a radio: the frequency as FREQ shows it, the report offered for a
// mode, the pause between tries, what is told about a serial device that cannot be used, and
// Hamlib loaded or not.
#include "file_fixtures.h"
#include "hamlib_library.h"
#include "radio_poller.h"
#include "radio_rules.h"

#include <QTest>
#include <cmath>
#include <hamlib/rig.h>
#include <limits>

using tessarin::testing::runAsNobody;

class RadioTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void frequencyText_data() {
        QTest::addColumn<double>("hertz");
        QTest::addColumn<QString>("text");
        QTest::newRow("2 m") << 144300000.0 << "144.300";
        QTest::newRow("70 cm") << 432200000.0 << "432.200";
        QTest::newRow("23 cm, four digits of MHz") << 1296200000.0 << "1296.200";
        QTest::newRow("6 m") << 50150000.0 << "50.150";
        QTest::newRow("3 cm") << 10368100000.0 << "10368.100";
        QTest::newRow("below 1 MHz") << 475000.0 << "0.475";
        QTest::newRow("rounded up to the kHz") << 144299600.0 << "144.300";
        QTest::newRow("rounded down to the kHz") << 144300499.0 << "144.300";
        QTest::newRow("rounding carries into the MHz") << 144999700.0 << "145.000";
        QTest::newRow("zero") << 0.0 << "";
        QTest::newRow("negative") << -144300000.0 << "";
        QTest::newRow("not a number") << std::nan("") << "";
        QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << "";
        QTest::newRow("beyond any band") << 1e15 << "";
    }
    void frequencyText() {
        QFETCH(double, hertz);
        QFETCH(QString, text);
        const std::optional<std::string> shown = tessarin::FrequencyText(hertz);
        QCOMPARE(shown ? QString::fromStdString(*shown) : QString(), text);
    }

    void offeredReport_data() {
        QTest::addColumn<quint64>("hamlibMode");
        QTest::addColumn<QString>("report");
        QTest::newRow("CW") << quint64(RIG_MODE_CW) << "599";
        QTest::newRow("CW reverse") << quint64(RIG_MODE_CWR) << "599";
        QTest::newRow("USB") << quint64(RIG_MODE_USB) << "59";
        QTest::newRow("LSB") << quint64(RIG_MODE_LSB) << "59";
        QTest::newRow("FM") << quint64(RIG_MODE_FM) << "59";
        QTest::newRow("AM") << quint64(RIG_MODE_AM) << "59";
        QTest::newRow("RTTY") << quint64(RIG_MODE_RTTY) << "59";
        QTest::newRow("data on USB") << quint64(RIG_MODE_PKTUSB) << "59";
        QTest::newRow("no mode") << quint64(RIG_MODE_NONE) << "59";
    }
    void offeredReport() {
        QFETCH(quint64, hamlibMode);
        QFETCH(QString, report);
        QCOMPARE(QString::fromStdString(
                     std::string(tessarin::OfferedReport(tessarin::ModeOf(hamlibMode)))),
                 report);
    }

    void retryPauseGrowsToAFewSeconds() {
        using std::chrono::milliseconds;
        QCOMPARE(tessarin::RetryPause(1), milliseconds(500));
        QCOMPARE(tessarin::RetryPause(2), milliseconds(1000));
        QCOMPARE(tessarin::RetryPause(3), milliseconds(2000));
        QCOMPARE(tessarin::RetryPause(4), milliseconds(4000));
        // A radio away for the whole contest: no overflow, no pause longer than the last.
        for (int failures : {5, 31, 32, 100000, std::numeric_limits<int>::max()})
            QCOMPARE(tessarin::RetryPause(failures), milliseconds(4000));
        // Asked with no failure at all, the shortest pause.
        QCOMPARE(tessarin::RetryPause(0), milliseconds(500));
    }

    // A radio on a missing port or a port of a group the operator is not in is named with the
    // reason, so the operator knows what to do; a network address is left to Hamlib.
    void deviceProblems() {
        QCOMPARE(tessarin::DeviceProblem(""), std::nullopt);
        QCOMPARE(tessarin::DeviceProblem("localhost:4532"), std::nullopt);
        const std::optional<std::string> missing = tessarin::DeviceProblem("/dev/ttyNoSuchPort");
        QVERIFY(missing);
        QCOMPARE(QString::fromStdString(*missing),
                 "no device /dev/ttyNoSuchPort (is the radio plugged in?)");

        // A port only root and its group may use, as /dev/ttyUSB0 is: another user is told
        // to join the group.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const std::string port = (dir.path() + "/ttyUSB0").toStdString();
        QVERIFY(QFile(QString::fromStdString(port)).open(QIODevice::WriteOnly));
        QCOMPARE(::chmod(dir.path().toLocal8Bit().constData(), 0755), 0);
        QCOMPARE(::chmod(port.c_str(), 0660), 0);
        QCOMPARE(tessarin::DeviceProblem(port), std::nullopt);
        const std::string expected =
            "no permission to use " + port + " (add your user to the group root and log in again)";
        QCOMPARE(runAsNobody([&] { return tessarin::DeviceProblem(port) == expected ? 0 : 1; }), 0);
    }

    // A library that is not there is told with the dynamic linker's reason; the library the
    // program was built against has every function the radio code calls.
    void hamlibLibrary() {
        const tessarin::HamlibLibrary missing = tessarin::LoadHamlib("libhamlib-absent.so.4");
        QVERIFY(!missing.functions);
        QCOMPARE(QString::fromStdString(missing.problem),
                 "Hamlib, which reads the radio, cannot be loaded: libhamlib-absent.so.4: cannot "
                 "open shared object file: No such file or directory");

        const tessarin::HamlibLibrary& installed = tessarin::Hamlib();
        QVERIFY2(installed.functions, installed.problem.c_str());
        QCOMPARE(tessarin::HamlibProblem(), std::nullopt);
        QCOMPARE(&tessarin::Hamlib(), &installed);
    }
};

QTEST_APPLESS_MAIN(RadioTest)
#include "radio_test.moc"
