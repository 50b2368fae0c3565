// SPDX-License-Identifier: GPL-3.0-or-later
// Locators, their distance and bearing, and the points a contact claims.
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

class LocatorTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void locatorsAndPoints_data();
    void locatorsAndPoints();
    void invalidLocators();
};

void LocatorTest::locatorsAndPoints_data() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<double>("km");
    QTest::addColumn<int>("points");
    QTest::newRow("JO55WW-JO65FR") << "JO55WW"
                                   << "JO65FR" << 43.17 << 44;
    QTest::newRow("identical squares") << "KN12PQ"
                                       << "kn12pq" << 0.0 << 1;
    QTest::newRow("next subsquare") << "KN12PQ"
                                    << "KN12QP" << 8.24 << 9;
    QTest::newRow("LZ1JH-UT5DV") << "KN12PQ"
                                 << "KN18DO" << 662.49 << 663;
    // A four-character square counts from its centre.
    QTest::newRow("four characters") << "JO55"
                                     << "JO65" << 125.96 << 126;
    QTest::newRow("across the date line") << "RJ99XA"
                                          << "AJ09AA" << 9.15 << 10;
}

void LocatorTest::locatorsAndPoints() {
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(double, km);
    QFETCH(int, points);
    const auto a = LocatorCentre(from.toStdString());
    const auto b = LocatorCentre(to.toStdString());
    QVERIFY(a && b);
    const double distance = DistanceKm(*a, *b);
    QVERIFY2(std::abs(distance - km) < 0.01, QByteArray::number(distance));
    QCOMPARE(PointsForDistance(distance), points);
}

void LocatorTest::invalidLocators() {
    for (const char* text : {"", "JO5", "JO55W", "JO55WW1", "SS55AA", "JO55YA", "J055WW", "JOAAWW",
                             "JO55 W", "JO55WÜ"}) {
        QVERIFY2(!IsLocator(text), text);
        QVERIFY(!LocatorCentre(text));
    }
    QVERIFY(IsLocator("rr99xx"));
    QCOMPARE(SquareOf("kn12pq"), std::string("KN12"));
}

QTEST_APPLESS_MAIN(LocatorTest)
#include "locator_test.moc"
