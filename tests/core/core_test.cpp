// SPDX-License-Identifier: GPL-3.0-or-later
// The contest data rules and the open log's operations, on values and a scripted clock.
#include "core/contest_data.h"
#include "core/open_log.h"
#include "core/program_title.h"
#include "support/log_fixture.h"

#include <QTest>
#include <string>
#include <vector>

using namespace tessarin;
using tessarin::testing::LogFixture;
using tessarin::testing::Row;

class CoreTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void serialText_data();
    void serialText();
    void stationKey_data();
    void stationKey();
    void duplicateRule_data();
    void duplicateRule();
    void programTitle_data();
    void programTitle();
    void contactTimeText_data();
    void contactTimeText();

    void startedLogIsEmptyAndRealTime();
    void enteredContactIsStampedNumberedAndStored();
    void enterContactWithEveryFieldEmpty();
    void refusedDuplicateIsNeverStored();
    void retrospectiveEntryTakesTypedDateAndTime();
    void theModeIsChosenBeforeTheFirstContact();
    void serialsAdvancePastThreeDigits();
    void clockIsReadOncePerContact();
    void laterLogStartsAfresh();
    void reopenedLogGoesOnWhereItStopped();
};

void CoreTest::serialText_data() {
    QTest::addColumn<qulonglong>("number");
    QTest::addColumn<QString>("text");
    QTest::newRow("one digit gets two zeros") << 1ULL << "001";
    QTest::newRow("nine") << 9ULL << "009";
    QTest::newRow("two digits get one zero") << 10ULL << "010";
    QTest::newRow("ninety-nine") << 99ULL << "099";
    QTest::newRow("three digits unchanged") << 100ULL << "100";
    QTest::newRow("two hundred") << 200ULL << "200";
    QTest::newRow("beyond two hundred") << 201ULL << "201";
    QTest::newRow("four digits kept whole") << 1000ULL << "1000";
}

void CoreTest::serialText() {
    QFETCH(qulonglong, number);
    QFETCH(QString, text);
    QCOMPARE(QString::fromStdString(SerialText(number)), text);
}

void CoreTest::stationKey_data() {
    QTest::addColumn<QByteArray>("station");
    QTest::addColumn<QByteArray>("key");
    QTest::newRow("empty gives eight spaces") << QByteArray("") << QByteArray("        ");
    QTest::newRow("five characters get three spaces")
        << QByteArray("G4ABC") << QByteArray("G4ABC   ");
    QTest::newRow("eight characters unchanged") << QByteArray("DL1ABC/P") << QByteArray("DL1ABC/P");
    QTest::newRow("ten characters not cut") << QByteArray("YO2LZA/MM1") << QByteArray("YO2LZA/MM1");
    QTest::newRow("case kept") << QByteArray("lz1jh") << QByteArray("lz1jh   ");
    // A letter beyond ASCII is one character however many bytes it takes in UTF-8.
    QTest::newRow("lengths count characters, not bytes")
        << QByteArray("\xc3\x96Z1") << QByteArray("\xc3\x96Z1     ");
    QTest::newRow("eight characters in ten bytes unchanged") << QByteArray("\xc3\x96Z1\xc3\x84"
                                                                           "BCDE")
                                                             << QByteArray("\xc3\x96Z1\xc3\x84"
                                                                           "BCDE");
    QTest::newRow("three- and four-byte characters count one each")
        << QByteArray("\xe2\x82\xac\xf0\x9f\x98\x80")
        << QByteArray("\xe2\x82\xac\xf0\x9f\x98\x80      ");
    // Bytes that are not UTF-8 (a code-page letter, a cut or overlong sequence, an encoded
    // surrogate) each count as one character.
    QTest::newRow("code-page byte counts one") << QByteArray("Z\xe9") << QByteArray("Z\xe9      ");
    QTest::newRow("stray continuation byte counts one") << QByteArray("\x80"
                                                                      "A")
                                                        << QByteArray("\x80"
                                                                      "A      ");
    QTest::newRow("cut sequence counts one per byte") << QByteArray("\xe2\x82"
                                                                    "A")
                                                      << QByteArray("\xe2\x82"
                                                                    "A     ");
    QTest::newRow("lead byte at the end counts one")
        << QByteArray("AB\xc3") << QByteArray("AB\xc3     ");
    QTest::newRow("overlong sequence counts one per byte")
        << QByteArray("\xc0\xaf") << QByteArray("\xc0\xaf      ");
    QTest::newRow("encoded surrogate counts one per byte")
        << QByteArray("\xed\xa0\x80") << QByteArray("\xed\xa0\x80     ");
    QTest::newRow("nine invalid bytes not cut") << QByteArray(9, '\xff') << QByteArray(9, '\xff');
}

