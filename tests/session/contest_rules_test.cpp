// SPDX-License-Identifier: GPL-3.0-or-later
// The contest rules of a log without any widget: which contacts are duplicates, what becomes of
// them, how serials count under each rule, and that a log's rules stay with it in its recovery
// copy and its saved file, on real files in a folder of its own.
#include "presentation/entry_row.h"
#include "recovery/recovery_copy_format.h"
#include "session/log_session.h"
#include "support/file_fixtures.h"
#include "support/log_fixture.h"

#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace tessarin;
using namespace tessarin::testing;
namespace fs = std::filesystem;

namespace {

const Clock kClock = [] { return ClockReading{"05/03/2019", 9, 7, ":"}; };

struct Typed {
    std::string frequency;
    std::string station;
};

// What became of each row: its serial, "=NNN" when logged as a duplicate of NNN, "refused".
std::string outcomeText(const SessionEntry& entry) {
    if (entry.outcome.refusedAsDuplicate)
        return "refused";
    std::string text = entry.outcome.contact.serial;
    if (entry.outcome.duplicateOf)
        text += "=" + *entry.outcome.duplicateOf;
    return text;
}

std::unique_ptr<LogSession> begunSession(ContestRules rules) {
    auto session = std::make_unique<LogSession>();
    session->setHeader({{"VHF Contest", "E71W", "", "", "", "", "", "JN75"}});
    session->chooseRules(rules);
    if (session->start() != CopyWrite::Written)
        return nullptr;
    return session;
}

TypedRow rowOn(const Typed& typed) {
    TypedRow row = Row(typed.station);
    row.frequency = typed.frequency;
    return row;
}

std::string joined(const std::vector<std::string>& texts) {
    std::string all;
    for (const std::string& text : texts)
        all += (all.empty() ? "" : " ") + text;
    return all;
}

std::string bandsText(const std::vector<WorkedBand>& bands) {
    std::vector<std::string> texts;
    for (const WorkedBand& band : bands)
        texts.push_back(band.band + " (" + band.serial + ")");
    return joined(texts);
}

} // namespace

Q_DECLARE_METATYPE(ContestRules)
Q_DECLARE_METATYPE(std::vector<Typed>)

class ContestRulesTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> folder_;
    std::unique_ptr<WorkingDirectory> inFolder_;

