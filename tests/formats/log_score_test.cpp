// SPDX-License-Identifier: GPL-3.0-or-later
// The running score, the score line (per band where the log has more than one) and the claim it
// shares with the files; and 7-bit text.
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

class LogScoreTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void sevenBitText();
    void runningScore();
    void scoreLine();
    void scoreLinePerBand();
    void scoreLineClaimsWhatTheFilesClaim_data();
    void scoreLineClaimsWhatTheFilesClaim();
};

void LogScoreTest::sevenBitText() {
    QCOMPARE(SevenBit("Šumen Ölberg Łódź Straße Ţăndărei").text,
             std::string("Sumen Olberg Lodz Strasse Tandarei"));
    QVERIFY(!SevenBit("Ærø Œuvre").changed);
    const SevenBitText cyrillic = SevenBit("София 73");
    QVERIFY(cyrillic.changed);
    QCOMPARE(cyrillic.text, std::string("????? 73"));
    QCOMPARE(SevenBit("a\tb\x7f").text, std::string("a b "));
    const SevenBitText broken = SevenBit("K\xC3(N\xE2\x82");
    QVERIFY(broken.changed);
    QCOMPARE(broken.text, std::string("K?(N??"));
}

void LogScoreTest::runningScore() {
    ClaimedScore score("kn12pq");
    QVERIFY(score.hasOwnLocator());
    ContactScore first = score.add("LZ6Z", "KN13OL");
    QVERIFY(first.newSquare);
    QCOMPARE(first.points, 89L);
    QVERIFY(!score.add("LZ2ZY", "kn13ot").newSquare);
    const ContactScore bad = score.add("LZ9X", "KN1");
    QVERIFY(!bad.locatorValid);
    QCOMPARE(bad.points, 0L);
    score.add("UT5DV", "KN18DO");
    score.add("LZ1IQ", "KN12PQ");
    QCOMPARE(score.contacts(), std::size_t{5});
    QCOMPARE(score.points(), 89LL + 126 + 663 + 1);
    QCOMPARE(score.squares(), std::size_t{3});
    QCOMPARE(score.unscored(), std::size_t{1});
    QCOMPARE(score.best()->call, std::string("UT5DV"));
    QCOMPARE(score.best()->score.points, 663L);
    QCOMPARE(score.last()->call, std::string("LZ1IQ"));

    // Without an own locator nothing scores points, but squares still count.
    ClaimedScore unplaced("KN12P");
    QVERIFY(!unplaced.hasOwnLocator());
    QCOMPARE(unplaced.add("LZ6Z", "KN13OL").points, 0L);
    QCOMPARE(unplaced.squares(), std::size_t{1});
    QVERIFY(!unplaced.best());
}

void LogScoreTest::scoreLine() {
    EntrantHeader own = header("LZ1JH", "KN12PQ");
    LogScore log;
    log.restart(own, {});
    QCOMPARE(q(ScoreLineText(log.score())), QString("0 contacts · 0 points · 0 squares"));
    std::vector<Contact> contacts{contact("144.3", "UT5DV", "59", 1, "59 001", "KN18DO"),
                                  contact("144.3", "LZ9X", "59", 2, "59 002", "KN1")};
    log.restart(own, contacts);
    QCOMPARE(q(ScoreLineText(log.score())),
             QString("2 contacts · 663 points · 1 square · 1 not a locator · best UT5DV KN18DO "
                     "662 km · last LZ9X no distance"));
    QCOMPARE(q(ContactDistanceText(log.add(contact("144.3", "LZ6Z", "59", 3, "59003", "KN13OL")))),
             QString("88 km"));
    QVERIFY(q(ScoreLineText(log.score())).endsWith(" · last LZ6Z 88 km"));
    for (int i = 0; i < 30; ++i)
        log.add(contact("144.3", "W" + std::to_string(i), "59", 4, "59004", "KN18DO"));
    QVERIFY(q(ScoreLineText(log.score())).startsWith("33 contacts · 20,642 points · "));

    // Counted afresh when the header has no locator: the line says what points need.
    own.values[7] = "near Sofia";
    log.restart(own, contacts);
    QCOMPARE(q(ScoreLineText(log.score())),
             QString("2 contacts · points need your grid square on the set-up page · 1 square · "
                     "1 not a locator · last LZ9X no distance"));
    QCOMPARE(q(GroupedNumber(1234567)), QString("1,234,567"));
    QCOMPARE(q(GroupedNumber(999)), QString("999"));
}