void CoreTest::stationKey() {
    QFETCH(QByteArray, station);
    QFETCH(QByteArray, key);
    QCOMPARE(QByteArray::fromStdString(StationKey(station.toStdString())), key);
}

void CoreTest::duplicateRule_data() {
    QTest::addColumn<QStringList>("earlier");
    QTest::addColumn<QString>("station");
    QTest::addColumn<bool>("duplicate");
    QTest::newRow("nothing is a duplicate in an empty log") << QStringList{} << "E71W" << false;
    QTest::newRow("same station again") << QStringList{"LZ1JH", "E71W"} << "LZ1JH" << true;
    QTest::newRow("other letter case is not") << QStringList{"LZ1JH"} << "lz1jh" << false;
    QTest::newRow("trailing spaces within eight match")
        << QStringList{"LZ1JH"} << "LZ1JH  " << true;
    QTest::newRow("trailing spaces within eight characters match beyond ASCII too")
        << QStringList{"\u00d6Z1\u00c4B"} << "\u00d6Z1\u00c4B  " << true;
    QTest::newRow("two empty stations") << QStringList{""} << "" << true;
    QTest::newRow("spaces only match an empty station") << QStringList{""} << "    " << true;
    QTest::newRow("long station matches only itself")
        << QStringList{"YO2LZA/MM1"} << "YO2LZA/MM1" << true;
    QTest::newRow("long station with trailing space differs")
        << QStringList{"YO2LZA/MM1"} << "YO2LZA/MM1 " << false;
    QTest::newRow("prefix of a long station differs")
        << QStringList{"YO2LZA/MM1"} << "YO2LZA/M" << false;
    QTest::newRow("the oldest contact counts")
        << QStringList{"9A3ST", "E71W", "S51A"} << "9A3ST" << true;
}

void CoreTest::duplicateRule() {
    QFETCH(QStringList, earlier);
    QFETCH(QString, station);
    QFETCH(bool, duplicate);
    LogFixture log;
    for (const QString& call : earlier)
        QVERIFY(!log.enter(call.toStdString()).refusedAsDuplicate);
    QCOMPARE(log.log.contacts().size(), static_cast<std::size_t>(earlier.size()));
    QCOMPARE(log.log.isDuplicate(station.toStdString()), duplicate);
    // ENTER CONTACT applies the same rule.
    QCOMPARE(log.enter(station.toStdString()).refusedAsDuplicate, duplicate);
}

void CoreTest::programTitle_data() {
    QTest::addColumn<QString>("executable");
    QTest::addColumn<QString>("title");
    QTest::newRow("bare name") << "tessarin"
                               << "tessarin";
    QTest::newRow("folder dropped") << "/usr/bin/tessarin"
                                    << "tessarin";
    QTest::newRow("cut at first full stop") << "./build/Tessarin.bin.old"
                                            << "Tessarin";
    QTest::newRow("later letters lowered, first kept") << "/opt/TESSARIN"
                                                       << "Tessarin";
    QTest::newRow("lower first letter kept") << "tESSARIN.exe"
                                             << "tessarin";
}

void CoreTest::programTitle() {
    QFETCH(QString, executable);
    QFETCH(QString, title);
    QCOMPARE(QString::fromStdString(ProgramTitle(executable.toStdString())), title);
}

