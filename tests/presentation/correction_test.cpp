// SPDX-License-Identifier: GPL-3.0-or-later
// Correcting the log below the pages: an edit of each field, a strike-out and a restore, as the
// entry row answers them, on real files in a folder of its own: what the row, the score line and
// the duplicate rule show next, what conlog.txt holds after the next FINISHED, what the recovery
// copy holds before the call returns, a saved log opened and saved again, and the earlier log
// kept when a new one is first saved over it.
#include "conlog/conlog_reader.h"
#include "export_plan/export_plan.h"
#include "formats/log_score.h"
#include "presentation/entry_row.h"
#include "recovery/recovery_copy.h"
#include "support/file_fixtures.h"

#include <QTemporaryDir>
#include <QTest>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <sys/stat.h>

using namespace tessarin;
using namespace tessarin::testing;
namespace fs = std::filesystem;

namespace {

const ClockReading kNow{"05/03/2019", 9, 7, ":", 1551776820};
const EntrantHeader kHeader{{"VHF", "E71W", "SO", "Ann", "Zagreb", "a@b.c", "2019", "JN95"}};

TypedRow rowOf(std::string frequency, std::string station, std::string received,
               std::string square) {
    return {{},
            {},
            std::move(frequency),
            std::move(station),
            "59",
            std::move(received),
            std::move(square),
            {}};
}

// The three contacts every test starts from: serials 001, 002, 003.
const std::vector<TypedRow> kThree = {rowOf("144.300", "LZ6Z", "59 011", "KN13OL"),
                                      rowOf("144.300", "9A1A", "59 004", "JN75ES"),
                                      rowOf("144.300", "S57O", "59 018", "JN86DT")};

const QByteArray kHead = "VHF\r\nE71W\r\nSO\r\nAnn\r\nZagreb\r\na@b.c\r\n2019\r\nJN95\r\n\r\n";
const QByteArray kLine1 = "05/03/2019\t09:07\t144.300\tLZ6Z    59001\t59 011\tKN13OL\t\r\n";
const QByteArray kLine2 = "05/03/2019\t09:07\t144.300\t9A1A    59002\t59 004\tJN75ES\t\r\n";
const QByteArray kLine3 = "05/03/2019\t09:07\t144.300\tS57O    59003\t59 018\tJN86DT\t\r\n";

TypedRow typedFrom(const Contact& contact) {
    return {contact.date,   contact.time,     contact.frequency, contact.station,
            contact.report, contact.received, contact.square,    contact.notes};
}

std::string& fieldOf(TypedRow& row, const QString& name) {
    static const std::map<QString, std::string TypedRow::*> fields = {
        {"DATE", &TypedRow::date},       {"TIME", &TypedRow::time},  {"FREQ", &TypedRow::frequency},
        {"STATION", &TypedRow::station}, {"RPT", &TypedRow::report}, {"RCVD", &TypedRow::received},
        {"SQUARE", &TypedRow::square},   {"NOTES", &TypedRow::notes}};
    return row.*fields.at(name);
}

// A log begun in a folder of its own, its three contacts entered.
struct Corrected {
    QTemporaryDir folder;
    std::unique_ptr<WorkingDirectory> inFolder;
    std::unique_ptr<LogSession> session = std::make_unique<LogSession>();
    std::unique_ptr<EntryRow> row;