// On more than one band the line gives each band's claim, as its EDI file makes it; on one band
// (contacts on no band aside) it is the line above, a duplicate left out of it.
void LogScoreTest::scoreLinePerBand() {
    EntrantHeader own = header("LZ1JH", "KN12PQ");
    std::vector<Contact> contacts{contact("144.3", "UT5DV", "59", 1, "59 001", "KN18DO"),
                                  contact("144.3", "ut5dv", "59", 2, "59 002", "KN18DO"),
                                  contact("100", "LZ6Z", "59", 3, "59 003", "KN13OL")};
    LogScore log;
    log.restart(own, contacts);
    QCOMPARE(q(ScoreLineText(log)),
             QString("2 contacts · 752 points · 2 squares · 1 duplicate · best UT5DV KN18DO 662 km "
                     "· last LZ6Z 88 km"));
    contacts.push_back(contact("432.2", "UT5DV", "59", 1, "59 004", "KN18DO"));
    contacts.push_back(contact("432.2", "LZ9X", "59", 2, "59 005", "KN1"));
    log.restart(own, contacts);
    QCOMPARE(q(ScoreLineText(log)),
             QString("2m 1 · 663 pts — 70cm 2 · 663 pts · 1 not a locator · 1 duplicate · 1 on no "
                     "band"));
    for (int i = 0; i < 1000; ++i)
        log.add(contact("1296.2", "S5" + std::to_string(i), "59", 3, "59 006", "KN18DO"));
    QVERIFY(q(ScoreLineText(log)).contains(" — 23cm 1,000 · 663,000 pts · "));
    own.values[7] = "";
    log.restart(own, contacts);
    QCOMPARE(q(ScoreLineText(log)), QString("2m 1 — 70cm 2 · points need your grid square on the "
                                            "set-up page · 1 not a locator · 1 duplicate · 1 on "
                                            "no band"));
}

void LogScoreTest::scoreLineClaimsWhatTheFilesClaim_data() {
    QTest::addColumn<QString>("ownSquare");
    QTest::addColumn<QString>("square");
    QTest::newRow("space after the own square") << "KN12PQ "
                                                << "KN13OL";
    QTest::newRow("blanks around the own square") << " kn12pq\t"
                                                  << "KN13OL";
    QTest::newRow("space after the square") << "KN12PQ"
                                            << "KN13OL ";
    QTest::newRow("TAB before the square") << "KN12PQ"
                                           << "\tkn13ol";
    QTest::newRow("an accent the files drop") << "KN12PQ"
                                              << "KN13ÓL";
    QTest::newRow("a ';' in the square") << "KN12PQ"
                                         << "KN13OL;KN13";
    QTest::newRow("a space inside the own square") << "KN12 PQ"
                                                   << "KN13OL";
}

// The score line and an export read one square alike: the same points, squares and contacts
// without a locator, however the square was typed.
void LogScoreTest::scoreLineClaimsWhatTheFilesClaim() {
    QFETCH(QString, ownSquare);
    QFETCH(QString, square);
    const EntrantHeader own = header("LZ1JH", ownSquare.toStdString());
    const std::vector<Contact> contacts{
        contact("144.3", "LZ6Z", "59", 1, "59 001", square.toStdString()),
        contact("144.3", "UT5DV", "59", 2, "59 002", "KN18DO")};
    LogScore line;
    line.restart(own, contacts);
    std::vector<LoggedContact> logged;
    for (const Contact& values : contacts)
        logged.push_back({"line", {{2016, 5, 7}, {14, 1}}, values});
    const PreparedLog log = PrepareExport(own, logged);
    const ClaimedScore& files = log.bands.front().score;
    QCOMPARE(line.score().hasOwnLocator(), log.header.locatorValid);
    QCOMPARE(line.score().points(), log.points());
    QCOMPARE(line.score().squares(), files.squares());
    QCOMPARE(line.score().unscored(), files.unscored());
}

QTEST_APPLESS_MAIN(LogScoreTest)
#include "log_score_test.moc"
