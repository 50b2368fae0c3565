// SPDX-License-Identifier: GPL-3.0-or-later
// The keyer's rules without a keyer: the macros as the F-keys fill them, what a message may
// hold, the --cw and --cw-speed values, cwdaemon's requests and the keyer line.
#include "keyer/cw_messages.h"
#include "keyer/cwdaemon_protocol.h"
#include "keyer/keyer_line.h"
#include "keyer/keyer_options.h"

#include <QTest>

using namespace tessarin;

namespace {

const CwValues kRow{"lz1jh", "kn12pq", "yt0b", "599", "001", "kn04fr"};

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

} // namespace

class KeyerRulesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void macrosFillTheMessage_data() {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("serial");
        QTest::addColumn<bool>("cut");
        QTest::addColumn<QString>("sent");
        QTest::newRow("every macro, upper case")
            << "{MYCALL} {MYLOC} {CALL} {RPT} {NR} {LOC} tu"
            << "yt0b"
            << "001" << false << "LZ1JH KN12PQ YT0B 599 001 KN04FR TU";
        QTest::newRow("default F2") << DefaultCwMessages()[1].c_str() << "yt0b"
                                    << "001" << false << "YT0B 599 001 KN12PQ";
        QTest::newRow("empty call sends nothing of it") << "{CALL} {RPT} {NR}"
                                                        << ""
                                                        << "001" << false << "599 001";
        QTest::newRow("empty in the middle") << "{RPT} {CALL} {NR}"
                                             << ""
                                             << "001" << false << "599 001";
        QTest::newRow("empty at the end") << "TU {CALL}"
                                          << ""
                                          << "001" << false << "TU";
        QTest::newRow("nothing at all") << "{CALL}"
                                        << ""
                                        << "001" << false << "";
        QTest::newRow("cut numbers in RPT and NR only") << "{CALL} {RPT} {NR} 90"
                                                        << "9a0"
                                                        << "090" << true << "9A0 5NN TNT 90";
        QTest::newRow("what Morse cannot send is left out of a value")
            << "{CALL} K"
            << "yt0b+-~\x1b"
            << "001" << false << "YT0B K";
        QTest::newRow("a brace that is no macro stays text") << "QRZ?"
                                                             << "x"
                                                             << "1" << false << "QRZ?";
    }
    void macrosFillTheMessage() {
        QFETCH(QString, message);
        QFETCH(QString, call);
        QFETCH(QString, serial);
        QFETCH(bool, cut);
        QFETCH(QString, sent);
        CwValues values = kRow;
        values.call = call.toStdString();
        values.serial = serial.toStdString();
        QCOMPARE(Q(CwText(message.toStdString(), values, cut)), sent);
    }

    void aMessageOf200CharactersIsKeptWhole() {
        const std::string message = std::string(196, 'E') + "{NR}";
        QVERIFY(!CwMessageProblem(message));
        const std::string sent = CwText(message, kRow, false);
        QCOMPARE(sent.size(), std::size_t{199});
        QVERIFY(sent.ends_with("EEE001"));
    }

    void messagesTheDialogRefuses_data() {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("problem");
        QTest::newRow("201 characters")
            << QString(201, 'E') << "it is 201 characters long; a message holds at most 200";
        QTest::newRow("unknown macro")
            << "CQ {MYNAME}"
            << "'{MYNAME}' is no macro; the macros are {MYCALL} {MYLOC} {CALL} {RPT} {NR} {LOC}";
        QTest::newRow("brace left open") << "CQ {CALL"
                                         << "the '{' at character 4 has no '}'";
        QTest::newRow("a letter Morse has not")
            << "TU Ä"
            << "'Ä' cannot be sent in Morse; only letters, digits, spaces and . , ? / "
               "= ( ) ' : \" @ can be sent";
        QTest::newRow("cwdaemon's speed-up sign") << "CQ + TEST"
                                                  << "'+' cannot be sent in Morse; only letters, "
                                                     "digits, spaces and . , ? / = ( ) ' : \" @ "
                                                     "can be sent";
        QTest::newRow("two lines") << "CQ\nTEST"
                                   << "a message is one line";
    }
    void messagesTheDialogRefuses() {
        QFETCH(QString, message);
        QFETCH(QString, problem);
        const std::optional<std::string> found = CwMessageProblem(message.toStdString());
        QVERIFY(found);
        QCOMPARE(Q(*found), problem);
    }

    void theDefaultsAreMessages() {
        for (const std::string& message : DefaultCwMessages())
            QVERIFY2(!CwMessageProblem(message), message.c_str());
        QVERIFY(!CwMessageProblem(std::string(200, 'e')));
        QVERIFY(!CwMessageProblem(""));
    }

    void keyerOptions_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("named");
        QTest::newRow("cwdaemon") << "cwdaemon"
                                  << "cwdaemon at 127.0.0.1:6789";
        QTest::newRow("host and port") << "cwdaemon:shack:7000"
                                       << "cwdaemon at shack:7000";
        QTest::newRow("IPv6") << "cwdaemon:[::1]:6789"
                              << "cwdaemon at [::1]:6789";
        QTest::newRow("rig") << "rig"
                             << "the radio's keyer";
        QTest::newRow("no port") << "cwdaemon:shack"
                                 << "";
        QTest::newRow("port 0") << "cwdaemon:shack:0"
                                << "";
        QTest::newRow("port too high") << "cwdaemon:shack:65536"
                                       << "";
        QTest::newRow("no host") << "cwdaemon::6789"
                                 << "";
        QTest::newRow("unknown keyer") << "winkeyer"
                                       << "";
    }
    void keyerOptions() {
        QFETCH(QString, value);
        QFETCH(QString, named);
        const auto read = ReadKeyerOption(value.toStdString());
        if (named.isEmpty()) {
            QVERIFY(std::holds_alternative<std::string>(read));
            QVERIFY(std::get<std::string>(read).starts_with("option '--cw' needs"));
        } else {
            QVERIFY(std::holds_alternative<KeyerOptions>(read));
            QCOMPARE(Q(KeyerName(std::get<KeyerOptions>(read))), named);
        }
    }

    void speeds() {
        QCOMPARE(ReadKeyerSpeed("5"), std::optional<int>(5));
        QCOMPARE(ReadKeyerSpeed("60"), std::optional<int>(60));
        QCOMPARE(ReadKeyerSpeed("4"), std::nullopt);
        QCOMPARE(ReadKeyerSpeed("61"), std::nullopt);
        QCOMPARE(ReadKeyerSpeed("25wpm"), std::nullopt);
        QCOMPARE(SteppedWpm(25, 1), 27);
        QCOMPARE(SteppedWpm(25, -1), 23);
        QCOMPARE(SteppedWpm(59, 1), 60);
        QCOMPARE(SteppedWpm(6, -1), 5);
    }

    void morseTakesItsTime() {
        // PARIS and its word space are 50 dits: 60 ms each at 20 WPM.
        QCOMPARE(MorseDuration("PARIS ", 20), std::chrono::milliseconds(3000));
        QCOMPARE(MorseDuration("PARIS ", 40), std::chrono::milliseconds(1500));
    }

    void cwdaemonRequests() {
        QCOMPARE(CwdaemonSpeedRequest(27), std::string("\x1b"
                                                       "227"));
        QCOMPARE(CwdaemonAbortRequest(), std::string("\x1b"
                                                     "4"));
        QCOMPARE(CwdaemonReplyRequest("t3"), std::string("\x1b"
                                                         "ht3"));
        QVERIFY(IsCwdaemonReply("ht3\r\n", "t3"));
        QVERIFY(!IsCwdaemonReply("ht31\r\n", "t3"));
        QVERIFY(!IsCwdaemonReply("break\r\n", "t3"));
        QVERIFY(!IsCwdaemonReply("h\r\n", ""));
    }

    void aLongTextGoesInDatagramsCwdaemonTakes() {
        std::string text;
        for (int i = 0; i < 60; ++i)
            text += "CQ TEST ";
        const std::vector<std::string> datagrams = CwdaemonTextDatagrams(text);
        QVERIFY(datagrams.size() > 1);
        std::string joined;
        for (const std::string& datagram : datagrams) {
            QVERIFY(datagram.size() <= kLongestCwdaemonText);
            joined += datagram;
        }
        QCOMPARE(joined, text);
        QCOMPARE(CwdaemonTextDatagrams(std::string(450, 'E')).size(), std::size_t{3});
        QCOMPARE(CwdaemonTextDatagrams("CQ"), std::vector<std::string>{"CQ"});
    }

    void theKeyerLineTellsOnce() {
        KeyerLine wording("cwdaemon at 127.0.0.1:6789", 25);
        QCOMPARE(Q(wording.whole().line),
                 QStringLiteral("25 WPM · keyer: cwdaemon at 127.0.0.1:6789"));
        KeyerLineView view = wording.hear({true, "", ""});
        QCOMPARE(view.announcement, std::nullopt);
        view = wording.hear({true, "", "CQ TEST LZ1JH"});
        QCOMPARE(Q(view.line), QStringLiteral("25 WPM · sending: CQ TEST LZ1JH"));
        QVERIFY(wording.sending());
        view = wording.hear({false, "no answer", ""});
        QCOMPARE(Q(view.line), QStringLiteral("25 WPM · keyer not answering: no answer"));
        QCOMPARE(view.announcement, std::optional<std::string>("keyer not answering: no answer"));
        // Tried again and again for the same reason: told once.
        QCOMPARE(wording.hear({false, "no answer", "TU"}).announcement, std::nullopt);
        QCOMPARE(wording.hear({false, "no answer", ""}).announcement, std::nullopt);
        QCOMPARE(wording.hear({false, "refused", ""}).announcement,
                 std::optional<std::string>("keyer not answering: refused"));
        QCOMPARE(wording.hear({true, "", ""}).announcement,
                 std::optional<std::string>("keyer answering"));
        view = wording.speed(27);
        QCOMPARE(Q(view.line), QStringLiteral("27 WPM · keyer: cwdaemon at 127.0.0.1:6789"));
        QCOMPARE(view.announcement, std::optional<std::string>("27 WPM"));
    }
};

QTEST_APPLESS_MAIN(KeyerRulesTest)
#include "keyer_rules_test.moc"
