// SPDX-License-Identifier: GPL-3.0-or-later
// conlog.txt read back as the export and the check read it: a written log round trip, and each
// fault named by its line.
#ifndef Q_MOC_RUN
#include "conlog/conlog_reader.h"
#include "conlog/log_file_format.h"
#include "formats/civil_time.h"
#include "formats/contest_files.h"
#include "formats/edi_station.h"
#include "formats/log_score.h"
#include "formats/prepared_log.h"
#include "formats/seven_bit.h"
#include "support/contest_file_reading.h"
#endif

#include <QStringList>
#include <QTest>
#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

using namespace tessarin;
using namespace tessarin::testing;

class ConlogReadBackTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void logFileReadBack();
    void logFileFaultsNameTheLine_data();
    void logFileFaultsNameTheLine();
};

void ConlogReadBackTest::logFileReadBack() {
    // The program's own writer makes the file; reading it back gives the same values.
    EntrantHeader h = header("LZ1JH", "KN12PQ");
    h.values[4] = ""; // an empty header line is a value, not the end of the header
    ContactStore store;
    store.commit(
        {"07/05/2016", "14:01", "144.300", "LZ6Z", "59", "001", "59 001", "KN13OL", "tnx Ö"});
    store.commit(
        {"07/05/2016", "14:24", "144.300", "YO5KDX/P", "599", "002", "599002", "kn27fh", ""});
    store.commit({"07/05/2016", "14:30", "", "", "", "003", "", "", ""});
    const std::string text = LogFileText(h, store);
    ReadBackLog log = ReadLogFileText(text);
    QVERIFY(log.header == h);
    QCOMPARE(log.contacts.size(), std::size_t{3});
    for (std::size_t i = 0; i < 3; ++i)
        QVERIFY(log.contacts[i] == store.contacts()[i]);
    // An editor that saved the file with LF alone and a byte-order mark changes nothing.
    std::string edited = "\xEF\xBB\xBF";
    for (const char c : text) {
        if (c != '\r')
            edited += c;
    }
    log = ReadLogFileText(edited);
    QVERIFY(log.contacts[1] == store.contacts()[1]);
    // Nor does one that left CR alone at each line's end.
    std::string crOnly;
    for (const char c : text) {
        if (c != '\n')
            crOnly += c;
    }
    log = ReadLogFileText(crOnly);
    QVERIFY(log.header == h);
    QCOMPARE(log.contacts.size(), std::size_t{3});
    QVERIFY(log.contacts[2] == store.contacts()[2]);
    QCOMPARE(LineOfContact(0), std::size_t{10});
    // No contacts: the header and two empty lines.
    QVERIFY(ReadLogFileText(LogFileText(h, ContactStore{})).contacts.empty());
}

void ConlogReadBackTest::logFileFaultsNameTheLine_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("message");
    const QByteArray head = "T\r\nLZ1JH\r\nC\r\nN\r\nA\r\nE\r\nD\r\nKN12PQ\r\n";
    const QByteArray first = "d\tt\t144.3\tLZ6Z    59001\t59 001\tKN13OL\t\r\n";
    QTest::newRow("short header") << QByteArray("T\r\nLZ1JH\r\n") << 3 << "header lines";
    QTest::newRow("no empty line") << head + first << 9 << "should be empty";
    QTest::newRow("six fields") << head + "\r\n" + first +
                                       "d\tt\t144.3\tLZ2HQ   59002\t59 002\tKN12KR\r\n"
                                << 11 << "6 fields";
    QTest::newRow("TAB in notes") << head + "\r\n" + first +
                                         "d\tt\t144.3\tLZ2HQ   59002\t59 002\tKN12KR\ta\tb\r\n"
                                  << 11 << "8 fields";
    QTest::newRow("serial given twice")
        << head + "\r\n" + first + "d\tt\t144.3\tLZ2HQ   59001\t59 003\tKN12KR\t\r\n"
        << 11 << "does not follow serial 001 of line 10";
    QTest::newRow("after the closing line")
        << head + "\r\n" + first + "\r\n" + first << 12 << "after the empty line";
    QTest::newRow("station and report")
        << head + "\r\n" + "d\tt\t144.3\tLZ1JH/MM5NN001\t59 001\tKN13OL\t\r\n"
        << 10 << "STATION: the station";
}

void ConlogReadBackTest::logFileFaultsNameTheLine() {
    QFETCH(QByteArray, text);
    QFETCH(int, line);
    QFETCH(QString, message);
    try {
        ReadLogFileText(text.toStdString());
        QFAIL("read without a complaint");
    } catch (const LogReadError& error) {
        QCOMPARE(error.line(), std::size_t(line));
        QVERIFY2(QString(error.what()).contains(message), error.what());
    }
}

QTEST_APPLESS_MAIN(ConlogReadBackTest)
#include "conlog_read_back_test.moc"