void CoreTest::contactTimeText_data() {
    QTest::addColumn<int>("hour");
    QTest::addColumn<int>("minute");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("text");
    QTest::newRow("morning gets a leading zero") << 9 << 7 << ":"
                                                 << "09:07";
    QTest::newRow("afternoon on a 24-hour clock") << 14 << 7 << ":"
                                                  << "14:07";
    QTest::newRow("midnight") << 0 << 0 << ":"
                              << "00:00";
    QTest::newRow("regional separator") << 23 << 59 << "."
                                        << "23.59";
}

void CoreTest::contactTimeText() {
    QFETCH(int, hour);
    QFETCH(int, minute);
    QFETCH(QString, separator);
    QFETCH(QString, text);
    const ClockReading reading{"x", hour, minute, separator.toStdString()};
    QCOMPARE(QString::fromStdString(ContactTimeText(reading)), text);
}

void CoreTest::startedLogIsEmptyAndRealTime() {
    LogFixture log;
    QCOMPARE(log.log.contacts().size(), std::size_t{0});
    QCOMPARE(log.log.nextSerial(), std::string("001"));
    QCOMPARE(log.log.mode(), EntryMode::RealTime);
    QVERIFY(!log.log.isDuplicate(""));
}

void CoreTest::enteredContactIsStampedNumberedAndStored() {
    LogFixture log;
    TypedRow row = Row("E71W", "012", "JN94");
    row.frequency = "144.300";
    row.report = "57";
    row.notes = "tnx QSO";
    // Typed date and time count in retrospective entry only.
    row.date = "ignored";
    row.time = "ignored";

    const EntryOutcome outcome = log.enter(row);
    const Contact expected{"05/03/2019", "09:07", "144.300", "E71W",   "57",
                           "001",        "012",   "JN94",    "tnx QSO"};
    QVERIFY(!outcome.refusedAsDuplicate);
    QVERIFY(outcome.contact == expected);
    QCOMPARE(outcome.nextSerial, std::string("002"));
    QCOMPARE(log.log.contacts().size(), std::size_t{1});
    QVERIFY(log.log.contacts().contacts()[0] == expected);
    QCOMPARE(log.log.nextSerial(), std::string("002"));
}

void CoreTest::enterContactWithEveryFieldEmpty() {
    LogFixture log;
    const EntryOutcome outcome = log.enter(TypedRow{});
    const Contact expected{"05/03/2019", "09:07", "", "", "", "001", "", "", ""};
    QVERIFY(!outcome.refusedAsDuplicate);
    QVERIFY(outcome.contact == expected);
    // A second empty station is a duplicate of the first.
    QVERIFY(log.enter(TypedRow{}).refusedAsDuplicate);
}

void CoreTest::refusedDuplicateIsNeverStored() {
    LogFixture log;
    log.enter("LZ1JH");
    TypedRow again = Row("LZ1JH", "044", "KN12");
    again.notes = "second try";

    const EntryOutcome refused = log.enter(again);
    QVERIFY(refused.refusedAsDuplicate);
    // The refused row is stamped and numbered as it would have been, for the list to show.
    const Contact shown{"05/03/2019", "09:07", "",     "LZ1JH",     "59",
                        "002",        "044",   "KN12", "second try"};
    QVERIFY(refused.contact == shown);
    QCOMPARE(refused.nextSerial, std::string("002"));
    QCOMPARE(log.log.contacts().size(), std::size_t{1});

    // The mended row takes the serial the refused one would have had.
    const EntryOutcome mended = log.enter("LZ2JH");
    QCOMPARE(mended.contact.serial, std::string("002"));
    QCOMPARE(mended.nextSerial, std::string("003"));
}

void CoreTest::retrospectiveEntryTakesTypedDateAndTime() {
    LogFixture log;
    log.log.chooseMode(EntryMode::Retrospective);
    TypedRow row = Row("YO2LZA");
    row.date = "20160514";
    row.time = "1402";
    const EntryOutcome typed = log.enter(row);
    QCOMPARE(log.clock.reads, 0);
    QCOMPARE(typed.contact.date, std::string("20160514"));
    QCOMPARE(typed.contact.time, std::string("1402"));

    // Empty typed date and time are taken as they stand.
    const EntryOutcome empty = log.enter(Row("YO2LZB"));
    QCOMPARE(empty.contact.date, std::string());
    QCOMPARE(empty.contact.time, std::string());

    // The mode is the log's from its first ENTER CONTACT on.
    QVERIFY(!log.log.chooseMode(EntryMode::RealTime));
    QCOMPARE(log.log.mode(), EntryMode::Retrospective);
    QCOMPARE(log.enter(Row("YO2LZC")).contact.date, std::string());
}

