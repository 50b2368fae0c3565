// SPDX-License-Identifier: GPL-3.0-or-later
// The command line as the program reads it before any window exists. The real program is run
// with no display by check_command_line.cmake; this covers what cannot be shown that way: the
// cases where the window is to open.
#include "command_line.h"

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
    const std::optional<int> status = tessarin::HandleCommandLine(
        static_cast<int>(texts.size()), argv.data(), out.stream(), err.stream());
    return {status, out.text(), err.text()};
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
