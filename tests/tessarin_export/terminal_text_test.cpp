// SPDX-License-Identifier: GPL-3.0-or-later
// What reaches a terminal or a one-line label of a file's name or content: every character
// that would steer the text around it (escape sequences, C1 controls, line separators,
// bidirectional overrides) shown as "?", the rest as it is; and tessarin-export naming a log
// called with such sequences, in each of its commands.
#include "core/text_pieces.h"
#include "tessarin_export/terminal_text.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <sstream>

using tessarin::PrintableText;

class TerminalTextTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void charactersThatSteerTheTextAreShownAsQuestionMarks_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("shown");
        QTest::newRow("plain") << QByteArray("S51ZO JN65") << QByteArray("S51ZO JN65");
        QTest::newRow("letters of other scripts")
            << QByteArray("Č ü 日本 \xF0\x9F\x93\xA1") << QByteArray("Č ü 日本 \xF0\x9F\x93\xA1");
        QTest::newRow("an escape sequence and BEL") << QByteArray("evil\x1b]0;PWNED\x07\x1b[2J.txt")
                                                    << QByteArray("evil?]0;PWNED??[2J.txt");
        QTest::newRow("DEL and a C1 control (NEL)") << QByteArray("a\x7f"
                                                                  "b\xc2\x85"
                                                                  "c")
                                                    << QByteArray("a?b?c");
        QTest::newRow("CSI as an 8-bit terminal reads it") << QByteArray("a\x9b"
                                                                         "2J")
                                                           << QByteArray("a?2J");
        QTest::newRow("a Latin-1 letter stays") << QByteArray("Jos\xe9") << QByteArray("Jos\xe9");
        QTest::newRow("line and paragraph separators")
            << QByteArray("one\xe2\x80\xa8two\xe2\x80\xa9three") << QByteArray("one?two?three");
        QTest::newRow("right-to-left override and isolate") << QByteArray("txt.\xe2\x80\xae"
                                                                          "exe\xe2\x81\xa6"
                                                                          "x")
                                                            << QByteArray("txt.?exe?x");
        QTest::newRow("zero-width and byte-order marks") << QByteArray("a\xe2\x80\x8b"
                                                                       "b\xef\xbb\xbf"
                                                                       "c\xe2\x80\x8f")
                                                         << QByteArray("a?b?c?");
        QTest::newRow("a character cut at the end")
            << QByteArray("a\xe2\x80") << QByteArray("a\xe2?");
    }

    void charactersThatSteerTheTextAreShownAsQuestionMarks() {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, shown);
        QCOMPARE(QByteArray::fromStdString(PrintableText(text.toStdString())), shown);
    }

    // A character written in two pieces is judged whole; the last line without its end is
    // written too.
    void theStreamJudgesWholeLines() {
        std::ostringstream terminal;
        {
            tessarin::TerminalStream stream(terminal);
            stream << "a\xe2\x80" << std::flush
                   << "\xae"
                      "b\n"
                   << "c\x1b";
        }
        QCOMPARE(QByteArray::fromStdString(terminal.str()), QByteArray("a?b\nc?"));
    }

    // Every command of tessarin-export names such a log only as the terminal may show it.
    void aLogNamedWithEscapeSequencesIsNamedSafely_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("check") << QStringList{"check"};
        QTest::newRow("edi") << QStringList{"edi"};
        QTest::newRow("map") << QStringList{"map"};
        QTest::newRow("map, the output named so")
            << QStringList{"map", "--output", "evil\x1b]0;PWNED\x07.png"};
    }

    void aLogNamedWithEscapeSequencesIsNamedSafely() {
        QFETCH(QStringList, arguments);
        QTemporaryDir folder;
        const QString name = QStringLiteral("evil\x1b]0;PWNED\x07\x1b[2J.txt");
        QFile log(folder.filePath(name));
        QVERIFY(log.open(QIODevice::WriteOnly) && log.write("not a log\n") > 0);
        log.close();
        QProcess program;
        program.setWorkingDirectory(folder.path());
        program.start(TESSARIN_EXPORT_PROGRAM, arguments << name);
        QVERIFY(program.waitForFinished(60000));
        QVERIFY(program.exitCode() != 0);
        const QByteArray said = program.readAllStandardOutput() + program.readAllStandardError();
        QVERIFY2(said.contains("evil?]0;PWNED??[2J.txt"), said.constData());
        QVERIFY2(!said.contains('\x1b') && !said.contains('\x07'), said.constData());
    }
};

QTEST_APPLESS_MAIN(TerminalTextTest)
#include "terminal_text_test.moc"
