// SPDX-License-Identifier: GPL-3.0-or-later
// What a field takes of a text that comes into it, without a widget or an application: one line,
// the control characters but TAB left out, at most the length limit counted as the widget counts
// (UTF-16 code units), the excess cut before the cursor in whole characters, and the notice.
#include "presentation/field_content.h"

#include <QTest>
#include <string>

using namespace tessarin;

namespace {

QString q(const std::string& text) {
    return QString::fromStdString(text);
}

std::string Repeated(const std::string& piece, std::size_t times) {
    std::string text;
    for (std::size_t i = 0; i < times; ++i)
        text += piece;
    return text;
}

const NumberWriter kGrouped = [](std::size_t count) {
    std::string digits = std::to_string(count);
    for (std::size_t at = digits.size(); at > 3; at -= 3)
        digits.insert(at - 3, ",");
    return digits;
};

const std::string kEmoji = "\U0001F600"; // two UTF-16 code units

} // namespace

class FieldContentTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The text pasted between '<' and '>' with the cursor after the paste: what the field keeps,
    // the cursor after what was kept of the paste.
    void aPasteIsKeptOnOneLine_data() {
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("kept");

        QTest::newRow("LF becomes a space") << "line1\nline2"
                                            << "line1 line2";
        QTest::newRow("CR becomes a space") << "line1\rline2"
                                            << "line1 line2";
        QTest::newRow("CR LF becomes one space") << "line1\r\nline2"
                                                 << "line1 line2";
        QTest::newRow("LF CR is two line breaks") << "line1\n\rline2"
                                                  << "line1  line2";
        QTest::newRow("empty line between gives two spaces") << "a\r\n\r\nb"
                                                             << "a  b";
        QTest::newRow("trailing line break") << "G4ABC\r\n"
                                             << "G4ABC ";
        QTest::newRow("other line breaks of Unicode")
            << QStringLiteral("a\u2028b\u2029c\u0085d\ve\ff") << "a b c d e f";
        QTest::newRow("NUL dropped")
            << QStringLiteral("a") + QChar(0) + QStringLiteral("b") << "ab";
        QTest::newRow("escape sequence loses its ESC") << "\x1b[1mbold\x1b[0m"
                                                       << "[1mbold[0m";
        QTest::newRow("DEL and C1 controls dropped") << QStringLiteral("a\u007fb\u009bc") << "abc";
        QTest::newRow("TAB kept") << "59\t001"
                                  << "59\t001";
        QTest::newRow("letters beyond ASCII kept") << QStringLiteral("Žarko Grüße 73 \U0001F600")
                                                   << QStringLiteral("Žarko Grüße 73 \U0001F600");
        QTest::newRow("nothing but line breaks") << "\r\n\n"
                                                 << "  ";
        QTest::newRow("a CR at the very end") << "ab\r"
                                              << "ab ";
    }
    void aPasteIsKeptOnOneLine() {
        QFETCH(QString, pasted);
        QFETCH(QString, kept);
        const std::string typed = "<" + pasted.toStdString() + ">";
        const std::size_t cursor = 1 + static_cast<std::size_t>(pasted.size());

        const FieldInput taken = TakenIntoField(typed, cursor);
        QCOMPARE(q(taken.text), u'<' + kept + u'>');
        QCOMPARE(taken.cursor, 1 + static_cast<std::size_t>(kept.size()));
        QCOMPARE(taken.cut, std::size_t{0});
        QCOMPARE(taken.changed, pasted != kept);
    }

    // The cursor follows the text before it: between CR and LF it stands after their space, and
    // on a dropped character it stands where that was.
    void theCursorFollowsTheTextBeforeIt_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<int>("moved");
        QTest::newRow("at the start") << "a\r\nb" << 0 << 0;
        QTest::newRow("before CR LF") << "a\r\nb" << 1 << 1;
        QTest::newRow("between CR and LF") << "a\r\nb" << 2 << 2;
        QTest::newRow("after CR LF") << "a\r\nb" << 3 << 2;
        QTest::newRow("at the end") << "a\r\nb" << 4 << 3;
        QTest::newRow("within the letters before") << "abc\r\ndef" << 2 << 2;
        QTest::newRow("within the letters after") << "abc\r\ndef" << 7 << 6;
        QTest::newRow("after a dropped NUL") << QStringLiteral("a") + QChar(0) + u'b' << 2 << 1;
    }
    void theCursorFollowsTheTextBeforeIt() {
        QFETCH(QString, typed);
        QFETCH(int, cursor);
        QFETCH(int, moved);
        const FieldInput taken =
            TakenIntoField(typed.toStdString(), static_cast<std::size_t>(cursor));
        QCOMPARE(taken.cursor, static_cast<std::size_t>(moved));
    }

    // What the field holds is left as it is, cursor and all, and so is a byte that is not UTF-8.
    void aTextThatFitsIsUnchanged() {
        for (const std::string& typed :
             {std::string(), std::string("G4ABC"), Repeated("x", kFieldLengthLimit),
              Repeated(kEmoji, kFieldLengthLimit / 2), std::string("a\xff\xc3z"),
              std::string("\t59\t")}) {
            const FieldInput taken = TakenIntoField(typed, 1);
            QVERIFY(!taken.changed);
            QCOMPARE(taken.text, typed);
            QCOMPARE(taken.cursor, std::size_t{1});
            QCOMPARE(taken.cut, std::size_t{0});
        }
    }

    // Beyond the limit the excess goes just before the cursor (the end of what came in), so the
    // text that was there stays; when what came in is shorter than the excess, from the start.
    // An emoji counts two, and a cut never halves one.
    void aTextBeyondTheLimitIsCutBeforeTheCursor_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<int>("movedTo");
        QTest::addColumn<int>("cut");
        const QString full(static_cast<qsizetype>(kFieldLengthLimit) - 2, u'x');
        const QString paste(40000, u'p');
        QTest::newRow("a paste between two characters")
            << u'<' + QString(kFieldLengthLimit + 39998, u'p') + u'>' << 1 + 39998 + 10000
            << u'<' + QString(kFieldLengthLimit - 2, u'p') + u'>' << 9999 << 40000;
        QTest::newRow("a key typed at the limit")
            << QString(kFieldLengthLimit, u'n') + u'a' << 10001 << QString(kFieldLengthLimit, u'n')
            << 10000 << 1;
        QTest::newRow("a key typed at the limit, at the start")
            << u'a' + QString(kFieldLengthLimit, u'n') << 1 << QString(kFieldLengthLimit, u'n') << 0
            << 1;
        QTest::newRow("set by the program, the cursor at the start")
            << paste << 0 << QString(kFieldLengthLimit, u'p') << 0 << 30000;
        QTest::newRow("an emoji counts two") << full + QStringLiteral("ab\U0001F600") << 10002
                                             << full + QStringLiteral("ab") << 10000 << 2;
        QTest::newRow("a cut that would halve an emoji takes it whole")
            << full + QStringLiteral("a\U0001F600b") << 10002 << full + QStringLiteral("a") << 9999
            << 3;
        QTest::newRow("line breaks count once they are spaces")
            << full + QStringLiteral("\r\n\r\nz") << 10003 << full + QStringLiteral("  ") << 10000
            << 1;
    }
    void aTextBeyondTheLimitIsCutBeforeTheCursor() {
        QFETCH(QString, typed);
        QFETCH(int, cursor);
        QFETCH(QString, kept);
        QFETCH(int, movedTo);
        QFETCH(int, cut);
        const FieldInput taken =
            TakenIntoField(typed.toStdString(), static_cast<std::size_t>(cursor));
        QVERIFY(taken.changed);
        QCOMPARE(q(taken.text), kept);
        QCOMPARE(taken.cursor, static_cast<std::size_t>(movedTo));
        QCOMPARE(taken.cut, static_cast<std::size_t>(cut));
    }

    void theNoticeSaysHowMuchWasCut() {
        QCOMPARE(q(FieldCutNotice(40000, kGrouped)),
                 QStringLiteral(
                     "A field holds at most 10,000 characters: 40,000 characters were cut off."));
        QCOMPARE(
            q(FieldCutNotice(1, kGrouped)),
            QStringLiteral("A field holds at most 10,000 characters: 1 character was cut off."));
    }
};

QTEST_APPLESS_MAIN(FieldContentTest)

#include "field_content_test.moc"
