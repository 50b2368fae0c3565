// SPDX-License-Identifier: GPL-3.0-or-later
// EXPORT of the open log without a widget: what the dialog is shown for each choice, the plan
// shown being the plan written, the files an export never replaces (the open log's file,
// before its first save too, and its recovery copy), and the question before a file that is
// there already is replaced.
#include "durable_files/safe_replace.h"
#include "presentation/export_offer.h"
#include "support/file_fixtures.h"
#include "support/log_fixture.h"

#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <memory>

using namespace tessarin;
using namespace tessarin::testing;
namespace fs = std::filesystem;

namespace {

constexpr std::size_t kEdi = 0;
constexpr std::size_t kAdif = 1;
constexpr std::int64_t kStampedAt = 1462640400; // 2016-05-07 17:00 UTC

// Stamped at its instant, as the program's clock stamps: no date text is read back.
Clock stampedAt(std::int64_t utcSeconds) {
    return [utcSeconds] { return ClockReading{"x", 9, 7, ":", utcSeconds}; };
}

ExportChoice choiceOf(std::size_t format, std::string file = {}) {
    ExportChoice choice;
    choice.format = format;
    choice.file = std::move(file);
    return choice;
}

} // namespace

class ExportOfferTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> folder_;
    std::unique_ptr<WorkingDirectory> inFolder_;
    std::unique_ptr<LogSession> session_;

    fs::path here(const std::string& name) const { return fs::current_path() / name; }

    // LZ1JH's log with a contact on 2 m and, unless told, one on 70 cm.
    void begin(bool twoBands = true) {
        session_ = std::make_unique<LogSession>();
        session_->setHeader({{"May Contest", "LZ1JH", "SINGLE", "", "", "", "", "KN12PQ"}});
        QCOMPARE(session_->start(), CopyWrite::Written);
        TypedRow row = Row("UT5DV", "59001", "KN18DO");
        row.frequency = "144.300";
        session_->enter(row, stampedAt(kStampedAt));
        if (twoBands) {
            row = Row("LZ6Z", "59002", "KN13OL");
            row.frequency = "432.2";
            session_->enter(row, stampedAt(kStampedAt + 60));
        }
    }