private Q_SLOTS:
    void init() {
        folder_ = std::make_unique<QTemporaryDir>();
        QVERIFY(folder_->isValid());
        inFolder_ = std::make_unique<WorkingDirectory>(folder_->path().toStdString());
    }
    void cleanup() {
        inFolder_.reset();
        folder_.reset();
    }

    // Each row entered in turn: what became of it, then the serial SER NO offers next on 144,
    // 432 and 1296 MHz, and where HG1Z was worked.
    void logsByTheRules_data() {
        QTest::addColumn<ContestRules>("rules");
        QTest::addColumn<std::vector<Typed>>("rows");
        QTest::addColumn<std::string>("outcomes");
        QTest::addColumn<std::string>("nextSerials");
        QTest::addColumn<std::string>("workedBands");
        const auto one = ContestRules::OneLog;
        const auto iaru = ContestRules::IaruRegion1;
        QTest::newRow("one-log: a station once in the log, one sequence")
            << one
            << std::vector<Typed>{{"144.300", "HG1Z"}, {"432.200", "HG1Z"}, {"432.2", "OK1KT"}}
            << std::string("001 refused 002") << std::string("003 003 003")
            << std::string(" (001)");
        QTest::newRow("one-log: letter case tells stations apart, as it always did")
            << one << std::vector<Typed>{{"144.300", "HG1Z"}, {"144.300", "hg1z"}}
            << std::string("001 002") << std::string("003 003 003") << std::string(" (001)");
        QTest::newRow("iaru-r1: two bands, serials per band")
            << iaru
            << std::vector<Typed>{{"144.300", "HG1Z"}, {"432.200", "HG1Z"}, {"144.310", "OK1KT"}}
            << std::string("001 001 002") << std::string("003 002 001")
            << std::string("144 MHz (001) 432 MHz (001)");
        QTest::newRow("iaru-r1: a duplicate on one band is logged, marked, and numbered")
            << iaru
            << std::vector<Typed>{{"144.300", "HG1Z"}, {"144.300", "OK1KT"}, {"144.250", "HG1Z"}}
            << std::string("001 002 003=001") << std::string("004 001 001")
            << std::string("144 MHz (001)");
        QTest::newRow("iaru-r1: the same station on three bands, the radio changing band")
            << iaru
            << std::vector<Typed>{{"144300000", "HG1Z"}, {"432.2 MHz", "HG1Z"}, {"1296,2", "HG1Z"}}
            << std::string("001 001 001") << std::string("002 002 002")
            << std::string("144 MHz (001) 432 MHz (001) 1,3 GHz (001)");
        QTest::newRow("iaru-r1: letter case and spaces make no other station")
            << iaru << std::vector<Typed>{{"432.200", "hg1z"}, {"432.200", " HG1Z"}}
            << std::string("001 002=001") << std::string("001 003 001")
            << std::string("432 MHz (001)");
        QTest::newRow("iaru-r1: a FREQ on no band duplicates nothing, in a sequence of its own")
            << iaru << std::vector<Typed>{{"144.300", "HG1Z"}, {"123", "HG1Z"}, {"123", "HG1Z"}}
            << std::string("001 001 002") << std::string("002 001 001")
            << std::string("144 MHz (001)");
    }
    void logsByTheRules() {
        QFETCH(ContestRules, rules);
        QFETCH(std::vector<Typed>, rows);
        QFETCH(std::string, outcomes);
        QFETCH(std::string, nextSerials);
        QFETCH(std::string, workedBands);
        const auto session = begunSession(rules);
        QVERIFY(session);
        std::vector<std::string> seen;
        for (const Typed& typed : rows)
            seen.push_back(outcomeText(session->enter(rowOn(typed), kClock)));
        QCOMPARE(joined(seen), outcomes);
        const OpenLog& log = session->log();
        QCOMPARE(joined({log.nextSerial("144.300"), log.nextSerial("432.100"),
                         log.nextSerial("1296.200")}),
                 nextSerials);
        QCOMPARE(bandsText(log.contacts().bandsOf("HG1Z")), workedBands);
        // A duplicate is what the score counts as one: it scores nothing.
        for (std::size_t place = 0; place < log.contacts().entries().size(); ++place) {
            if (log.contacts().isDuplicateAt(place))
                QVERIFY(session->bandScores().score().duplicates() > 0);
        }
    }

    // An edit or a restore that makes a same-band duplicate is refused under one-log and marked
    // under iaru-r1; striking out a band's first contact makes the next one its first.
    void changesFollowTheRules() {
        for (const ContestRules rules : {ContestRules::OneLog, ContestRules::IaruRegion1}) {
            const bool perBand = rules == ContestRules::IaruRegion1;
            const auto session = begunSession(rules);
            QVERIFY(session);
            session->enter(rowOn({"144.300", "HG1Z"}), kClock);
            session->enter(rowOn({"144.300", "OK1KT"}), kClock);
            const SessionChange edit = session->edit(1, rowOn({"144.300", "HG1Z"}));
            QCOMPARE(edit.outcome.refusedAsDuplicate, !perBand);
            QCOMPARE(session->log().contacts().isDuplicateAt(1), perBand);
            if (!perBand)
                continue;
            QCOMPARE(session->bandScores().score().duplicates(), 1U);
            session->strikeOut(0);
            QVERIFY(!session->log().contacts().isDuplicateAt(1));
            QCOMPARE(bandsText(session->log().contacts().bandsOf("hg1z")),
                     std::string("144 MHz (002)"));
            QVERIFY(!session->restore(0).outcome.refusedAsDuplicate);
            QVERIFY(session->log().contacts().isDuplicateAt(1));
            QCOMPARE(session->log().nextSerial("144.3"), std::string("003"));
        }
    }

    // The copy names the rules of a per-band log, and reads back its duplicates; a one-log
    // copy is written as it always was, without them.
    void theCopyKeepsTheRules() {
        for (const ContestRules rules : {ContestRules::OneLog, ContestRules::IaruRegion1}) {
            const auto session = begunSession(rules);
            QVERIFY(session);
            session->enter(rowOn({"144.300", "HG1Z"}), kClock);
            session->enter(rowOn({"432.200", "HG1Z"}), kClock);
            session->enter(rowOn({"144.300", "hg1z"}), kClock);
            const QByteArray text = readBytes(session->copyPath());
            QCOMPARE(text.contains("\nrules\t"), rules != ContestRules::OneLog);
            const CopyReading reading = ReadRecoveryText(text.toStdString());
            QVERIFY2(reading.isReadable(), reading.whyUnreadable.c_str());
            QCOMPARE(reading.log.rules, rules);
            QCOMPARE(reading.log.contacts.size(), rules == ContestRules::OneLog ? 2U : 3U);
        }
    }

    // A run that stops leaves the copy; the next one, whose set-up page says one-log, reopens
    // the log with its own rules: per-band serials go on and a duplicate is still logged.
    void aReopenedLogKeepsItsRules() {
        {
            const auto stopped = begunSession(ContestRules::IaruRegion1);
            QVERIFY(stopped);
            stopped->enter(rowOn({"144.300", "HG1Z"}), kClock);
            stopped->enter(rowOn({"432.200", "HG1Z"}), kClock);
        } // released where it lies, as a crash leaves it
        LogSession next;
        next.chooseRules(ContestRules::OneLog);
        std::vector<FoundCopy> found = next.takeOverLeftCopies();
        QCOMPARE(found.size(), std::size_t{1});
        QCOMPARE(next.reopen(std::move(found[0])), CopyWrite::Written);
        QCOMPARE(next.log().rules(), ContestRules::IaruRegion1);
        QCOMPARE(outcomeText(next.enter(rowOn({"432.200", "hg1z"}), kClock)),
                 std::string("002=001"));
        // BEGIN afterwards starts a log by the rules chosen.
        QCOMPARE(next.start(), CopyWrite::Written);
        QCOMPARE(next.log().rules(), ContestRules::OneLog);
        next.leave();
    }

    // What the entry page is told of a duplicate logged, typed or taken from WSJT-X: the notice,
    // STATION's news, and the worked-before line; under one-log no line.
    void theRowTellsOfADuplicate() {
        const auto session = begunSession(ContestRules::IaruRegion1);
        QVERIFY(session);
        EntryRow row(*session, kClock);
        row.enter(rowOn({"144.300", "HG1Z"}));
        row.enter(rowOn({"432.200", "HG1Z"}));
        QCOMPARE(row.workedBeforeLine("hg1z"),
                 std::string("worked on 144 MHz (001), 432 MHz (001)"));
        QCOMPARE(row.workedBeforeLine("OK1KT"), std::string());
        const RowView typed = row.enter(rowOn({"144.300", "HG1Z"}));
        QCOMPARE(typed.notice,
                 std::optional<std::string>(
                     "DUPLICATE CONTACT: logged without points, first worked as 001"));
        QVERIFY(typed.messages.empty());
        QCOMPARE(*typed.loggedNews,
                 std::string("Logged: HG1Z serial 002, DUPLICATE CONTACT: logged without points, "
                             "first worked as 001. Next serial 003."));
        const RowView taken = row.enterTaken(rowOn({"432.200", "hg1z"}), 1557047220, kClock);
        QCOMPARE(taken.notice,
                 std::optional<std::string>(
                     "DUPLICATE CONTACT: logged without points, first worked as 001"));
        QCOMPARE(taken.previous->serial, std::string("002"));
        QVERIFY(row.isDuplicateAt(3));

        const auto oneLog = begunSession(ContestRules::OneLog);
        EntryRow plain(*oneLog, kClock);
        plain.enter(rowOn({"144.300", "HG1Z"}));
        QCOMPARE(plain.workedBeforeLine("HG1Z"), std::string());
        QVERIFY(!plain.enter(rowOn({"432.200", "HG1Z"})).notice);
    }

    // Saved and opened again by a program whose set-up page says one-log, a per-band log comes
    // back per band: its serials and duplicates show it.
    void aSavedLogOffersItsRulesAgain() {
        {
            const auto session = begunSession(ContestRules::IaruRegion1);
            QVERIFY(session);
            session->enter(rowOn({"144.300", "HG1Z"}), kClock);
            session->enter(rowOn({"432.200", "HG1Z"}), kClock);
            session->save();
            session->leave();
        }
        LogSession reopened;
        reopened.chooseRules(ContestRules::OneLog);
        reopened.open("conlog.txt");
        QCOMPARE(reopened.log().rules(), ContestRules::IaruRegion1);
        QCOMPARE(reopened.log().nextSerial("432.2"), std::string("002"));
        QCOMPARE(reopened.chosenRules(), ContestRules::OneLog);
        reopened.leave();
    }
};

QTEST_GUILESS_MAIN(ContestRulesTest)
#include "contest_rules_test.moc"
