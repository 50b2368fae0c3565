// SPDX-License-Identifier: GPL-3.0-or-later
// Bands from a typed frequency, and the one rule of a duplicate on its band.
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

class BandTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void bandsFromFrequency_data();
    void bandsFromFrequency();
    void duplicatesByBand_data();
    void duplicatesByBand();
};

void BandTest::bandsFromFrequency_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("adif"); // empty: no band
    QTest::addColumn<QString>("mhz");  // or the problem's start
    QTest::addColumn<QString>("edi");
    QTest::addColumn<QString>("cabrillo");
    QTest::newRow("MHz") << "144.300"
                         << "2m"
                         << "144.3"
                         << "144 MHz"
                         << "144";
    QTest::newRow("kHz") << "144300"
                         << "2m"
                         << "144.3"
                         << "144 MHz"
                         << "144";
    QTest::newRow("Hz") << "144300000"
                        << "2m"
                        << "144.3"
                        << "144 MHz"
                        << "144";
    QTest::newRow("whole MHz") << "145"
                               << "2m"
                               << "145"
                               << "144 MHz"
                               << "144";
    QTest::newRow("23 cm") << "1296.2"
                           << "23cm"
                           << "1296.2"
                           << "1,3 GHz"
                           << "1.2G";
    QTest::newRow("decimal comma") << "1296,2"
                                   << "23cm"
                                   << "1296.2"
                                   << "1,3 GHz"
                                   << "1.2G";
    QTest::newRow("70 cm") << "432.2"
                           << "70cm"
                           << "432.2"
                           << "432 MHz"
                           << "432";
    QTest::newRow("6 m") << "50.150"
                         << "6m"
                         << "50.15"
                         << "50 MHz"
                         << "50";
    QTest::newRow("4 m") << "70.200"
                         << "4m"
                         << "70.2"
                         << "70 MHz"
                         << "70";
    QTest::newRow("3 cm") << "10368.1"
                          << "3cm"
                          << "10368.1"
                          << "10 GHz"
                          << "10G";
    QTest::newRow("13 cm") << "2320.2"
                           << "13cm"
                           << "2320.2"
                           << "2,3 GHz"
                           << "2.3G";
    QTest::newRow("1.2 cm kHz") << "24048100"
                                << "1.25cm"
                                << "24048.1"
                                << "24 GHz"
                                << "24G";
    QTest::newRow("with its unit") << " 432.2 MHz "
                                   << "70cm"
                                   << "432.2"
                                   << "432 MHz"
                                   << "432";
    QTest::newRow("HF in kHz") << "14025"
                               << "20m"
                               << "14.025"
                               << ""
                               << "";
    QTest::newRow("no band") << "100"
                             << ""
                             << "on no amateur band"
                             << ""
                             << "";
    QTest::newRow("two bands") << "3500"
                               << ""
                               << "on two bands"
                               << ""
                               << "";
    QTest::newRow("empty") << ""
                           << ""
                           << "no frequency"
                           << ""
                           << "";
    QTest::newRow("words") << "two metres"
                           << ""
                           << "not a number"
                           << ""
                           << "";
    QTest::newRow("two points") << "144.300.1"
                                << ""
                                << "not a number"
                                << ""
                                << "";
}

void BandTest::bandsFromFrequency() {
    QFETCH(QString, typed);
    QFETCH(QString, adif);
    QFETCH(QString, mhz);
    QFETCH(QString, edi);
    QFETCH(QString, cabrillo);
    const FrequencyReading reading = ReadFrequency(typed.toStdString());
    if (adif.isEmpty()) {
        QVERIFY(!reading.band);
        QVERIFY2(q(reading.problem).startsWith(mhz), reading.problem.c_str());
        return;
    }
    QVERIFY2(reading.band, reading.problem.c_str());
    QCOMPARE(q(std::string(reading.band->adif)), adif);
    QCOMPARE(q(reading.mhzText), mhz);
    QCOMPARE(q(std::string(reading.band->edi)), edi);
    QCOMPARE(q(std::string(reading.band->cabrillo)), cabrillo);
}

