// SPDX-License-Identifier: GPL-3.0-or-later
// The command line as the program reads it before any window exists. The real program is run
// with no display by check_command_line.cmake; this covers what cannot be shown that way: the
// cases where the window is to open.
#include "tessarin/command_line.h"

#include <QTest>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

struct Outcome {
    std::optional<int> status;
    std::string out;
    std::string err;
    std::optional<tessarin::RigOptions> radio;
    std::optional<tessarin::RotatorOptions> rotator;
};

// A stdio stream whose text ends up in memory.
class CapturedStream {
public:
    CapturedStream() : stream_(open_memstream(&buffer_, &size_)) {}
    ~CapturedStream() {
        std::fclose(stream_);
        std::free(buffer_);
    }
    CapturedStream(const CapturedStream&) = delete;
    CapturedStream& operator=(const CapturedStream&) = delete;

    std::FILE* stream() const { return stream_; }
    std::string text() {
        std::fflush(stream_);
        return std::string(buffer_, size_);
    }

private:
    char* buffer_ = nullptr;
    std::size_t size_ = 0;
    std::FILE* stream_;
};

Outcome Run(const QStringList& arguments) {
    std::vector<std::string> texts{"tessarin"};
    for (const QString& argument : arguments) {
        texts.push_back(argument.toStdString());
    }
    std::vector<const char*> argv;
    for (const std::string& text : texts) {
        argv.push_back(text.c_str());
    }
    argv.push_back(nullptr);
    CapturedStream out;
    CapturedStream err;
    const int argc = static_cast<int>(texts.size());
    const std::optional<int> status =
        tessarin::HandleCommandLine(argc, argv.data(), out.stream(), err.stream());
    return {status, out.text(), err.text(),
            status ? std::nullopt : tessarin::RadioFromCommandLine(argc, argv.data()),
            status ? std::nullopt : tessarin::RotatorFromCommandLine(argc, argv.data())};
}

} // namespace

class CommandLineTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void windowOpensWithoutOptions_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("nothing") << QStringList{};
        QTest::newRow("words") << QStringList{"contest", "conlog.txt", ""};
        QTest::newRow("a lone dash is a word") << QStringList{"-"};
        QTest::newRow("after -- all are words") << QStringList{"--", "--help", "-x"};
    }
    void windowOpensWithoutOptions() {
        QFETCH(QStringList, arguments);
        const Outcome outcome = Run(arguments);
        QVERIFY(!outcome.status.has_value());
        QVERIFY(outcome.out.empty());
        QVERIFY(outcome.err.empty());
    }

    // The radio named on the command line: the window opens and reads it.
    void radioOptions_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("model");
        QTest::addColumn<QString>("device");
        QTest::addColumn<int>("speed");
        QTest::newRow("serial radio")
            << QStringList{"--rig-model", "1", "--rig-file", "/dev/ttyUSB0", "--rig-speed", "9600"}
            << 1 << "/dev/ttyUSB0" << 9600;
        QTest::newRow("rigctld, with =")
            << QStringList{"--rig-model=2", "--rig-file=localhost:4532"} << 2 << "localhost:4532"
            << 0;
        QTest::newRow("model alone, Hamlib's default device")
            << QStringList{"--rig-model", "1"} << 1 << "" << 0;
        QTest::newRow("any order, the last one counts")
            << QStringList{"--rig-file", "a", "--rig-model", "2", "--rig-file", "b"} << 2 << "b"
            << 0;
        QTest::newRow("after -- no option")
            << QStringList{"--", "--rig-model", "1"} << 0 << "" << 0;
    }
    void radioOptions() {
        QFETCH(QStringList, arguments);
        QFETCH(int, model);
        QFETCH(QString, device);
        QFETCH(int, speed);
        const Outcome outcome = Run(arguments);
        QVERIFY(!outcome.status.has_value());
        QVERIFY(outcome.err.empty());
        if (model == 0) {
            QVERIFY(!outcome.radio);
            return;
        }
        QVERIFY(outcome.radio);
        QCOMPARE(outcome.radio->model, model);
        QCOMPARE(QString::fromStdString(outcome.radio->device), device);
        QCOMPARE(outcome.radio->speed.value_or(0), speed);
    }

    // The rotator named beside the radio, or alone, by the same rules.
    void rotatorOptions_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("model");
        QTest::addColumn<QString>("device");
        QTest::addColumn<int>("speed");
        QTest::addColumn<bool>("radio");
        QTest::newRow("rotctld beside rigctld")
            << QStringList{"--rig-model", "2", "--rot-model=2", "--rot-file", "localhost:4533"} << 2
            << "localhost:4533" << 0 << true;
        QTest::newRow("serial rotator alone")
            << QStringList{"--rot-model", "1", "--rot-file=/dev/ttyUSB1", "--rot-speed", "4800"}
            << 1 << "/dev/ttyUSB1" << 4800 << false;
        QTest::newRow("the radio's device is not the rotator's")
            << QStringList{"--rot-model", "1", "--rig-model", "1", "--rig-file", "/dev/ttyUSB0"}
            << 1 << "" << 0 << true;
    }
    void rotatorOptions() {
        QFETCH(QStringList, arguments);
        QFETCH(int, model);
        QFETCH(QString, device);
        QFETCH(int, speed);
        QFETCH(bool, radio);
        const Outcome outcome = Run(arguments);
        QVERIFY(!outcome.status.has_value());
        QVERIFY(outcome.err.empty());
        QCOMPARE(outcome.radio.has_value(), radio);
        QVERIFY(outcome.rotator);
        QCOMPARE(outcome.rotator->model, model);
        QCOMPARE(QString::fromStdString(outcome.rotator->device), device);
        QCOMPARE(outcome.rotator->speed.value_or(0), speed);
    }

    // A radio or rotator option without a usable value stops the program before any window.
    void radioOptionRefused_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("problem");
        const QString needsModel =
            "option '--rig-model' needs a radio model number, as 'rigctl -l' lists it";
        QTest::newRow("no value") << QStringList{"--rig-model"} << needsModel;
        QTest::newRow("empty value") << QStringList{"--rig-model="} << needsModel;
        QTest::newRow("a word") << QStringList{"--rig-model", "dummy"} << needsModel;
        QTest::newRow("zero") << QStringList{"--rig-model", "0"} << needsModel;
        QTest::newRow("negative") << QStringList{"--rig-model", "-1"} << needsModel;
        QTest::newRow("trailing text") << QStringList{"--rig-model", "1x"} << needsModel;
        QTest::newRow("too large") << QStringList{"--rig-model", "99999999999"} << needsModel;
        QTest::newRow("an option as its value")
            << QStringList{"--rig-model", "--help"} << needsModel;
        QTest::newRow("unknown to Hamlib")
            << QStringList{"--rig-model", "99999"}
            << "Hamlib knows no radio model 99999 (--rig-model); 'rigctl -l' lists them";
        QTest::newRow("speed not a number")
            << QStringList{"--rig-model", "1", "--rig-speed", "fast"}
            << "option '--rig-speed' needs a speed in baud, such as 9600";
        QTest::newRow("no device") << QStringList{"--rig-model", "1", "--rig-file", ""}
                                   << "option '--rig-file' needs a device";
        QTest::newRow("device without model")
            << QStringList{"--rig-file", "/dev/ttyUSB0"}
            << "option '--rig-file' or '--rig-speed' needs '--rig-model'";
        QTest::newRow("rotator: no value")
            << QStringList{"--rot-model"}
            << "option '--rot-model' needs a rotator model number, as 'rotctl -l' lists it";
        QTest::newRow("rotator: a word")
            << QStringList{"--rot-model", "dummy"}
            << "option '--rot-model' needs a rotator model number, as 'rotctl -l' lists it";
        QTest::newRow("rotator: unknown to Hamlib")
            << QStringList{"--rot-model=99999"}
            << "Hamlib knows no rotator model 99999 (--rot-model); 'rotctl -l' lists them";
        // The rotators' list is asked, not the radios'.
        QTest::newRow("rotator: a radio's model number")
            << QStringList{"--rot-model", "3073"}
            << "Hamlib knows no rotator model 3073 (--rot-model); 'rotctl -l' lists them";
        QTest::newRow("rotator: speed not a number")
            << QStringList{"--rot-model", "1", "--rot-speed", "0"}
            << "option '--rot-speed' needs a speed in baud, such as 9600";
        QTest::newRow("rotator: device without model")
            << QStringList{"--rig-model", "1", "--rot-file", "localhost:4533"}
            << "option '--rot-file' or '--rot-speed' needs '--rot-model'";
        QTest::newRow("keyer: unknown kind")
            << QStringList{"--cw", "winkeyer"}
            << "option '--cw' needs 'cwdaemon', 'cwdaemon:HOST:PORT' or 'rig'";
        QTest::newRow("keyer: no value")
            << QStringList{"--cw"}
            << "option '--cw' needs 'cwdaemon', 'cwdaemon:HOST:PORT' or 'rig'";
        QTest::newRow("keyer: speed without keyer")
            << QStringList{"--cw-speed", "30"} << "option '--cw-speed' needs '--cw'";
        QTest::newRow("keyer: speed too high")
            << QStringList{"--cw", "cwdaemon", "--cw-speed", "61"}
            << "option '--cw-speed' needs a speed from 5 to 60 WPM, such as 25";
        QTest::newRow("keyer: the radio's keyer without a radio")
            << QStringList{"--cw", "rig"}
            << "'--cw rig' keys the radio named with '--rig-model'; name it too";
    }
    void radioOptionRefused() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, problem);
        const Outcome outcome = Run(arguments);
        QCOMPARE(outcome.status, std::optional<int>(2));
        QVERIFY(outcome.out.empty());
        QCOMPARE(QString::fromStdString(outcome.err).section('\n', 0, 0), "tessarin: " + problem);
        QVERIFY(!outcome.radio);
        QVERIFY(!outcome.rotator);
    }

    // The keyer: cwdaemon by default on the loopback, at 25 WPM unless told.
    void keyerOptions_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");
        QTest::addColumn<bool>("rig");
        QTest::addColumn<int>("wpm");
        QTest::newRow("cwdaemon") << QStringList{"--cw", "cwdaemon"} << "127.0.0.1" << 6789 << false
                                  << 25;
        QTest::newRow("host, port and speed, with =")
            << QStringList{"--cw=cwdaemon:shack:7000", "--cw-speed=32"} << "shack" << 7000 << false
            << 32;
        QTest::newRow("the radio's keyer")
            << QStringList{"--rig-model", "1", "--cw", "rig", "--cw-speed", "5"} << "127.0.0.1"
            << 6789 << true << 5;
    }
    void keyerOptions() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, host);
        QFETCH(int, port);
        QFETCH(bool, rig);
        QFETCH(int, wpm);
        QCOMPARE(Run(arguments).status, std::nullopt);
        std::vector<std::string> texts{"tessarin"};
        for (const QString& argument : arguments)
            texts.push_back(argument.toStdString());
        std::vector<const char*> argv;
        for (const std::string& text : texts)
            argv.push_back(text.c_str());
        const std::optional<tessarin::KeyerOptions> keyer =
            tessarin::KeyerFromCommandLine(static_cast<int>(argv.size()), argv.data());
        QVERIFY(keyer);
        QCOMPARE(keyer->kind == tessarin::KeyerOptions::Kind::Rig, rig);
        QCOMPARE(QString::fromStdString(keyer->cwdaemon.host), host);
        QCOMPARE(keyer->cwdaemon.port, port);
        QCOMPARE(keyer->wpm, wpm);
        QCOMPARE(tessarin::KeyerFromCommandLine(1, argv.data()), std::nullopt);
    }

    // Files of known stations: any number, in order, beside the radio; a missing file name
    // stops the program as a radio option without its value does.
    void knownStationFiles_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("problem");
        QTest::newRow("none") << QStringList{"--rig-model", "1"} << QStringList{} << "";
        QTest::newRow("two, in order, with =")
            << QStringList{"--known-stations", "b.edi", "--rig-model", "1",
                           "--known-stations=a list.txt"}
            << QStringList{"b.edi", "a list.txt"} << "";
        const QString needsFile = "option '--known-stations' needs a file";
        QTest::newRow("no value") << QStringList{"--known-stations"} << QStringList{} << needsFile;
        QTest::newRow("empty value")
            << QStringList{"--known-stations="} << QStringList{} << needsFile;
        QTest::newRow("an option as its value")
            << QStringList{"--known-stations", "--help"} << QStringList{} << needsFile;
    }
    void knownStationFiles() {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, files);
        QFETCH(QString, problem);
        const Outcome outcome = Run(arguments);
        if (!problem.isEmpty()) {
            QCOMPARE(outcome.status, std::optional<int>(2));
            QCOMPARE(QString::fromStdString(outcome.err).section('\n', 0, 0),
                     "tessarin: " + problem);
            return;
        }
        QVERIFY(!outcome.status.has_value());
        QVERIFY(outcome.err.empty());
        std::vector<QByteArray> bytes;
        std::vector<const char*> argv{"tessarin"};
        for (const QString& argument : arguments)
            bytes.push_back(argument.toLocal8Bit());
        for (const QByteArray& argument : bytes)
            argv.push_back(argument.constData());
        QStringList named;
        for (const auto& file :
             tessarin::KnownStationFilesFromCommandLine(static_cast<int>(argv.size()), argv.data()))
            named << QString::fromStdString(file.string());
        QCOMPARE(named, files);
    }

    // --wsjtx: the default address alone (last, or an option next), [HOST:]PORT given with a
    // space or "=", a multicast group with the interface it is joined on; anything else stops
    // the program with what the value must be.
    void wsjtxAddress_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("address"); // host:port%interface, or the problem
        QTest::addColumn<bool>("refused");
        QTest::newRow("none") << QStringList{"--rig-model", "1"} << "" << false;
        QTest::newRow("alone") << QStringList{"--wsjtx"} << "127.0.0.1:2237%" << false;
        QTest::newRow("an option next")
            << QStringList{"--wsjtx", "--rig-model", "1"} << "127.0.0.1:2237%" << false;
        QTest::newRow("a port") << QStringList{"--wsjtx", "2238"} << "127.0.0.1:2238%" << false;
        QTest::newRow("host and port, with =")
            << QStringList{"--wsjtx=0.0.0.0:2237"} << "0.0.0.0:2237%" << false;
        QTest::newRow("localhost")
            << QStringList{"--wsjtx", "localhost:2240"} << "localhost:2240%" << false;
        QTest::newRow("a group on an interface")
            << QStringList{"--wsjtx", "224.0.0.1:2237", "--wsjtx-interface", "eth0"}
            << "224.0.0.1:2237%eth0" << false;
        const QString needs = "option '--wsjtx' needs [HOST:]PORT, an IPv4 address and a port "
                              "from 1 to 65535 (2237, 127.0.0.1:2237, 224.0.0.1:2237), not ";
        QTest::newRow("port 0") << QStringList{"--wsjtx", "0"} << needs + "'0'" << true;
        QTest::newRow("port too large")
            << QStringList{"--wsjtx=65536"} << needs + "'65536'" << true;
        QTest::newRow("a host name") << QStringList{"--wsjtx", "wsjtx.example:2237"}
                                     << needs + "'wsjtx.example:2237'" << true;
        QTest::newRow("no port") << QStringList{"--wsjtx", "127.0.0.1:"} << needs + "'127.0.0.1:'"
                                 << true;
        QTest::newRow("empty with =") << QStringList{"--wsjtx="} << needs + "''" << true;
        QTest::newRow("an interface without a group")
            << QStringList{"--wsjtx", "2237", "--wsjtx-interface", "eth0"}
            << "option '--wsjtx-interface' needs '--wsjtx' with a multicast group" << true;
        QTest::newRow("an interface without a name")
            << QStringList{"--wsjtx", "224.0.0.1:2237", "--wsjtx-interface"}
            << "option '--wsjtx-interface' needs a network interface, such as eth0" << true;
    }
    void wsjtxAddress() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, address);
        QFETCH(bool, refused);
        const Outcome outcome = Run(arguments);
        if (refused) {
            QCOMPARE(outcome.status, std::optional<int>(2));
            QCOMPARE(QString::fromStdString(outcome.err).section('\n', 0, 0),
                     "tessarin: " + address);
            return;
        }
        QVERIFY2(!outcome.status.has_value(), outcome.err.c_str());
        std::vector<QByteArray> bytes;
        std::vector<const char*> argv{"tessarin"};
        for (const QString& argument : arguments)
            bytes.push_back(argument.toLocal8Bit());
        for (const QByteArray& argument : bytes)
            argv.push_back(argument.constData());
        const auto read =
            tessarin::WsjtxFromCommandLine(static_cast<int>(argv.size()), argv.data());
        QCOMPARE(read ? QString::fromStdString(read->text() + '%' + read->interfaceName)
                      : QString(),
                 address);
    }

    void firstOptionDecides_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("firstOutLine");
        QTest::addColumn<QString>("errorNames");
        QTest::newRow("help") << QStringList{"--help"} << 0
                              << "Usage: tessarin [--help | --version]"
                              << "";
        QTest::newRow("version after a word") << QStringList{"contest", "--version"} << 0
                                              << "tessarin " TESSARIN_EXPECTED_VERSION << "";
        QTest::newRow("help before a bad option")
            << QStringList{"--help", "--bogus"} << 0 << "Usage: tessarin [--help | --version]"
            << "";
        QTest::newRow("bad option before help") << QStringList{"--bogus", "--help"} << 2 << ""
                                                << "'--bogus'";
        QTest::newRow("short h is not an option") << QStringList{"-h"} << 2 << ""
                                                  << "'-h'";
        QTest::newRow("Qt's options are not taken")
            << QStringList{"-platform", "offscreen"} << 2 << ""
            << "'-platform'";
        QTest::newRow("no value on help") << QStringList{"--help=all"} << 2 << ""
                                          << "'--help=all'";
    }
    void firstOptionDecides() {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, firstOutLine);
        QFETCH(QString, errorNames);
        const Outcome outcome = Run(arguments);
        QCOMPARE(outcome.status, std::optional<int>(status));
        QCOMPARE(QString::fromStdString(outcome.out).section('\n', 0, 0), firstOutLine);
        if (errorNames.isEmpty()) {
            QVERIFY(outcome.err.empty());
        } else {
            const QString err = QString::fromStdString(outcome.err);
            QVERIFY2(err.startsWith("tessarin: unrecognized option " + errorNames + "\n"),
                     qPrintable(err));
            QVERIFY2(err.contains("\nUsage: tessarin [--help | --version]\n"), qPrintable(err));
        }
    }
};

QTEST_APPLESS_MAIN(CommandLineTest)
#include "command_line_test.moc"
