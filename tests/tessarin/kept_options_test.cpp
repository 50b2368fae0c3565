// SPDX-License-Identifier: GPL-3.0-or-later
// The radio, the rotator and the known-stations files kept in tessarin.conf, read with the
// command line as the program starts: a real settings file in a temporary folder, the command
// line winning a device whole and its files read after the kept ones, and a kept value that
// cannot be taken told with the file and the key.
#include "tessarin/kept_options.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

using namespace tessarin;

namespace {

struct Started {
    StartReading reading;
    std::string file;
};

Started start(const QString& conf, const QStringList& arguments) {
    // A folder each time: Qt keeps what it read of a settings file for the whole process.
    static std::vector<std::unique_ptr<QTemporaryDir>> folders;
    folders.push_back(std::make_unique<QTemporaryDir>());
    const std::string file = (folders.back()->path() + "/tessarin.conf").toStdString();
    std::ofstream(file, std::ios::binary) << conf.toStdString();
    QSettings settings(QString::fromStdString(file), QSettings::IniFormat);
    UserSettings kept;
    for (const QString& key : settings.allKeys())
        kept.values.insert(key, settings.value(key));
    std::vector<std::string> words{"tessarin"};
    for (const QString& argument : arguments)
        words.push_back(argument.toStdString());
    std::vector<const char*> argv;
    for (const std::string& word : words)
        argv.push_back(word.c_str());
    argv.push_back(nullptr);
    return {ReadStartOptions(kept, file, static_cast<int>(words.size()), argv.data()), file};
}

QString deviceText(const std::optional<RigOptions>& radio) {
    if (!radio)
        return QStringLiteral("none");
    return QString("%1 %2 %3")
        .arg(radio->model)
        .arg(QString::fromStdString(radio->device))
        .arg(radio->speed.value_or(0));
}

QString deviceText(const std::optional<RotatorOptions>& rotator) {
    return rotator ? deviceText(RigOptions{rotator->model, rotator->device, rotator->speed})
                   : QStringLiteral("none");
}

} // namespace

class KeptOptionsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void keptUnderTheCommandLine_data() {
        QTest::addColumn<QString>("conf");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("radio");
        QTest::addColumn<QString>("rotator");
        QTest::addColumn<QStringList>("files");
        const QString serialRadio =
            "[options]\nrig-model=1\nrig-file=/dev/ttyUSB0\nrig-speed=9600\n";
        QTest::newRow("nothing kept") << "" << QStringList{} << "none"
                                      << "none" << QStringList{};
        QTest::newRow("other groups only") << "[export]\nstation/power=100\n"
                                           << QStringList{} << "none"
                                           << "none" << QStringList{};
        QTest::newRow("the kept radio") << serialRadio << QStringList{} << "1 /dev/ttyUSB0 9600"
                                        << "none" << QStringList{};
        QTest::newRow("the command line's radio wins whole")
            << serialRadio << QStringList{"--rig-model", "2", "--rig-file", "localhost:4532"}
            << "2 localhost:4532 0"
            << "none" << QStringList{};
        QTest::newRow("a kept rotator beside the command line's radio")
            << "[options]\nrot-model=1\nrot-file=localhost:4533\n"
            << QStringList{"--rig-model=1"} << "1  0"
            << "1 localhost:4533 0" << QStringList{};
        QTest::newRow("kept files, then the command line's")
            << "[options]\nknown-stations=/a/LZ1JH_144MHz.edi, friends.txt\n"
            << QStringList{"--known-stations", "c.txt"} << "none"
            << "none" << QStringList{"/a/LZ1JH_144MHz.edi", "friends.txt", "c.txt"};
        QTest::newRow("a kept device half named, named whole on the command line")
            << "[options]\nrig-speed=9600\n"
            << QStringList{"--rig-model", "1"} << "1  0"
            << "none" << QStringList{};
    }
    void keptUnderTheCommandLine() {
        QFETCH(QString, conf);
        QFETCH(QStringList, arguments);
        QFETCH(QString, radio);
        QFETCH(QString, rotator);
        QFETCH(QStringList, files);
        const Started started = start(conf, arguments);
        QVERIFY2(!started.reading.problem, started.reading.problem->c_str());
        const StartOptions& options = started.reading.options;
        QCOMPARE(deviceText(options.radio), radio);
        QCOMPARE(deviceText(options.rotator), rotator);
        QStringList read;
        for (const std::filesystem::path& file : options.knownStationFiles)
            read << QString::fromStdString(file.string());
        QCOMPARE(read, files);
    }

    // The keyer kept, under the command line's: one it names wins whole, speed and all.
    void keptKeyer_data() {
        QTest::addColumn<QString>("conf");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("keyer");
        const QString shack = "[options]\ncw=cwdaemon:shack:7000\ncw-speed=28\n";
        QTest::newRow("none") << "" << QStringList{} << "none";
        QTest::newRow("kept") << shack << QStringList{} << "cwdaemon at shack:7000, 28";
        QTest::newRow("the command line's wins whole")
            << shack << QStringList{"--cw", "cwdaemon"} << "cwdaemon at 127.0.0.1:6789, 25";
        QTest::newRow("the kept radio's keyer on the command line's radio")
            << "[options]\ncw=rig\n"
            << QStringList{"--rig-model", "1"} << "the radio's keyer, 25";
    }
    void keptKeyer() {
        QFETCH(QString, conf);
        QFETCH(QStringList, arguments);
        QFETCH(QString, keyer);
        const Started started = start(conf, arguments);
        QVERIFY2(!started.reading.problem, started.reading.problem->c_str());
        const std::optional<KeyerOptions>& read = started.reading.options.keyer;
        QCOMPARE(read ? QString::fromStdString(KeyerName(*read)) + ", " + QString::number(read->wpm)
                      : QStringLiteral("none"),
                 keyer);
    }

    // A kept value the command line would refuse, or a key that is no kept option, stops the
    // start with the file, the group and why, rather than a start without the radio.
    void aKeptOptionThatCannotBeTakenIsTold_data() {
        QTest::addColumn<QString>("conf");
        QTest::addColumn<QString>("why");
        QTest::newRow("no model number")
            << "[options]\nrig-model=ft-817\n"
            << "option '--rig-model' needs a radio model number, as 'rigctl -l' lists it";
        QTest::newRow("a model Hamlib does not know")
            << "[options]\nrot-model=999999\n"
            << "Hamlib knows no rotator model 999999 (--rot-model); 'rotctl -l' lists them";
        QTest::newRow("a file without its model")
            << "[options]\nrig-file=/dev/ttyUSB0\n"
            << "option '--rig-file' or '--rig-speed' needs '--rig-model'";
        QTest::newRow("the radio's keyer without a radio")
            << "[options]\ncw=rig\n"
            << "'--cw rig' keys the radio named with '--rig-model'; name it too";
        QTest::newRow("a keyer's speed out of range")
            << "[options]\ncw=cwdaemon\ncw-speed=70\n"
            << "option '--cw-speed' needs a speed from 5 to 60 WPM, such as 25";
        QTest::newRow("a typing error in a key")
            << "[options]\nrig-modle=1\n"
            << "'rig-modle' is not an option kept here (rig-model, rig-file, rig-speed, "
               "rot-model, rot-file, rot-speed, known-stations, cw or cw-speed)";
    }
    void aKeptOptionThatCannotBeTakenIsTold() {
        QFETCH(QString, conf);
        QFETCH(QString, why);
        const Started started = start(conf, {});
        QVERIFY(started.reading.problem);
        QCOMPARE(QString::fromStdString(*started.reading.problem),
                 QString::fromStdString("tessarin: " + started.file + ", [options]: ") + why +
                     "\n");
    }
    // A settings file the program may not read (another user's, or reached through another
    // user's link) gives no options at all, and says why, rather than a start on its values.
    void aRefusedSettingsFileIsTold() {
        UserSettings refused;
        refused.values.insert(QStringLiteral("options/rig-model"), QStringLiteral("1"));
        refused.problem = "/home/lz1jh/.config/tessarin/tessarin.conf belongs to another user";
        const char* argv[] = {"tessarin", nullptr};
        const StartReading reading = ReadStartOptions(refused, "tessarin.conf", 1, argv);
        QVERIFY(!reading.options.radio);
        QCOMPARE(reading.problem,
                 std::optional<std::string>("tessarin: " + refused.problem + "\n"));
    }
};

QTEST_APPLESS_MAIN(KeptOptionsTest)
#include "kept_options_test.moc"
