// The contest data rules and the entry operations, driven through a fake page.
#include "contest_data.h"
#include "entry_operations.h"
#include "fake_page.h"
#include "program_title.h"

#include <QTest>
#include <string>
#include <vector>

using namespace tessarin;
using tessarin::testing::FakePage;

namespace {

const std::string TAB = "\t";

// One log on a fake page, started as BEGIN starts it.
struct Fixture {
    ContestData data;
    FakePage page;
    EntryOperations operations{data, page};

    Fixture() { operations.startLog(); }

    void enter(const std::string& station, const std::string& exchange = "001",
               const std::string& square = "KN22") {
        page.type(Control::Edit4, station);
        page.type(Control::Edit6, exchange);
        page.type(Control::Edit7, square);
        operations.enterContact();
    }
    void enterMany(std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            std::string station = "S";
            station += std::to_string(data.store.size() + 1);
            enter(station);
        }
    }
};

} // namespace

class CoreTest : public QObject {
    Q_OBJECT

private slots:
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

    void startLogShowsAFreshEntryPage();
    void enterContactStoresAndListsTheRow();
    void enterContactWithEveryFieldEmpty();
    void refusedDuplicateIsListedButNeverStored();
    void dupTestOnlyShowsTheMessage();
    void retrospectiveEntryTakesTypedDateAndTime();
    void modeChoiceGoesAfterTheFirstContact();
    void serialsAdvancePastThreeDigits();
    void clockIsReadOncePerContact();
    void committingAfterASaveMakesTheLogUnsavedAgain();
    void leavePage_data();
    void leavePage();
    void laterLogRestoresTheModeChoice();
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
    QTest::newRow("lengths count bytes")
        << QByteArray("\xc3\x96Z1") << QByteArray("\xc3\x96Z1    ");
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
    Fixture log;
    for (const QString& call : earlier)
        log.enter(call.toStdString());
    QCOMPARE(log.data.store.size(), static_cast<std::size_t>(earlier.size()));
    QCOMPARE(IsDuplicate(log.data.store, station.toStdString()), duplicate);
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

void CoreTest::startLogShowsAFreshEntryPage() {
    Fixture log;
    QCOMPARE(log.page.text(Control::Edit5), std::string("59"));
    QCOMPARE(log.page.text(Control::Edit1), std::string("001"));
    QVERIFY(log.page.listLines.empty());
    QCOMPARE(log.page.text(Control::Label12), std::string("REAL TIME ENTRY"));
    QVERIFY(log.page.checked[Control::RadioButton1]);
    QVERIFY(!log.page.isVisible(Control::Edit17));
    QVERIFY(!log.page.isVisible(Control::Edit18));
    QCOMPARE(log.data.state.NextSlot, std::size_t{1});
    QVERIFY(log.data.state.RealTimeMode);
    QVERIFY(!log.data.state.LogSaved);
}

void CoreTest::enterContactStoresAndListsTheRow() {
    Fixture log;
    log.page.type(Control::Edit3, "144.300");
    log.page.type(Control::Edit5, "57");
    log.page.type(Control::Edit8, "tnx QSO");
    log.enter("E71W", "012", "JN94");

    QCOMPARE(log.data.store.size(), std::size_t{1});
    const ContactSlot& stored = log.data.store.slot(1);
    QCOMPARE(stored.line(), "05/03/2019" + TAB + "09:07" + TAB + "144.300" + TAB + "E71W    " +
                                "57" + "001" + TAB + "012" + TAB + "JN94" + TAB + "tnx QSO");
    QCOMPARE(log.page.listLines, std::vector<std::string>{"09:07" + TAB + "  E71W     57001" + TAB +
                                                          "  012" + TAB + "  JN94" + TAB});

    // The row moves to the previous-contact row; frequency stays, the rest is cleared.
    const std::vector<std::pair<Control, std::string>> expected{
        {Control::Edit9, "05/03/2019" + TAB},
        {Control::Edit10, "09:07" + TAB},
        {Control::Edit11, "144.300"},
        {Control::Edit12, "E71W"},
        {Control::Edit13, "57"},
        {Control::Edit2, "001"},
        {Control::Edit14, "012"},
        {Control::Edit15, "JN94"},
        {Control::Edit16, "tnx QSO"},
        {Control::Edit3, "144.300"},
        {Control::Edit4, ""},
        {Control::Edit5, "59"},
        {Control::Edit1, "002"},
        {Control::Edit6, ""},
        {Control::Edit7, ""},
        {Control::Edit8, ""}};
    for (const auto& [control, text] : expected)
        QCOMPARE(log.page.text(control), text);
    QCOMPARE(log.page.focused, Control::Edit4);
    QCOMPARE(log.data.state.NextSlot, std::size_t{2});
}

void CoreTest::enterContactWithEveryFieldEmpty() {
    Fixture log;
    log.page.type(Control::Edit5, "");
    log.enter("", "", "");
    QCOMPARE(log.data.store.slot(1).line(),
             "05/03/2019" + TAB + "09:07" + TAB + TAB + "        " + "001" + TAB + TAB + TAB);
}

void CoreTest::refusedDuplicateIsListedButNeverStored() {
    Fixture log;
    log.enter("LZ1JH");
    log.page.focused = Control::Edit8;
    log.page.type(Control::Edit3, "144.310");
    log.page.type(Control::Edit8, "second try");
    const auto pageBefore = log.page.texts;
    log.enter("LZ1JH", "044", "KN12");

    QCOMPARE(log.page.messages, std::vector<std::string>{"DUPLICATE CONTACT"});
    QCOMPARE(log.page.listLines.size(), std::size_t{2});
    QCOMPARE(log.page.listLines.back(),
             "09:07" + TAB + "  LZ1JH    59002" + TAB + "  044" + TAB + "  KN12" + TAB);
    QCOMPARE(log.data.store.size(), std::size_t{1});
    QCOMPARE(log.data.state.NextSlot, std::size_t{2});
    QCOMPARE(log.page.focused, Control::Edit8);
    for (const auto& [control, text] : log.page.texts) {
        const bool typedForTheRefusedContact =
            control == Control::Edit4 || control == Control::Edit6 || control == Control::Edit7;
        if (!typedForTheRefusedContact)
            QCOMPARE(text, pageBefore.at(control));
    }

    // The mended row takes the refused contact's slot and serial.
    log.enter("LZ2JH");
    QCOMPARE(log.data.store.size(), std::size_t{2});
    QCOMPARE(log.data.store.slot(2).Station, std::string("LZ2JH   "));
    QCOMPARE(log.data.store.slot(2).SerNo, "002" + TAB);
    QCOMPARE(log.page.text(Control::Edit1), std::string("003"));
}

void CoreTest::dupTestOnlyShowsTheMessage() {
    Fixture log;
    log.enter("9A3ST");
    for (const auto& [station, messages] : std::vector<std::pair<std::string, std::size_t>>{
             {"9A3ST", 1}, {"9a3st", 1}, {"S51A", 1}, {"9A3ST   ", 2}}) {
        log.page.type(Control::Edit4, station);
        const auto pageBefore = log.page.texts;
        log.operations.testForDuplicate();
        QCOMPARE(log.page.messages.size(), messages);
        QVERIFY(log.page.texts == pageBefore);
    }
    QCOMPARE(log.data.store.size(), std::size_t{1});
    QCOMPARE(log.page.listLines.size(), std::size_t{1});
}

void CoreTest::retrospectiveEntryTakesTypedDateAndTime() {
    Fixture log;
    log.operations.chooseRetrospectiveEntry();
    QVERIFY(log.page.isVisible(Control::Edit17));
    QVERIFY(log.page.isVisible(Control::Edit18));
    QCOMPARE(log.page.text(Control::Label12), std::string("RETROSPECTIVE ENTRY"));

    log.page.type(Control::Edit17, "20160514");
    log.page.type(Control::Edit18, "1402");
    log.enter("YO2LZA");
    QCOMPARE(log.page.clockReads, 0);
    QCOMPARE(log.data.store.slot(1).Date, "20160514" + TAB);
    QCOMPARE(log.data.store.slot(1).Time, "1402" + TAB);
    QCOMPARE(log.page.text(Control::Edit17), std::string("20160514"));
    QCOMPARE(log.page.text(Control::Edit18), std::string(""));
    QCOMPARE(log.page.focused, Control::Edit18);

    // An empty typed time still leaves a used slot.
    log.page.type(Control::Edit17, "");
    log.enter("YO2LZB");
    QCOMPARE(log.data.store.slot(2).Date, TAB);
    QVERIFY(log.data.store.slot(2).used());

    log.operations.chooseRealTimeEntry();
    QVERIFY(!log.page.isVisible(Control::Edit17));
    QCOMPARE(log.page.text(Control::Label12), std::string("REAL TIME ENTRY"));
    log.enter("YO2LZC");
    QCOMPARE(log.data.store.slot(3).Date, "05/03/2019" + TAB);
}

void CoreTest::modeChoiceGoesAfterTheFirstContact() {
    Fixture log;
    QVERIFY(log.page.isVisible(Control::RadioButton1));
    log.enter("E71W");
    QVERIFY(!log.page.isVisible(Control::RadioButton1));
    QVERIFY(!log.page.isVisible(Control::RadioButton2));
}

void CoreTest::serialsAdvancePastThreeDigits() {
    Fixture log;
    log.enterMany(9);
    QCOMPARE(log.page.text(Control::Edit1), std::string("010"));
    log.enterMany(90);
    QCOMPARE(log.page.text(Control::Edit1), std::string("100"));
    log.enterMany(900);
    QCOMPARE(log.data.store.size(), std::size_t{999});
    QCOMPARE(log.page.text(Control::Edit1), std::string("1000"));
    log.enter("ONE-THOUSAND");
    QCOMPARE(log.data.store.slot(1000).SerNo, "1000" + TAB);
    QCOMPARE(log.data.store.slot(201).SerNo, "201" + TAB);
    QVERIFY(log.page.messages.empty());
}

void CoreTest::clockIsReadOncePerContact() {
    Fixture log;
    // The next reading would be the following day: it must not be used for this contact.
    log.page.readings = {{"14/12/2026", 0, 0, ":"}, {"15/12/2026", 0, 1, ":"}};
    log.enter("S51A");
    QCOMPARE(log.page.clockReads, 1);
    QCOMPARE(log.data.store.slot(1).Date, "14/12/2026" + TAB);
    QCOMPARE(log.data.store.slot(1).Time, "00:00" + TAB);
    log.enter("S52A");
    QCOMPARE(log.data.store.slot(2).Date, "15/12/2026" + TAB);
    QCOMPARE(log.data.store.slot(2).Time, "00:01" + TAB);
}

void CoreTest::committingAfterASaveMakesTheLogUnsavedAgain() {
    Fixture log;
    log.enter("E71W");
    log.data.state.LogSaved = true; // as a completed save leaves it
    log.enter("LZ1JH");
    QVERIFY(!log.data.state.LogSaved);

    log.data.state.LogSaved = true;
    log.enter("LZ1JH"); // refused: the file still holds every committed contact
    QVERIFY(log.data.state.LogSaved);
}

void CoreTest::leavePage_data() {
    QTest::addColumn<bool>("saved");
    QTest::addColumn<bool>("answerYes");
    QTest::addColumn<int>("questions");
    QTest::addColumn<int>("switches");
    QTest::newRow("unsaved, answered No, page stays") << false << false << 1 << 0;
    QTest::newRow("unsaved, answered Yes, set-up page") << false << true << 1 << 1;
    QTest::newRow("saved, no question") << true << false << 0 << 1;
}

void CoreTest::leavePage() {
    QFETCH(bool, saved);
    QFETCH(bool, answerYes);
    QFETCH(int, questions);
    QFETCH(int, switches);
    Fixture log;
    log.enter("E71W");
    log.data.state.LogSaved = saved;
    log.page.answers = {answerYes};
    log.operations.leavePage();
    QCOMPARE(static_cast<int>(log.page.questions.size()), questions);
    QCOMPARE(log.page.setupPageSwitches, switches);
    if (questions > 0) {
        QCOMPARE(log.page.questions[0].text,
                 std::string("ARE YOU SURE, You will lose your contacts !!"));
        QCOMPARE(log.page.questions[0].caption, std::string("morlent"));
    }
    // Leaving clears nothing by itself.
    QCOMPARE(log.data.store.size(), std::size_t{1});
    QCOMPARE(log.page.listLines.size(), std::size_t{1});
}

void CoreTest::laterLogRestoresTheModeChoice() {
    Fixture log;
    log.operations.chooseRetrospectiveEntry();
    log.page.checked[Control::RadioButton2] = true;
    log.page.type(Control::Edit17, "20160514");
    log.enter("E71W");
    log.data.state.LogSaved = true;
    log.operations.leavePage();

    log.operations.startLog();
    QVERIFY(log.data.store.empty());
    QVERIFY(log.page.listLines.empty());
    QCOMPARE(log.page.text(Control::Edit1), std::string("001"));
    QVERIFY(!log.data.state.LogSaved);
    QVERIFY(log.data.state.RealTimeMode);
    QVERIFY(log.page.isVisible(Control::RadioButton1));
    QVERIFY(log.page.isVisible(Control::RadioButton2));
    QVERIFY(log.page.checked[Control::RadioButton1]);
    QVERIFY(!log.page.checked[Control::RadioButton2]);
    QVERIFY(!log.page.isVisible(Control::Edit17));
    QVERIFY(!log.page.isVisible(Control::Edit18));
    QCOMPARE(log.page.text(Control::Label12), std::string("REAL TIME ENTRY"));
    // The previous row keeps what the earlier log showed.
    QCOMPARE(log.page.text(Control::Edit12), std::string("E71W"));
    log.enter("E71W");
    QCOMPARE(log.data.store.slot(1).Date, "05/03/2019" + TAB);
    QVERIFY(log.page.messages.empty());
}

QTEST_GUILESS_MAIN(CoreTest)
#include "core_test.moc"