void CoreTest::theModeIsChosenBeforeTheFirstContact() {
    LogFixture log;
    QVERIFY(log.log.modeCanChange());
    QVERIFY(log.log.chooseMode(EntryMode::Retrospective));
    QVERIFY(log.log.chooseMode(EntryMode::RealTime));
    log.enter("E71W");
    QVERIFY(!log.log.modeCanChange());
    QVERIFY(!log.log.chooseMode(EntryMode::Retrospective));
    QCOMPARE(log.log.mode(), EntryMode::RealTime);

    // A new log, and a reopened one without contacts, may choose again.
    log.log.start();
    QVERIFY(log.log.chooseMode(EntryMode::Retrospective));
    log.log.reopen({}, EntryMode::RealTime, {});
    QVERIFY(log.log.modeCanChange());
    const std::vector<Contact> one{Contact{}};
    log.log.reopen({}, EntryMode::RealTime, one);
    QVERIFY(!log.log.chooseMode(EntryMode::Retrospective));
}

void CoreTest::serialsAdvancePastThreeDigits() {
    LogFixture log;
    log.enterMany(9);
    QCOMPARE(log.log.nextSerial(), std::string("010"));
    log.enterMany(90);
    QCOMPARE(log.log.nextSerial(), std::string("100"));
    log.enterMany(900);
    QCOMPARE(log.log.contacts().size(), std::size_t{999});
    QCOMPARE(log.log.nextSerial(), std::string("1000"));
    QCOMPARE(log.enter("ONE-THOUSAND").contact.serial, std::string("1000"));
    QCOMPARE(log.log.contacts().contacts()[200].serial, std::string("201"));
}

void CoreTest::clockIsReadOncePerContact() {
    LogFixture log;
    // The next reading would be the following day: it must not be used for this contact.
    log.clock.readings = {{"14/12/2026", 0, 0, ":"}, {"15/12/2026", 0, 1, ":"}};
    const Contact first = log.enter("S51A").contact;
    QCOMPARE(log.clock.reads, 1);
    QCOMPARE(first.date, std::string("14/12/2026"));
    QCOMPARE(first.time, std::string("00:00"));
    const Contact second = log.enter("S52A").contact;
    QCOMPARE(second.date, std::string("15/12/2026"));
    QCOMPARE(second.time, std::string("00:01"));
}

void CoreTest::laterLogStartsAfresh() {
    LogFixture log;
    log.log.setHeader({{"Contest one"}});
    log.log.chooseMode(EntryMode::Retrospective);
    log.enter("E71W");

    log.log.start();
    QCOMPARE(log.log.contacts().size(), std::size_t{0});
    QCOMPARE(log.log.nextSerial(), std::string("001"));
    QCOMPARE(log.log.mode(), EntryMode::RealTime);
    QCOMPARE(log.log.header().values[0], std::string("Contest one"));
    QVERIFY(!log.enter("E71W").refusedAsDuplicate);
}

void CoreTest::reopenedLogGoesOnWhereItStopped() {
    LogFixture earlier;
    earlier.log.chooseMode(EntryMode::Retrospective);
    earlier.enter("E71W");
    earlier.enter("LZ1JH");

    LogFixture log;
    const EntrantHeader header{{"VHF", "G4ABC"}};
    log.log.reopen(header, EntryMode::Retrospective, earlier.log.contacts().contacts());
    QVERIFY(log.log.header() == header);
    QCOMPARE(log.log.mode(), EntryMode::Retrospective);
    QCOMPARE(log.log.nextSerial(), std::string("003"));
    QVERIFY(log.enter("LZ1JH").refusedAsDuplicate);
    QCOMPARE(log.enter("S51A").contact.serial, std::string("003"));
}

QTEST_GUILESS_MAIN(CoreTest)
#include "core_test.moc"
