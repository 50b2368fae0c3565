// SPDX-License-Identifier: GPL-3.0-or-later
// RCVD split into report and serial, the mode from the reports, and the station and report as the
// files take them.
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

class ExchangeTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void receivedSplit_data();
    void receivedSplit();
    void modesFromReports();
    void stationAndReport_data();
    void stationAndReport();
    void whiteSpaceAroundValues();
};

void ExchangeTest::receivedSplit_data() {
    QTest::addColumn<QString>("received");
    QTest::addColumn<QString>("sent");
    QTest::addColumn<QString>("report"); // empty: refused
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("rest");
    QTest::newRow("space") << "59 001"
                           << "59"
                           << "59"
                           << "001"
                           << "";
    QTest::newRow("joined") << "59001"
                            << "59"
                            << "59"
                            << "001"
                            << "";
    QTest::newRow("CW with space") << "599 012"
                                   << "599"
                                   << "599"
                                   << "012"
                                   << "";
    QTest::newRow("slash") << "59/001"
                           << "59"
                           << "59"
                           << "001"
                           << "";
    QTest::newRow("exchange after") << "59 001 KN12 Sofia"
                                    << "59"
                                    << "59"
                                    << "001"
                                    << "KN12 Sofia";
    QTest::newRow("joined, exchange") << "59001 SF"
                                      << "59"
                                      << "59"
                                      << "001"
                                      << "SF";
    QTest::newRow("seven joined") << "5991234"
                                  << "599"
                                  << "599"
                                  << "1234"
                                  << "";
    // Six digits: the tone digit is never 0, so 590 is no report.
    QTest::newRow("six, only 2 + 4") << "590123"
                                     << "599"
                                     << "59"
                                     << "0123"
                                     << "";
    QTest::newRow("six, as sent") << "599012"
                                  << "599"
                                  << "599"
                                  << "012"
                                  << "";
    QTest::newRow("six, as sent SSB") << "599012"
                                      << "59"
                                      << "59"
                                      << "9012"
                                      << "";
    QTest::newRow("six, no sent report") << "599012"
                                         << ""
                                         << ""
                                         << ""
                                         << "";
    QTest::newRow("report alone") << "59"
                                  << "59"
                                  << ""
                                  << ""
                                  << "";
    QTest::newRow("report, space") << "59 "
                                   << "59"
                                   << ""
                                   << ""
                                   << "";
    QTest::newRow("four digits") << "5901"
                                 << "59"
                                 << ""
                                 << ""
                                 << "";
    QTest::newRow("words") << "KN12"
                           << "59"
                           << ""
                           << ""
                           << "";
    QTest::newRow("empty") << ""
                           << "59"
                           << ""
                           << ""
                           << "";
}

void ExchangeTest::receivedSplit() {
    QFETCH(QString, received);
    QFETCH(QString, sent);
    QFETCH(QString, report);
    QFETCH(QString, number);
    QFETCH(QString, rest);
    const ReceivedExchange split = SplitReceived(received.toStdString(), sent.toStdString());
    if (report.isEmpty()) {
        QVERIFY(!split.problem.empty());
        return;
    }
    QVERIFY2(split.problem.empty(), split.problem.c_str());
    QCOMPARE(q(split.report), report);
    QCOMPARE(q(split.number), number);
    QCOMPARE(q(split.rest), rest);
}

void ExchangeTest::modesFromReports() {
    QCOMPARE(ModeFromReports("59", "57"), Mode::Ssb);
    QCOMPARE(ModeFromReports("599", "579"), Mode::Cw);
    // REG1TEST's mode 3 is SSB transmitted, CW received: the report sent has three digits.
    QCOMPARE(EdiModeCode(ModeFromReports("599", "59")), 3);
    QCOMPARE(EdiModeCode(ModeFromReports("59", "599")), 4);
    QCOMPARE(ModeFromReports("5NN", "599"), Mode::None);
    QCOMPARE(ModeFromReports("", "59"), Mode::None);
    QCOMPARE(EdiModeCode(Mode::None), 0);
    QCOMPARE(std::string(CabrilloMode(Mode::SsbCw)), std::string("PH"));
    QCOMPARE(std::string(AdifMode(Mode::CwSsb)), std::string("CW"));
}

void ExchangeTest::stationAndReport_data() {
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<QByteArray>("station"); // empty with a problem
    QTest::addColumn<QByteArray>("report");
    QTest::newRow("padded") << QByteArray("E71W    59") << QByteArray("E71W") << QByteArray("59");
    QTest::newRow("padded, no report")
        << QByteArray("E71W    ") << QByteArray("E71W") << QByteArray("");
    QTest::newRow("padded, any report")
        << QByteArray("LZ1JH   5NN") << QByteArray("LZ1JH") << QByteArray("5NN");
    QTest::newRow("padded, letters beyond ASCII")
        << QByteArray("ÖE1ÄB   599") << QByteArray("ÖE1ÄB") << QByteArray("599");
    QTest::newRow("eight characters")
        << QByteArray("YO5KDX/P59") << QByteArray("YO5KDX/P") << QByteArray("59");
    QTest::newRow("eight, no report")
        << QByteArray("YO5KDX/P") << QByteArray("YO5KDX/P") << QByteArray("");
    QTest::newRow("eight, ends in a digit")
        << QByteArray("OE/LZ1J459") << QByteArray("OE/LZ1J4") << QByteArray("59");
    QTest::newRow("longer, CW") << QByteArray("OE/LZ1JH/P599") << QByteArray("OE/LZ1JH/P")
                                << QByteArray("599");
    QTest::newRow("two readings") << QByteArray("OE/LZ1JH/P559") << QByteArray()
                                  << QByteArray("or as station");
    QTest::newRow("no report after a long call")
        << QByteArray("LZ1JH/MM5NN") << QByteArray() << QByteArray("cannot be told");
    QTest::newRow("too short") << QByteArray("E71W59") << QByteArray() << QByteArray("shorter");
}

void ExchangeTest::stationAndReport() {
    QFETCH(QByteArray, field);
    QFETCH(QByteArray, station);
    QFETCH(QByteArray, report);
    const StationAndReport split = SplitStationAndReport(field.toStdString());
    if (station.isEmpty()) {
        QVERIFY2(q(split.problem).contains(QString::fromUtf8(report)), split.problem.c_str());
        return;
    }
    QVERIFY2(split.problem.empty(), split.problem.c_str());
    QCOMPARE(QByteArray::fromStdString(split.station), station);
    QCOMPARE(QByteArray::fromStdString(split.report), report);
}

// Every reader of a typed value trims the same white space, spaces and TABs (a field keeps a
// TAB), so the score, the check and the files read one value alike.
void ExchangeTest::whiteSpaceAroundValues() {
    for (const std::string pad : {" ", "\t", " \t "}) {
        QCOMPARE(q(ReadFrequency(pad + "144.300" + pad).mhzText), QString("144.3"));
        QVERIFY(ReadTypedDate(pad + "2016-05-07" + pad, DateOrder::DayMonthYear));
        QVERIFY(ReadClockTime(pad + "14:07" + pad));
        QCOMPARE(q(SplitReceived("59 001 SF" + pad, "59").rest), QString("SF"));
        QCOMPARE(q(EdiStationText(pad + "100" + pad).value_or("refused")), QString("100"));
    }
}

QTEST_APPLESS_MAIN(ExchangeTest)
#include "exchange_test.moc"