private Q_SLOTS:
    void initTestCase() { IgnoreFileSizeSignal(); }
    void init() {
        folder_ = std::make_unique<QTemporaryDir>();
        QVERIFY(folder_->isValid());
        inFolder_ = std::make_unique<WorkingDirectory>(folder_->path().toStdString());
    }
    void cleanup() {
        session_.reset();
        inFolder_.reset();
        folder_.reset();
    }

    // The dialog is shown the files and the claim of each choice; the folder the operator
    // chose stays when the format changes; what is written is the plan shown last.
    void thePlanShownIsThePlanWritten() {
        begin();
        ExportOffer offer(*session_, TimeReading{}, kStampedAt);
        QCOMPARE(offer.firstChoice().format, kEdi);
        QVERIFY(!offer.firstChoice().timesAsUtc);
        const ExportProposal edi = offer.propose(offer.firstChoice());
        QCOMPARE(edi.file, here("LZ1JH_144MHz.edi").string());
        QCOMPARE(edi.otherFiles, std::string("One file per band, in this file's folder: "
                                             "LZ1JH_144MHz.edi, LZ1JH_432MHz.edi"));
        QVERIFY2(edi.claim.find("Claimed points, all bands: 752") != std::string::npos,
                 edi.claim.c_str());

        fs::create_directory("elsewhere");
        const ExportProposal adif = offer.propose(choiceOf(kAdif, "elsewhere/mine.edi"));
        QCOMPARE(adif.file, here("elsewhere/LZ1JH.adi").string());
        QVERIFY(adif.otherFiles.empty());

        const ExportOutcome outcome = offer.write(choiceOf(kAdif, adif.file));
        QVERIFY2(!outcome.failed && outcome.question.empty(), outcome.text.c_str());
        QVERIFY2(outcome.text.starts_with("Written: " + adif.file + "\nClaimed points: 752"),
                 outcome.text.c_str());
        const ExportPlan expected = PlanExport(session_->log(), ContestFormat::Adif, TimeReading{},
                                               ThisProgramStampAt(kStampedAt));
        QCOMPARE(readBytes(adif.file).toStdString(), expected.files[0].text);
        QCOMPARE(fs::exists("LZ1JH_144MHz.edi"), false);
    }

    // What the offer keeps between proposals is made again once the log has changed.
    void aContactLoggedSinceIsProposedToo() {
        begin(false);
        ExportOffer offer(*session_, TimeReading{}, kStampedAt);
        QVERIFY(offer.propose(offer.firstChoice()).otherFiles.empty());
        TypedRow row = Row("LZ6Z", "59002", "KN13OL");
        row.frequency = "432.2";
        session_->enter(row, stampedAt(kStampedAt + 60));
        const ExportProposal edi = offer.propose(offer.firstChoice());
        QCOMPARE(edi.otherFiles, std::string("One file per band, in this file's folder: "
                                             "LZ1JH_144MHz.edi, LZ1JH_432MHz.edi"));
    }

    // The check of the export: the period offered from the header's date and the hours of the
    // first and last contact, the problems listed for the dialog (none for a clean log), the
    // count of those left after writing, the period typed remembered for the next export.
    void theLogIsCheckedBeforeItIsWritten() {
        session_ = std::make_unique<LogSession>();
        session_->setHeader(
            {{"May Contest", "LZ1JH", "SINGLE", "", "", "", "07.05.2016", "KN12PQ"}});
        QCOMPARE(session_->start(), CopyWrite::Written);
        TypedRow row = Row("UT5DV", "59001", "KN18DO");
        row.frequency = "144.300";
        session_->enter(row, stampedAt(kStampedAt + 14 * 60)); // 17:14 UTC
        row = Row("LZ6Z", "59002", "KN13OL");
        row.frequency = "144.300";
        session_->enter(row, stampedAt(kStampedAt + 7 * 3600)); // 00:00 UTC the next day

        ExportOffer offer(*session_, TimeReading{}, kStampedAt);
        ExportChoice choice = offer.firstChoice({"", "LZ2AB"});
        QCOMPARE(choice.periodFrom, std::string("2016-05-07 17:00"));
        QCOMPARE(choice.periodTo, std::string("2016-05-08 01:00"));
        QCOMPARE(choice.station.size(), ExportOffer::StationFields().size());
        QCOMPARE(choice.station[1], std::string("LZ2AB"));
        ExportProposal clean = offer.propose(choice);
        QCOMPARE(clean.problems, std::vector<std::string>{});
        QVERIFY(clean.asksStation);
        QVERIFY(clean.writable);
        // The section left empty is the category of entry.
        QCOMPARE(clean.stationDefaults.front(), std::string("SINGLE"));

        // A detail an EDI file cannot carry is listed and left out.
        const auto& fields = ExportOffer::StationFields();
        const auto antenna = std::find_if(fields.begin(), fields.end(), [](const auto& field) {
            return field.name == "antenna";
        });
        ExportChoice accented = choice;
        accented.station[static_cast<std::size_t>(antenna - fields.begin())] = "Yagi 2×9";
        QCOMPARE(offer.propose(accented).problems,
                 std::vector<std::string>{"Antenna (SAnte) 'Yagi 2×9' holds characters an EDI "
                                          "file cannot carry: left out"});

        choice.periodTo = "2016-05-07T23:00";
        choice.periodFrom = "tomorrow";
        const ExportProposal faulty = offer.propose(choice);
        QCOMPARE(faulty.problems,
                 (std::vector<std::string>{"contest period from 'tomorrow': give the date and "
                                           "time in UTC as YYYY-MM-DD HH:MM",
                                           "002 LZ6Z: logged 2016-05-08 00:00 UTC, once the "
                                           "contest period has ended (2016-05-07 23:00 UTC)"}));
        // Written anyway: the message counts what was left, the station details are in the
        // file, and the period typed comes back at the next export of this log.
        choice.periodFrom = "2016-05-07 17:00";
        QCOMPARE(offer.propose(choice).problems.size(), std::size_t{1});
        choice.file = here("LZ1JH_144MHz.edi").string();
        const ExportOutcome written = offer.write(choice);
        QVERIFY2(written.text.ends_with("\n\nLeft in the log: 1 problem the check found."),
                 written.text.c_str());
        QVERIFY(readBytes("LZ1JH_144MHz.edi").contains("\r\nMOpe1=LZ2AB\r\n"));
        const ExportChoice next = ExportOffer(*session_, TimeReading{}, kStampedAt).firstChoice();
        QCOMPARE(next.periodFrom, std::string("2016-05-07 17:00"));
        QCOMPARE(next.periodTo, std::string("2016-05-07T23:00"));

        // A clean log's message is as it always was.
        clean = offer.propose(offer.firstChoice());
        QVERIFY(clean.problems.empty() == false); // the period remembered still ends at 23:00
        choice = offer.firstChoice();
        choice.periodTo.clear();
        QCOMPARE(offer.propose(choice).problems, std::vector<std::string>{});
        choice.file = here("LZ1JH_144MHz.edi").string();
        const ExportOutcome cleanWrite = offer.write(choice, ExistingFile::Replace);
        QVERIFY2(cleanWrite.text.ends_with("Claimed points: 752"), cleanWrite.text.c_str());
    }

    // A contact on no band does not stop the export: the check lists it first, saying it is left
    // out, and the file is written without it, the message naming it.
    void aContactOnNoBandHeadsTheListAndIsLeftOut() {
        begin(false);
        TypedRow row = Row("LZ6Z", "59002", "KN13OL");
        row.frequency = "";
        session_->enter(row, stampedAt(kStampedAt + 60));
        row = Row("LZ2HQ", "59003", "KN12");
        row.frequency = "144.300";
        session_->enter(row, stampedAt(kStampedAt + 120));
        ExportOffer offer(*session_, TimeReading{}, kStampedAt);
        ExportChoice choice = offer.firstChoice();
        const ExportProposal proposal = offer.propose(choice);
        QVERIFY2(proposal.writable, proposal.claim.c_str());
        QVERIFY(proposal.problems.size() > 2);
        QCOMPARE(proposal.problems[0],
                 std::string("002 LZ6Z: FREQ is empty: left out of the files"));
        QVERIFY(std::count_if(proposal.problems.begin(), proposal.problems.end(), [](auto& line) {
                    return line.ends_with("left out of the files");
                }) == 1);
        choice.file = here("LZ1JH_144MHz.edi").string();
        const ExportOutcome written = offer.write(choice);
        QVERIFY2(!written.failed, written.text.c_str());
        QVERIFY2(written.text.find("contact 002, FREQ: '' is no frequency: the contact is left out "
                                   "of the files") != std::string::npos,
                 written.text.c_str());
        const QByteArray edi = readBytes("LZ1JH_144MHz.edi");
        QVERIFY(edi.contains(";UT5DV;") && edi.contains(";LZ2HQ;") && !edi.contains("LZ6Z"));
    }

    // An EDI file of no contact is refused in the dialog and again on Return, worded for the
    // page and closed by a full stop.
    void aLogWithoutContactsHasNoEdiFile() {
        session_ = std::make_unique<LogSession>();
        session_->setHeader({{"May Contest", "LZ1JH"}});
        QCOMPARE(session_->start(), CopyWrite::Written);
        ExportOffer offer(*session_, TimeReading{}, kStampedAt);
        const ExportProposal proposal = offer.propose(offer.firstChoice());
        const std::string why = "the log holds no contact, and an EDI file is one band's contacts";
        QCOMPARE(proposal.claim, "Cannot be exported: " + why);
        QVERIFY(!proposal.writable);
        const ExportOutcome outcome = offer.write(choiceOf(kEdi, proposal.file));
        QVERIFY(outcome.failed);
        QCOMPARE(outcome.text, why + ".");
        QVERIFY(!fs::exists("LZ1JH.edi"));
    }

    // The open log's file, named as the operator may type it before the first save, and its
    // recovery copy are never written over; the copy still reopens the log afterwards.
    void neverOverTheOpenLogOrItsCopy_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("why");
        QTest::newRow("./conlog.txt before the first save") << "./conlog.txt"
                                                            << "is the log itself";
        QTest::newRow("the log's name in full") << ""
                                                << "is the log itself";
        QTest::newRow("the recovery copy") << "conlog-recovery.txt"
                                           << "is a recovery copy";
    }

    void neverOverTheOpenLogOrItsCopy() {
        QFETCH(QString, file);
        QFETCH(QString, why);
        begin(false);
        const std::string path = file.isEmpty() ? here("conlog.txt").string() : file.toStdString();
        const QByteArray copy = readBytes(session_->copyPath());
        ExportOffer offer(*session_, TimeReading{}, kStampedAt);
        offer.propose(choiceOf(kAdif));
        const ExportOutcome outcome = offer.write(choiceOf(kAdif, path), ExistingFile::Replace);
        QVERIFY(outcome.failed);
        QVERIFY2(QString::fromStdString(outcome.text).contains(why), outcome.text.c_str());
        QVERIFY(!fs::exists("conlog.txt"));
        QCOMPARE(readBytes(session_->copyPath()), copy);
    }

    // A file there already (an earlier contest's) is replaced only once the operator said yes.
    void aFileThereAlreadyIsReplacedOnlyAfterYes() {
        begin();
        writeBytes("LZ1JH_432MHz.edi", "an earlier contest");
        ExportOffer offer(*session_, TimeReading{}, kStampedAt);
        const ExportProposal edi = offer.propose(offer.firstChoice());
        const ExportOutcome asked = offer.write(choiceOf(kEdi, edi.file));
        QCOMPARE(asked.question, here("LZ1JH_432MHz.edi").string() +
                                     " is there already.\nReplace it with this export?");
        QVERIFY(asked.text.empty());
        QVERIFY(!fs::exists("LZ1JH_144MHz.edi"));
        QCOMPARE(readBytes("LZ1JH_432MHz.edi"), QByteArray("an earlier contest"));

        const ExportOutcome replaced = offer.write(choiceOf(kEdi, edi.file), ExistingFile::Replace);
        QVERIFY2(!replaced.failed && replaced.question.empty(), replaced.text.c_str());
        QVERIFY(readBytes("LZ1JH_432MHz.edi").startsWith("[REG1TEST;1]"));
        QVERIFY(fs::exists("LZ1JH_144MHz.edi"));
    }
};

QTEST_GUILESS_MAIN(ExportOfferTest)
#include "export_offer_test.moc"