void BandTest::duplicatesByBand_data() {
    QTest::addColumn<QStringList>("contacts");    // FREQ and STATION, "144.3 HG1Z"
    QTest::addColumn<QStringList>("duplicateOf"); // the first one's serial, or "-"
    QTest::newRow("same station, same band")
        << QStringList{"144.3 HG1Z", "144.3 HG1Z"} << QStringList{"-", "001"};
    QTest::newRow("letter case and blanks aside")
        << QStringList{"144.3 HG1Z", "144.25 hg1z\t"} << QStringList{"-", "001"};
    QTest::newRow("the files' ASCII: Ö is O")
        << QStringList{"144.3 OE1ABC", "144.3 ÖE1ABC"} << QStringList{"-", "001"};
    QTest::newRow("three bands, three first contacts")
        << QStringList{"144.3 HG1Z", "432.2 HG1Z", "1296.2 HG1Z"} << QStringList{"-", "-", "-"};
    QTest::newRow("a third time is a duplicate of the first")
        << QStringList{"144.3 HG1Z", "432.2 HG1Z", "144.3 HG1Z", "144.3 HG1Z"}
        << QStringList{"-", "-", "001", "001"};
    // An added prefix or suffix makes no other call sign.
    QTest::newRow("portable is the same station")
        << QStringList{"144.3 HG1Z", "144.3 HG1Z/P"} << QStringList{"-", "001"};
    QTest::newRow("a prefix and a suffix added")
        << QStringList{"144.3 S50AAA/P", "144.3 DL/S50AAA", "144.3 dl/s50aaa/mm"}
        << QStringList{"-", "001", "001"};
    QTest::newRow("another call of the same prefix")
        << QStringList{"144.3 HG1Z/P", "144.3 HG1ZZ/P"} << QStringList{"-", "-"};
    QTest::newRow("kHz and MHz are one band")
        << QStringList{"144300 HG1Z", "144.3 HG1Z"} << QStringList{"-", "001"};
}

// The one rule, taken by the files, the score line and the check alike.
void BandTest::duplicatesByBand() {
    QFETCH(QStringList, contacts);
    QFETCH(QStringList, duplicateOf);
    const EntrantHeader h = header("LZ1JH", "KN12PQ");
    std::vector<LoggedContact> logs;
    std::vector<Contact> values;
    for (int i = 0; i < contacts.size(); ++i) {
        const QStringList parts = contacts[i].split(' ');
        values.push_back(contact(parts[0].toStdString(), parts[1].toStdString(), "59",
                                 std::size_t(i + 1), "59 001", "KN13OL"));
        logs.push_back(logged(10 + std::size_t(i), {{2016, 5, 7}, {14, i}}, values.back()));
    }
    const PreparedLog log = PrepareExport(h, logs);
    std::size_t duplicates = 0;
    for (int i = 0; i < contacts.size(); ++i) {
        const ExportContact& exported = log.contacts[std::size_t(i)];
        QCOMPARE(exported.duplicateOf ? q(exported.duplicateOf->serial) : QString("-"),
                 duplicateOf[i]);
        QCOMPARE(exported.score.points == 0, bool(exported.duplicateOf));
        duplicates += exported.duplicateOf ? 1 : 0;
    }
    LogScore line;
    line.restart(h, values);
    QCOMPARE(line.score().duplicates(), duplicates);
    QCOMPARE(line.score().points(), log.points());

    // What the entry row will ask: where the first station was worked, with its serials.
    BandDuplicates worked;
    for (const ExportContact& exported : log.contacts)
        worked.add(exported.band, exported.call, exported.sentNumber);
    QStringList bands;
    for (const WorkedOnBand& on : worked.bandsOf(values.front().station))
        bands << q(BandName(*on.band) + " (" + on.serial + ")");
    QStringList expected;
    for (const ExportContact& exported : log.contacts) {
        const std::string first = BandName(*exported.band) + " (" + exported.sentNumber + ")";
        if (!exported.duplicateOf &&
            ContestCallKey(exported.call) == ContestCallKey(values.front().station))
            expected << q(first);
    }
    QCOMPARE(bands, expected);
    QCOMPARE(worked.firstOn(log.contacts.front().band, values.front().station)->serial,
             std::string("001"));
}

QTEST_APPLESS_MAIN(BandTest)
#include "band_test.moc"
