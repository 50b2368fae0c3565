// SPDX-License-Identifier: GPL-3.0-or-later
// WSJT-X's datagrams read as its protocol describes them, written field by field here (not
// captured bytes): each field of QSO Logged in both schemas, null strings, times in UTC, at an
// offset and across midnight, what newer versions add after the last field; and every datagram
// that is not a well-formed message refused: each shorter prefix, lengths past the end, the wrong
// magic, schemas and types not known, texts that are not UTF-8, dates and times that are none.
// The Highlight Callsign answer is read back as WSJT-X reads it.
#include "support/wsjtx_datagrams.h"
#include "wsjtx/wsjtx_message.h"

#include <QTest>
#include <limits>
#include <random>

using namespace tessarin;
using namespace tessarin::testing;
using namespace tessarin::wsjtx;

Q_DECLARE_METATYPE(tessarin::testing::Bytes)
Q_DECLARE_METATYPE(tessarin::testing::WireDateTime)

namespace {

constexpr std::int64_t kJan3At1407 = 1798985220; // 2027-01-03 14:07 UTC

QsoLogged ReadQso(const Bytes& bytes) {
    const std::optional<Datagram> read = ReadDatagram(bytes);
    if (!read || !std::holds_alternative<QsoLogged>(read->message))
        return {};
    return std::get<QsoLogged>(read->message);
}

Bytes WithComment(std::string comment) {
    WireQso qso;
    qso.comments = std::move(comment);
    return QsoLoggedDatagram(qso);
}

} // namespace

class WsjtxMessageTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void qsoLoggedReadsEveryField_data() {
        QTest::addColumn<std::uint32_t>("schema");
        QTest::newRow("schema 2") << 2U;
        QTest::newRow("schema 3") << 3U;
    }
    void qsoLoggedReadsEveryField() {
        QFETCH(std::uint32_t, schema);
        WireQso wire;
        wire.name = "Hans";
        wire.comments = "MS burst";
        wire.operatorCall = "E71WA";
        const std::optional<Datagram> read = ReadDatagram(QsoLoggedDatagram(wire, schema));
        QVERIFY(read);
        QCOMPARE(read->schema, schema);
        const QsoLogged& qso = std::get<QsoLogged>(read->message);
        QCOMPARE(qso.id, std::string("WSJT-X"));
        QCOMPARE(qso.timeOff, kJan3At1407 + 60);
        QCOMPARE(qso.dxCall, std::string("DL1ABC"));
        QCOMPARE(qso.dxGrid, std::string("JO62QM"));
        QCOMPARE(qso.txHertz, std::uint64_t{144'175'200});
        QCOMPARE(qso.mode, std::string("FT8"));
        QCOMPARE(qso.reportSent, std::string("57"));
        QCOMPARE(qso.reportReceived, std::string("55"));
        QCOMPARE(qso.txPower, std::string("100"));
        QCOMPARE(qso.comments, std::string("MS burst"));
        QCOMPARE(qso.name, std::string("Hans"));
        QCOMPARE(qso.timeOn, kJan3At1407);
        QCOMPARE(qso.operatorCall, std::string("E71WA"));
        QCOMPARE(qso.myCall, std::string("E71W"));
        QCOMPARE(qso.myGrid, std::string("JN94US"));
        QCOMPARE(qso.exchangeSent, std::string("57 001 JN94US"));
        QCOMPARE(qso.exchangeReceived, std::string("012 JO62QM"));
    }

    void nullStringsReadAsEmpty() {
        WireQso wire;
        wire.dxGrid = wire.comments = wire.name = wire.exchangeReceived = std::nullopt;
        const QsoLogged qso = ReadQso(QsoLoggedDatagram(wire));
        QCOMPARE(qso.dxCall, std::string("DL1ABC"));
        QCOMPARE(qso.dxGrid, std::string());
        QCOMPARE(qso.exchangeReceived, std::string());
        // A null id too: WSJT-X always names itself, but the protocol allows it.
        const Bytes nullId = WireWriter().header(0, std::nullopt).u32(3).utf8("").utf8("").bytes();
        QVERIFY(ReadDatagram(nullId));
    }

    // The contact's time is when it began ("Date & Time On"), whatever day it ended on; times at
    // an offset from UTC are brought to UTC.
    void timesAreReadInUtc_data() {
        QTest::addColumn<WireDateTime>("timeOn");
        QTest::addColumn<WireDateTime>("timeOff");
        QTest::addColumn<qint64>("utc");
        QTest::newRow("across midnight")
            << UtcAt(2027, 1, 3, 23, 59, 30) << UtcAt(2027, 1, 4, 0, 1) << qint64(1799020770);
        QTest::newRow("an offset of +01:00")
            << WireDateTime{JulianDay(2027, 1, 3), 15 * 3600'000 + 7 * 60'000, 2, 3600}
            << UtcAt(2027, 1, 3, 14, 8) << qint64(kJan3At1407);
        QTest::newRow("an offset of -05:00 into the next day")
            << WireDateTime{JulianDay(2027, 1, 3), 21 * 3600'000, 2, -5 * 3600}
            << UtcAt(2027, 1, 4, 2, 1) << qint64(1799028000);
        QTest::newRow("the epoch")
            << UtcAt(1970, 1, 1, 0, 0) << UtcAt(1970, 1, 1, 0, 1) << qint64(0);
    }
    void timesAreReadInUtc() {
        QFETCH(WireDateTime, timeOn);
        QFETCH(WireDateTime, timeOff);
        QFETCH(qint64, utc);
        WireQso wire;
        wire.timeOn = timeOn;
        wire.timeOff = timeOff;
        const std::optional<Datagram> read = ReadDatagram(QsoLoggedDatagram(wire));
        QVERIFY(read);
        QCOMPARE(std::get<QsoLogged>(read->message).timeOn, utc);
    }

    // A newer WSJT-X adds fields at the end (2.6's propagation mode): they are left unread.
    void fieldsAfterTheLastAreLeftUnread() {
        const Bytes newer = QsoFields(WireQso{}).utf8("MS").bytes();
        QCOMPARE(ReadQso(newer).exchangeReceived, std::string("012 JO62QM"));
    }

    void otherMessagesReadWhatALoggerFollows() {
        const std::optional<Datagram> status = ReadDatagram(StatusDatagram("PA3XYZ"));
        QVERIFY(status);
        QCOMPARE(std::get<Status>(status->message).dxCall, std::string("PA3XYZ"));
        QCOMPARE(std::get<Status>(status->message).dialHertz, std::uint64_t{144'174'000});
        const std::optional<Datagram> decode = ReadDatagram(DecodeDatagram("CQ DL1ABC JO62"));
        QVERIFY(decode);
        QCOMPARE(std::get<Decode>(decode->message).text, std::string("CQ DL1ABC JO62"));
        const std::optional<Datagram> beat = ReadDatagram(HeartbeatDatagram());
        QVERIFY(beat);
        QCOMPARE(std::get<Heartbeat>(beat->message).maximumSchema, 3U);
        QCOMPARE(std::get<Heartbeat>(beat->message).version, std::string("2.6.1"));
        // Schema 2's heartbeat ends after the id: its maximum schema is 2.
        const std::optional<Datagram> old =
            ReadDatagram(WireWriter().header(0, "WSJT-X", 2).bytes());
        QVERIFY(old);
        QCOMPARE(std::get<Heartbeat>(old->message).maximumSchema, 2U);
        const std::optional<Datagram> close = ReadDatagram(WireWriter().header(6).bytes());
        QVERIFY(close && std::holds_alternative<Close>(close->message));
        const std::optional<Datagram> clear = ReadDatagram(WireWriter().header(3).bytes());
        QVERIFY(clear && std::holds_alternative<OtherMessage>(clear->message));
    }

    // Every prefix of a well-formed QSO Logged, Status and Decode is refused: no field is read
    // from bytes that are not there.
    void truncatedDatagramsAreRefused() {
        // Each with the bytes read of it: Status up to its DX call, Decode up to its message
        // text; what follows those may be cut.
        const std::pair<Bytes, std::size_t> datagrams[] = {
            {QsoLoggedDatagram(WireQso{}), QsoLoggedDatagram(WireQso{}).size()},
            {StatusDatagram("PA3XYZ"), 22 + 8 + 4 + 3 + 4 + 6},
            {DecodeDatagram("CQ DL1ABC"), DecodeDatagram("CQ DL1ABC").size() - 2},
        };
        for (const auto& [whole, read] : datagrams) {
            QVERIFY(ReadDatagram(whole));
            QVERIFY(ReadDatagram(std::span(whole.data(), read)));
            for (std::size_t size = 0; size < read; ++size)
                QVERIFY2(!ReadDatagram(std::span(whole.data(), size)),
                         qPrintable(QString("%1 of %2 bytes").arg(size).arg(whole.size())));
        }
    }

    void malformedDatagramsAreRefused_data() {
        QTest::addColumn<Bytes>("datagram");
        const Bytes good = QsoLoggedDatagram(WireQso{});
        const auto changed = [&](std::size_t at, std::uint8_t value) {
            Bytes bytes = good;
            bytes[at] = value;
            return bytes;
        };
        QTest::newRow("empty") << Bytes{};
        QTest::newRow("wrong magic") << changed(0, 0xac);
        QTest::newRow("schema 1") << QsoLoggedDatagram(WireQso{}, 1);
        QTest::newRow("schema 4") << QsoLoggedDatagram(WireQso{}, 4);
        QTest::newRow("type 16") << WireWriter().header(16).bytes();
        QTest::newRow("a length past the end") << changed(22 + 13, 0x7f);
        QTest::newRow("oversized") << WithComment(std::string(9000, 'x'));
        QTest::newRow("a call not UTF-8") << [] {
            WireQso qso;
            qso.dxCall = std::string("DL1\xff");
            return QsoLoggedDatagram(qso);
        }();
        QTest::newRow("an overlong UTF-8 line feed") << WithComment("\xc0\x8a");
        QTest::newRow("a UTF-8 surrogate") << WithComment("\xed\xa0\x80");
        QTest::newRow("a time zone's time") << [] {
            WireQso qso;
            qso.timeOn.spec = 3;
            return QsoLoggedDatagram(qso);
        }();
        QTest::newRow("a null date") << [] {
            WireQso qso;
            qso.timeOn.julianDay = std::numeric_limits<std::int64_t>::min();
            return QsoLoggedDatagram(qso);
        }();
        QTest::newRow("a null time") << [] {
            WireQso qso;
            qso.timeOn.milliseconds = 0xffffffff;
            return QsoLoggedDatagram(qso);
        }();
        QTest::newRow("a date before 1970") << [] {
            WireQso qso;
            qso.timeOn = UtcAt(1969, 12, 31, 23, 0);
            return QsoLoggedDatagram(qso);
        }();
        QTest::newRow("a bool of 2") << [] {
            Bytes bytes = DecodeDatagram("CQ DL1ABC");
            bytes[22] = 2;
            return bytes;
        }();
        QTest::newRow("random bytes") << Bytes{0x12, 0x34, 0x56, 0x78, 0x9a, 0xbc, 0xde, 0xf0};
    }
    void malformedDatagramsAreRefused() {
        QFETCH(Bytes, datagram);
        QVERIFY(!ReadDatagram(datagram));
    }

    // Well-formed messages with a few bytes changed and cut at random: each is read or refused,
    // never read past its end (each lies in a buffer of its own size, for the sanitizers), and
    // what is read keeps to the protocol's limits.
    void changedDatagramsAreReadOrRefused() {
        std::mt19937 random(5);
        const Bytes originals[] = {QsoLoggedDatagram(WireQso{}), StatusDatagram("PA3XYZ"),
                                   DecodeDatagram("CQ DL1ABC JO62"), HeartbeatDatagram()};
        int read = 0;
        for (int i = 0; i < 50'000; ++i) {
            Bytes bytes = originals[i % 4];
            for (int k = static_cast<int>(random() % 4); k >= 0; --k)
                bytes[random() % bytes.size()] = static_cast<std::uint8_t>(random());
            bytes.resize(bytes.size() - random() % 8);
            const Bytes exact(bytes.begin(), bytes.end());
            if (const std::optional<Datagram> datagram = ReadDatagram(exact)) {
                ++read;
                QVERIFY(datagram->schema == 2 || datagram->schema == 3);
                if (const auto* qso = std::get_if<QsoLogged>(&datagram->message))
                    QVERIFY(qso->timeOn >= 0 && qso->dxCall.size() < kLargestDatagram);
            }
        }
        // Changes in the texts' bytes keep many readable: the test reaches the fields.
        QVERIFY(read > 1000);
    }

    void highlightCallsignIsWhatWsjtxReads() {
        const std::optional<HeardHighlight> set = ReadHighlight(
            HighlightCallsignDatagram(2, "WSJT-X", "DL1ABC", Rgb{0xff, 0xb4, 0x00}, Rgb{}, false));
        QVERIFY(set);
        QCOMPARE(set->schema, 2U);
        QCOMPARE(set->id, std::string("WSJT-X"));
        QCOMPARE(set->call, std::string("DL1ABC"));
        QVERIFY(set->backgroundValid && set->foregroundValid && !set->lastOnly);
        // Qt widens each 8-bit channel into both bytes of 16.
        QCOMPARE(set->backgroundRed, std::uint16_t{0xffff});
        QCOMPARE(set->backgroundGreen, std::uint16_t{0xb4b4});
        QCOMPARE(set->backgroundBlue, std::uint16_t{0});
        const std::optional<HeardHighlight> cleared = ReadHighlight(
            HighlightCallsignDatagram(3, "WSJT-X", "DL1ABC", std::nullopt, std::nullopt, true));
        QVERIFY(cleared);
        QVERIFY(!cleared->backgroundValid && !cleared->foregroundValid && cleared->lastOnly);
    }
};

QTEST_APPLESS_MAIN(WsjtxMessageTest)
#include "wsjtx_message_test.moc"
