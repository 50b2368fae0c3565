// SPDX-License-Identifier: GPL-3.0-or-later
// What the log takes of WSJT-X's messages, without a socket: a QSO Logged as the row of a
// contact (each field where the operator would type it, every text on one line), the serial
// WSJT-X sent against the log's, the calls a decode names, and which highlights follow the
// log's worked calls.
#include "wsjtx/wsjtx_contact.h"

#include <QTest>
#include <set>

using namespace tessarin;
using namespace tessarin::wsjtx;

Q_DECLARE_METATYPE(std::string)
Q_DECLARE_METATYPE(std::vector<std::string>)

namespace {

QsoLogged Qso() {
    QsoLogged qso;
    qso.id = "WSJT-X";
    qso.timeOn = 1798985220;
    qso.timeOff = qso.timeOn + 60;
    qso.dxCall = "DL1ABC";
    qso.dxGrid = "JO62QM";
    qso.txHertz = 144'175'200;
    qso.mode = "MSK144";
    qso.reportSent = "57";
    qso.reportReceived = "55";
    qso.exchangeSent = "57 001 JN94US";
    qso.exchangeReceived = "012 JO62QM";
    return qso;
}

} // namespace

class WsjtxContactTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aQsoLoggedIsTheRowOfAContact() {
        const std::optional<TakenContact> taken = ContactOf(Qso());
        QVERIFY(taken);
        QCOMPARE(taken->row.frequency, std::string("144.175"));
        QCOMPARE(taken->row.station, std::string("DL1ABC"));
        QCOMPARE(taken->row.report, std::string("57"));
        QCOMPARE(taken->row.received, std::string("55 012 JO62QM"));
        QCOMPARE(taken->row.square, std::string("JO62QM"));
        QCOMPARE(taken->row.notes, std::string("MSK144"));
        QCOMPARE(taken->row.date, std::string());
        QCOMPARE(taken->timeOn, std::int64_t{1798985220});
        QCOMPARE(taken->sentSerial, std::string("001"));
    }

    void fieldsWithoutValues_data() {
        QTest::addColumn<std::string>("reportReceived");
        QTest::addColumn<std::string>("exchangeReceived");
        QTest::addColumn<std::string>("exchangeSent");
        QTest::addColumn<std::string>("received");
        QTest::addColumn<std::string>("sentSerial");
        using S = std::string;
        QTest::newRow("FT8 without a contest exchange")
            << S("-07") << S() << S() << S("-07") << S();
        QTest::newRow("the report already in the exchange")
            << S("55") << S("55 012 JO62QM") << S("570001 JN94US") << S("55 012 JO62QM")
            << S("0001");
        QTest::newRow("a locator sent, no serial")
            << S() << S("JO62") << S("JN94") << S("JO62") << S();
    }
    void fieldsWithoutValues() {
        QFETCH(std::string, reportReceived);
        QFETCH(std::string, exchangeReceived);
        QFETCH(std::string, exchangeSent);
        QsoLogged qso = Qso();
        qso.reportReceived = reportReceived;
        qso.exchangeReceived = exchangeReceived;
        qso.exchangeSent = exchangeSent;
        const std::optional<TakenContact> taken = ContactOf(qso);
        QVERIFY(taken);
        QTEST(taken->row.received, "received");
        QTEST(taken->sentSerial, "sentSerial");
    }

    // No field, and so neither the file nor the screen, gets a line break, a TAB or another
    // control character from a message; a frequency no radio tunes leaves FREQ empty.
    void everyTextIsOneLine() {
        QsoLogged qso = Qso();
        qso.dxCall = "\tDL1ABC\r\n";
        qso.mode = "FT8\x1b[2J";
        qso.dxGrid = "JO62\xc2\x85QM";
        qso.exchangeReceived = "012\xe2\x80\xa8JO62QM";
        qso.reportSent = "5\x7f"
                         "7";
        qso.txHertz = 0;
        const std::optional<TakenContact> taken = ContactOf(qso);
        QVERIFY(taken);
        for (const std::string* text : {&taken->row.station, &taken->row.notes, &taken->row.square,
                                        &taken->row.received, &taken->row.report})
            for (std::size_t i = 0; i < text->size(); ++i) {
                const auto byte = static_cast<unsigned char>((*text)[i]);
                QVERIFY2(byte >= 0x20 && byte != 0x7f &&
                             !(byte == 0xc2 && i + 1 < text->size() &&
                               static_cast<unsigned char>((*text)[i + 1]) < 0xa0),
                         text->c_str());
            }
        QCOMPARE(taken->row.station, std::string("DL1ABC"));
        QCOMPARE(taken->row.notes, std::string("FT8 [2J"));
        QCOMPARE(taken->row.square, std::string("JO62 QM"));
        QCOMPARE(taken->row.received, std::string("55 012 JO62QM").replace(6, 1, " "));
        QCOMPARE(taken->row.frequency, std::string());
        // Without a call there is no contact to log.
        qso.dxCall = " \n ";
        QVERIFY(!ContactOf(qso));
    }

    void utcTextsOfAnInstant() {
        QCOMPARE(UtcDateText(1798985220), std::string("2027-01-03"));
        QCOMPARE(UtcTimeText(1798985220), std::string("14:07"));
        QCOMPARE(UtcDateText(1799020799), std::string("2027-01-03"));
        QCOMPARE(UtcTimeText(1799020799), std::string("23:59"));
        QCOMPARE(UtcDateText(1799020800), std::string("2027-01-04"));
        QCOMPARE(UtcTimeText(1799020800), std::string("00:00"));
    }

    void serialsDiffer_data() {
        QTest::addColumn<std::string>("sent");
        QTest::addColumn<std::string>("logged");
        QTest::addColumn<bool>("differ");
        using S = std::string;
        QTest::newRow("none sent") << S() << S("012") << false;
        QTest::newRow("the same") << S("012") << S("012") << false;
        QTest::newRow("four digits") << S("0012") << S("012") << false;
        QTest::newRow("another") << S("011") << S("012") << true;
        QTest::newRow("not a number") << S("01A") << S("012") << true;
    }
    void serialsDiffer() {
        QFETCH(std::string, sent);
        QFETCH(std::string, logged);
        QTEST(SerialsDiffer(sent, logged), "differ");
    }

    void callsInDecodes_data() {
        QTest::addColumn<std::string>("text");
        QTest::addColumn<std::vector<std::string>>("calls");
        using Calls = std::vector<std::string>;
        QTest::newRow("CQ") << std::string("CQ DL1ABC JO62") << Calls{"DL1ABC"};
        QTest::newRow("CQ TEST") << std::string("CQ TEST E7/DL1ABC JO62") << Calls{"E7/DL1ABC"};
        QTest::newRow("an exchange")
            << std::string("PA3XYZ DL1ABC R 570012 JO62QM") << Calls{"PA3XYZ", "DL1ABC"};
        QTest::newRow("a hashed call and RR73")
            << std::string("<PA3XYZ> DL1ABC RR73") << Calls{"PA3XYZ", "DL1ABC"};
        QTest::newRow("a report") << std::string("DL1ABC PA3XYZ -07") << Calls{"DL1ABC", "PA3XYZ"};
        QTest::newRow("free text") << std::string("TNX 73 GL") << Calls{};
        QTest::newRow("a call twice") << std::string("DL1ABC DL1ABC") << Calls{"DL1ABC"};
        QTest::newRow("spaces") << std::string("  ") << Calls{};
    }
    void callsInDecodes() {
        QFETCH(std::string, text);
        QTEST(CallsInDecode(text), "calls");
    }

    // Each worked call is highlighted once; a call struck out is cleared, one logged later is
    // highlighted then; a call not shown is never sent.
    void highlightsFollowTheWorkedCalls() {
        std::set<std::string> worked{"DL1ABC"};
        const auto isWorked = [&](const std::string& call) { return worked.contains(call); };
        WorkedHighlights highlights;
        QCOMPARE(highlights.seen({"DL1ABC", "PA3XYZ"}, isWorked),
                 std::vector<std::string>{"DL1ABC"});
        QCOMPARE(highlights.seen({"DL1ABC"}, isWorked), std::vector<std::string>{});
        worked = {"PA3XYZ", "OK1XX"};
        const WorkedHighlights::Changes changes = highlights.recheck(isWorked);
        QCOMPARE(changes.highlight, std::vector<std::string>{"PA3XYZ"});
        QCOMPARE(changes.clear, std::vector<std::string>{"DL1ABC"});
        QVERIFY(highlights.recheck(isWorked).highlight.empty());
        highlights.forget();
        QCOMPARE(highlights.seen({"PA3XYZ"}, isWorked), std::vector<std::string>{"PA3XYZ"});
    }

    // A long night's decodes keep a bounded book; the highlighted calls are the last to go, so
    // a strike-out can still clear them.
    void theBookStaysBounded() {
        WorkedHighlights highlights(100);
        const auto isWorked = [](const std::string& call) { return call == "DL1ABC"; };
        highlights.seen({"DL1ABC"}, isWorked);
        for (int i = 0; i < 1000; ++i)
            highlights.seen({"PA" + std::to_string(i) + "XYZ"}, isWorked);
        const WorkedHighlights::Changes changes =
            highlights.recheck([](const std::string&) { return false; });
        QCOMPARE(changes.clear, std::vector<std::string>{"DL1ABC"});
        QCOMPARE(highlights.recheck([](const std::string&) { return true; }).highlight.size() <=
                     100,
                 true);
    }
};

QTEST_APPLESS_MAIN(WsjtxContactTest)
#include "wsjtx_contact_test.moc"