    explicit Corrected(const std::vector<TypedRow>& rows = kThree) {
        inFolder = std::make_unique<WorkingDirectory>(folder.path().toStdString());
        row = std::make_unique<EntryRow>(*session, [] { return kNow; });
        row->begin(kHeader);
        for (const TypedRow& typed : rows)
            row->enter(typed);
    }
    const OpenLog& log() const { return session->log(); }
    RowView edit(std::size_t place, const QString& field, const std::string& value) {
        TypedRow typed = typedFrom(log().contacts().entries().at(place));
        fieldOf(typed, field) = value;
        return row->edit(place, typed);
    }
    QByteArray saved() {
        row->save();
        return readBytes("conlog.txt");
    }
    // The copy as the next start would read it.
    RecoveredLog copied() const {
        return ReadRecoveryText(readBytes(session->copyPath()).toStdString()).log;
    }
};

std::vector<fs::path> keptLogs() {
    std::vector<fs::path> kept;
    for (const auto& entry : fs::directory_iterator("."))
        if (entry.path().filename().string().starts_with("conlog-2"))
            kept.push_back(entry.path());
    return kept;
}

} // namespace

class CorrectionTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { qputenv("TZ", "UTC"); }

    void editsOfEachField_data() {
        QTest::addColumn<int>("place");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("line"); // the contact's line in conlog.txt afterwards
        QTest::newRow("DATE") << 1 << "DATE"
                              << "06/03/2019"
                              << QByteArray("06/03/2019\t09:07\t144.300\t9A1A    59002\t59 004\t"
                                            "JN75ES\t\r\n");
        QTest::newRow("TIME") << 1 << "TIME"
                              << "09:05"
                              << QByteArray("05/03/2019\t09:05\t144.300\t9A1A    59002\t59 004\t"
                                            "JN75ES\t\r\n");
        QTest::newRow("FREQ, same band") << 1 << "FREQ"
                                         << "144.310"
                                         << QByteArray("05/03/2019\t09:07\t144.310\t9A1A    "
                                                       "59002\t59 004\tJN75ES\t\r\n");
        QTest::newRow("STATION") << 1 << "STATION"
                                 << "9A1AA"
                                 << QByteArray("05/03/2019\t09:07\t144.300\t9A1AA   59002\t59 "
                                               "004\tJN75ES\t\r\n");
        QTest::newRow("STATION, long") << 1 << "STATION"
                                       << "9A1AA/P/M"
                                       << QByteArray("05/03/2019\t09:07\t144.300\t9A1AA/P/"
                                                     "M59002\t59 004\tJN75ES\t\r\n");
        QTest::newRow("RPT") << 1 << "RPT"
                             << "57"
                             << QByteArray("05/03/2019\t09:07\t144.300\t9A1A    57002\t59 004\t"
                                           "JN75ES\t\r\n");
        QTest::newRow("RCVD") << 1 << "RCVD"
                              << "59 040"
                              << QByteArray("05/03/2019\t09:07\t144.300\t9A1A    59002\t59 040\t"
                                            "JN75ES\t\r\n");
        QTest::newRow("SQUARE") << 1 << "SQUARE"
                                << "JN75EV"
                                << QByteArray("05/03/2019\t09:07\t144.300\t9A1A    59002\t59 004\t"
                                              "JN75EV\t\r\n");
        QTest::newRow("NOTES") << 1 << "NOTES"
                               << "QSB"
                               << QByteArray("05/03/2019\t09:07\t144.300\t9A1A    59002\t59 004\t"
                                             "JN75ES\tQSB\r\n");
        QTest::newRow("the newest") << 2 << "SQUARE"
                                    << "JN86DS"
                                    << QByteArray("05/03/2019\t09:07\t144.300\tS57O    59003\t59 "
                                                  "018\tJN86DS\t\r\n");
    }
    // Each field of a logged contact changes in its line, in its place, the serial kept; the
    // copy holds the edit before edit() returns, the log counts as unsaved, the score line
    // follows and the previous row follows when it shows the contact edited.
    void editsOfEachField() {
        QFETCH(int, place);
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QByteArray, line);
        Corrected log;
        log.row->save();
        const std::string scoreBefore = ScoreLineText(log.session->score());
        const RowView view = log.edit(place, field, value.toStdString());
        QVERIFY(!view.changeRefused);
        QVERIFY(view.messages.empty());
        QCOMPARE(view.changedContact, std::optional<std::size_t>(place));
        QCOMPARE(view.previous.has_value(), place == 2);
        if (view.previous)
            QCOMPARE(view.previous->square, value.toStdString());
        QCOMPARE(log.session->asksBeforeLeaving(), true);
        QCOMPARE(log.log().nextSerial(), std::string("004"));
        // The score line follows at once (a date or time changed moves only its rate).
        QCOMPARE(*view.scoreLine, log.row->scoreLine());
        QCOMPARE(scoreBefore != ScoreLineText(log.session->score()), field == "SQUARE");

        const RecoveredLog copied = log.copied();
        QCOMPARE(copied.contacts.size(), std::size_t{3});
        QVERIFY(copied.contacts[static_cast<std::size_t>(place)] ==
                log.log().contacts().entries()[static_cast<std::size_t>(place)]);

        QByteArray expected = kHead + kLine1 + kLine2 + kLine3 + "\r\n";
        expected.replace(place == 1 ? kLine2 : kLine3, line);
        QCOMPARE(log.saved(), expected);
    }

    // An edit keeps the instant a real-time contact was stamped at only while its date and
    // time say the same.
    void editsKeepTheInstantOnlyWithTheStamp() {
        Corrected log;
        log.edit(0, "NOTES", "tnx");
        QCOMPARE(log.log().contacts().entries()[0].utcSeconds, kNow.utcSeconds);
        log.edit(0, "TIME", "09:06");
        QCOMPARE(log.log().contacts().entries()[0].utcSeconds, std::optional<std::int64_t>());
    }

    // The score kept up change by change is the score counted afresh from the log as it stands:
    // totals, squares, the farthest contact (the first of equals) and the last.
    void theScoreFollowsEveryChangeAsCountedAfresh() {
        Corrected log({rowOf("144.3", "A1", "", "JN75ES"), rowOf("144.3", "A2", "", "KN13OL"),
                       rowOf("144.3", "A3", "", "KN13OL"), rowOf("144.3", "A4", "", "x"),
                       rowOf("144.3", "A5", "", "JN86DT"), rowOf("144.3", "A6", "", "IO91")});
        const auto agrees = [&](const char* after) {
            LogScore fresh;
            fresh.restart(kHeader, log.log().contacts().entries());
            const ClaimedScore& kept = log.session->score();
            const std::string want = ScoreLineText(fresh.score());
            QVERIFY2(ScoreLineText(kept) == want,
                     (std::string(after) + ": " + ScoreLineText(kept) + " / " + want).c_str());
            QCOMPARE(kept.best().has_value(), fresh.score().best().has_value());
            if (kept.best())
                QCOMPARE(kept.best()->call, fresh.score().best()->call);
        };
        log.row->strikeOutOrRestore(1); // the farthest of two equals: the other is farthest now
        agrees("striking out the farthest");
        log.edit(2, "SQUARE", "JN75ES");
        agrees("an edit of the square");
        log.row->strikeOutOrRestore(1);
        agrees("a restore");
        log.row->strikeOutOrRestore(5);
        agrees("striking out the newest");
        log.edit(3, "SQUARE", "KN05RK");
        agrees("a square that was no locator made one");
        log.edit(0, "SQUARE", "");
        agrees("a locator taken away");
    }

    // The duplicate rule holds for an edit: a station logged in another contact is refused, and
    // nothing changes, on the disk or in the log; the contact's own station, in another case of
    // spacing, and the old call worked again afterwards are fine.
    void editToADuplicateIsRefused() {
        Corrected log;
        const QByteArray copyBefore = readBytes(log.session->copyPath());
        const RowView refused = log.edit(1, "STATION", "S57O");
        QVERIFY(refused.changeRefused);
        QCOMPARE(refused.messages, std::vector<std::string>{"DUPLICATE CONTACT"});
        QCOMPARE(log.log().contacts().entries()[1].station, std::string("9A1A"));
        QCOMPARE(readBytes(log.session->copyPath()), copyBefore);
        QVERIFY(!log.edit(1, "STATION", "9A1A").changeRefused);
        // Worked-before follows: the old call is free, the new one worked.
        QVERIFY(!log.edit(1, "STATION", "9A2B").changeRefused);
        QVERIFY(!log.row->isWorkedBefore("9A1A"));
        QVERIFY(log.row->isWorkedBefore("9A2B"));
        QVERIFY(!log.row->enter(rowOf("144.300", "9A1A", "59 001", "JN75ES")).messages.size());
    }

    // A FREQ edit onto a band whose serials the contact does not fit is refused in words: a
    // log opened from a file may count serials per band.
    void editOntoABandItsSerialDoesNotFitIsRefused() {
        QTemporaryDir folder;
        const WorkingDirectory inFolder(folder.path().toStdString());
        writeBytes("two-bands.txt", kHead + "d\tt\t144.300\tLZ6Z    59001\t1\tKN13OL\t\r\n"
                                            "d\tt\t432.200\t9A1A    59001\t1\tJN75ES\t\r\n"
                                            "d\tt\t144.300\tS57O    59002\t2\tJN86DT\t\r\n\r\n");
        LogSession session;
        EntryRow row(session, [] { return kNow; });
        row.open("two-bands.txt");
        TypedRow moved = typedFrom(session.log().contacts().entries()[0]);
        moved.frequency = "432.100";
        const RowView view = row.edit(0, moved);
        QVERIFY(view.changeRefused);
        QVERIFY2(view.messages.at(0).find("serial 001") != std::string::npos,
                 view.messages.at(0).c_str());
        moved.frequency = "144.310";
        QVERIFY(!row.edit(0, moved).changeRefused);
    }

    // Struck out, a contact keeps its serial and its place, leaves the saved log, the score and
    // the exports, and frees its station; the next serial stays. Restored, it comes back in
    // its place, unless its station was logged again since.
    void strikeOutAndRestore() {
        Corrected log;
        QCOMPARE(log.row->strikeOutQuestion(1), std::string("Strike out contact 002 9A1A?"));
        const RowView struck = log.row->strikeOutOrRestore(1);
        QCOMPARE(struck.changedContact, std::optional<std::size_t>(1));
        QCOMPARE(*struck.changeNews, std::string("Contact 002 9A1A struck out."));
        QCOMPARE(log.log().contacts().entries()[1].state, ContactState::StruckOut);
        QCOMPARE(log.log().contacts().size(), std::size_t{2});
        QCOMPARE(log.log().nextSerial(), std::string("004"));
        QVERIFY(struck.scoreLine->starts_with("2 contacts"));
        QCOMPARE(log.session->score().contacts(), std::size_t{2});
        QCOMPARE(log.saved(), kHead + kLine1 + kLine3 + "\r\n");
        QCOMPARE(log.copied().contacts[1].state, ContactState::StruckOut);

        // The export leaves it out and names the others by their own serials.
        const ExportPlan plan = PlanExport(log.log(), ContestFormat::Adif, TimeReading{},
                                           ThisProgramStampAt(0), EdiStation{});
        QCOMPARE(plan.prepared.contacts.size(), std::size_t{2});
        QVERIFY(plan.files.at(0).text.find("9A1A") == std::string::npos);

        QCOMPARE(log.row->strikeOutQuestion(1), std::string("Restore contact 002 9A1A?"));
        QVERIFY(!log.row->strikeOutOrRestore(1).changeRefused);
        QCOMPARE(log.saved(), kHead + kLine1 + kLine2 + kLine3 + "\r\n");

        // Its station logged again, the struck-out contact cannot come back beside it.
        log.row->strikeOutOrRestore(1);
        QVERIFY(log.row->enter(rowOf("144.300", "9A1A", "59 020", "JN75ES")).messages.empty());
        QCOMPARE(log.log().nextSerial(), std::string("005"));
        const RowView refused = log.row->strikeOutOrRestore(1);
        QVERIFY(refused.changeRefused);
        QCOMPARE(refused.messages, std::vector<std::string>{"DUPLICATE CONTACT"});
        QCOMPARE(log.log().contacts().entries()[1].state, ContactState::StruckOut);
        QCOMPARE(log.saved(),
                 kHead + kLine1 + kLine3 +
                     "05/03/2019\t09:07\t144.300\t9A1A    59004\t59 020\tJN75ES\t\r\n\r\n");
    }

    // The copy, read as the next start reads it, holds every edit, strike-out and restore;
    // reopened, the log is the one left, and its next FINISHED writes the same file.
    void theCopyHoldsEveryChange() {
        Corrected log;
        log.edit(0, "SQUARE", "KN13OM");
        log.row->strikeOutOrRestore(1);
        log.row->strikeOutOrRestore(2);
        log.row->strikeOutOrRestore(2);
        const QByteArray expected = log.saved();
        const std::vector<Contact> entries = log.log().contacts().entries();
        const fs::path copy = log.session->copyPath();
        log.session = std::make_unique<LogSession>(); // released where it lies, as at a kill
        std::vector<FoundCopy> found = TakeOverLeftCopies(".");
        QCOMPARE(found.size(), std::size_t{1});
        QVERIFY2(found[0].isReadable(), found[0].whyUnreadable().c_str());
        QVERIFY(found[0].log().contacts == entries);
        EntryRow reopened(*log.session, [] { return kNow; });
        reopened.reopen(std::move(found[0]));
        QCOMPARE(log.session->log().nextSerial(), std::string("004"));
        reopened.save();
        QCOMPARE(readBytes("conlog.txt"), expected);
        QCOMPARE(readBytes(copy).left(25), QByteArray("tessarin recovery copy\t3\n"));
    }

    // A copy of the earlier format (version 2) still reopens, and is carried on in the
    // current one, whose edits it then holds.
    void aCopyOfTheEarlierFormatReopens() {
        QTemporaryDir folder;
        const WorkingDirectory inFolder(folder.path().toStdString());
        writeBytes("conlog-recovery.txt",
                   "tessarin recovery copy\t2\n"
                   "state\tall-contacts\t7913479c\n"
                   "contest-title\tVHF\t5e81784d\n"
                   "call-sign-sent\tG4ABC\tcbacafca\n"
                   "category\tSO\t54225fb1\n"
                   "name\tAnn\t32e218ff\n"
                   "address\tLeeds\tdd3e3ce7\n"
                   "e-mail\ta@b.c\td2e4d664\n"
                   "date\t2019\tdf3e5d85\n"
                   "square-sent\tIO93\t4dcdc06c\n"
                   "mode\treal-time\td2541a23\n"
                   "contact\t05/03/2019\t09:07\t144.300\tG4ABC\t59\t001\t59001\tIO91\ta\\tb\\\\c\t"
                   "1551776820\t6d3dd321\n");
        ::chmod("conlog-recovery.txt", 0600);
        std::vector<FoundCopy> found = TakeOverLeftCopies(".");
        QCOMPARE(found.size(), std::size_t{1});
        QVERIFY2(found[0].isReadable(), found[0].whyUnreadable().c_str());
        LogSession session;
        EntryRow row(session, [] { return kNow; });
        row.reopen(std::move(found[0]));
        QCOMPARE(session.log().contacts().size(), std::size_t{1});
        TypedRow typed = typedFrom(session.log().contacts().entries()[0]);
        typed.station = "G4ABD";
        QVERIFY(!row.edit(0, typed).changeRefused);
        const RecoveredLog copied =
            ReadRecoveryText(readBytes("conlog-recovery.txt").toStdString()).log;
        QCOMPARE(copied.contacts.at(0).station, std::string("G4ABD"));
        QCOMPARE(copied.contacts.at(0).notes, std::string("a\tb\\c"));
        QVERIFY(readBytes("conlog-recovery.txt").startsWith("tessarin recovery copy\t3\n"));
        session.leave();
    }

    // Journal records that name no contact read before them end the reading as a damaged
    // record does: what came before is recovered, nothing after it is guessed at.
    void aJournalRecordNamingNoContactEndsTheReading() {
        LogSession session;
        const std::string start = RecoveryStartText(kHeader, EntryMode::RealTime);
        Contact first{"d", "t", "144.3", "LZ6Z", "59", "001", "59 011", "KN13OL", ""};
        const std::string body = RecoveryContactRecord(first);
        Contact edited = first;
        edited.square = "KN13OM";
        Contact wrongSerial = edited;
        wrongSerial.serial = "002";
        for (const std::string& bad :
             {RecoveryEditRecord(1, edited), RecoveryEditRecord(0, wrongSerial),
              RecoveryStateChangeRecord(5, first)}) {
            const CopyReading read = ReadRecoveryText(start + body + bad);
            QVERIFY(read.isReadable());
            QCOMPARE(read.log.contacts.size(), std::size_t{1});
            QCOMPARE(read.log.contacts[0].square, std::string("KN13OL"));
            QCOMPARE(read.log.unreadableRecords, std::size_t{1});
        }
        const CopyReading read = ReadRecoveryText(start + body + RecoveryEditRecord(0, edited));
        QCOMPARE(read.log.contacts.at(0).square, std::string("KN13OM"));
        QCOMPARE(read.log.unreadableRecords, std::size_t{0});
    }

    // Real logs typed in, saved, opened and saved unchanged give back their file byte for byte;
    // with a contact struck out, the file with its gap does too, and the log carries on after
    // its highest serial.
    void openedAndSavedUnchangedIsTheSameFile_data() {
        QTest::addColumn<QString>("edi");
        QTest::newRow("LZ1JH") << "LZ1JH_144.edi";
        QTest::newRow("E71W") << "E71W_144.edi";
        QTest::newRow("YO2LZA") << "yo2lza_20160514_091251.edi";
    }
    void openedAndSavedUnchangedIsTheSameFile() {
        QFETCH(QString, edi);
        std::ifstream file(std::string(TESSARIN_CONTEST_LOGS "/") + edi.toStdString(),
                           std::ios::binary);
        QVERIFY2(file, "a log of tests/fixtures/contest-logs cannot be read");
        std::vector<TypedRow> rows;
        bool inRecords = false;
        for (std::string line; std::getline(file, line);) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            if (line.starts_with("["))
                inRecords = line.starts_with("[QSORecords");
            else if (inRecords && !line.empty()) {
                std::vector<std::string> f;
                std::stringstream fields(line);
                for (std::string field; std::getline(fields, field, ';');)
                    f.push_back(field);
                rows.push_back(
                    {"20" + f[0], f[1], "144.300", f[2], f[4], f[6] + " " + f[7], f[9], ""});
            }
        }
        QVERIFY(rows.size() > 60);
        Corrected log(std::vector<TypedRow>{});
        log.row->chooseMode(EntryMode::Retrospective);
        for (const TypedRow& row : rows)
            log.row->enter(row);
        log.row->strikeOutOrRestore(5);
        const QByteArray saved = log.saved();
        fs::copy_file("conlog.txt", "earlier.txt");
        log.row->leave(true);

        LogSession opened;
        EntryRow row(opened, [] { return kNow; });
        const RowView view = row.open("earlier.txt");
        QVERIFY(view.mode->choosable);
        QCOMPARE(opened.log().contacts().size(), log.log().contacts().size());
        QCOMPARE(opened.log().nextSerial(), log.log().nextSerial());
        QVERIFY(!opened.asksBeforeLeaving());
        QCOMPARE(row.save().messages, std::vector<std::string>{"log is saved in earlier.txt"});
        QCOMPARE(readBytes("earlier.txt"), saved);
        QVERIFY(!fs::exists("conlog.txt") || readBytes("conlog.txt") == saved);
        opened.leave();
    }

    // OPEN refuses, in words naming the file, what is not a log of this program's, and changes
    // nothing.
    void openRefusesWhatIsNotALog_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("words");
        QTest::newRow("a list") << QByteArray("LZ6Z KN13OL\n") << "header lines";
        QTest::newRow("a serial given twice") << kHead + kLine1 + kLine1 + "\r\n"
                                              << "line 11, STATION: the serial 001";
        QTest::newRow("a station twice")
            << kHead + kLine1 + "05/03/2019\t09:08\t144.300\tLZ6Z    59002\t1\tKN13OL\t\r\n\r\n"
            << "LZ6Z is logged twice";
        QTest::newRow("a folder") << QByteArray() << "folder";
    }
    void openRefusesWhatIsNotALog() {
        QFETCH(QByteArray, text);
        QFETCH(QString, words);
        Corrected log;
        if (text.isEmpty())
            fs::create_directory("other.txt");
        else
            writeBytes("other.txt", text);
        try {
            log.row->open("other.txt");
            QFAIL("opened");
        } catch (const LogOpenError& error) {
            QVERIFY2(QString(error.what()).contains("other.txt"), error.what());
            QVERIFY2(QString(error.what()).contains(words), error.what());
        }
        QCOMPARE(log.log().contacts().size(), std::size_t{3});
        QCOMPARE(log.session->logFileName(), std::string("conlog.txt"));
    }

    // The first FINISHED of a new log keeps another log's conlog.txt under its dated name and
    // says so; later saves, and a log saving over its own file, keep nothing more.
    void anEarlierLogIsKept() {
        Corrected log;
        QByteArray other = kHead + kLine1 + "\r\n";
        other.replace("Zagreb", "Split");
        writeBytes("conlog.txt", other);
        const std::time_t lastChange = 1462627200;
        const struct timespec times[2] = {{0, UTIME_OMIT}, {lastChange, 0}};
        QCOMPARE(::utimensat(AT_FDCWD, "conlog.txt", times, 0), 0);
        std::tm local{};
        ::localtime_r(&lastChange, &local);
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "conlog-%Y%m%d-%H%M%S", &local);
        const std::string taken = std::string(stamp) + ".txt";
        const std::string kept = std::string(stamp) + "-2.txt";
        writeBytes(taken, "taken");
        const RowView saved = log.row->save();
        QCOMPARE(saved.messages,
                 (std::vector<std::string>{"log is saved in conlog.txt",
                                           "The earlier log that was in conlog.txt is kept as " +
                                               kept + "."}));
        QCOMPARE(readBytes(kept), other);
        QCOMPARE(readBytes(taken), QByteArray("taken"));
        QCOMPARE(readBytes("conlog.txt"), kHead + kLine1 + kLine2 + kLine3 + "\r\n");
        QCOMPARE(log.row->save().messages.size(), std::size_t{1});
        log.row->enter(rowOf("144.300", "OK1A", "59 001", "JN79"));
        QCOMPARE(log.row->save().messages.size(), std::size_t{1});
        QCOMPARE(keptLogs().size(), std::size_t{2});

        // This log's own earlier save, found by a new run of the same log (its copy reopened),
        // is replaced without a word; so is a file that holds only its contacts.
        Corrected same;
        writeBytes("conlog.txt", kHead + kLine1 + kLine2 + "\r\n");
        same.row->strikeOutOrRestore(1);
        QCOMPARE(same.row->save().messages.size(), std::size_t{1});
        QVERIFY(keptLogs().empty());
    }
};

QTEST_GUILESS_MAIN(CorrectionTest)
#include "correction_test.moc"
