// SPDX-License-Identifier: GPL-3.0-or-later
// EXPORT of the open log without a widget: what the dialog is shown for each choice, the plan
// shown being the plan written, the files an export never replaces (the open log's file,
// before its first save too, and its recovery copy), and the question before a file that is
// there already is replaced.
#include "export_offer.h"
#include "file_fixtures.h"
#include "log_fixture.h"
#include "safe_replace.h"

#include <QTemporaryDir>
#include <QTest>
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
        QCOMPARE(outcome.text, "Written: " + adif.file + "\nClaimed points: 752");
        const ExportPlan expected = PlanExport(session_->log(), ContestFormat::Adif, TimeReading{},
                                               ThisProgramStampAt(kStampedAt));
        QCOMPARE(readBytes(adif.file).toStdString(), expected.files[0].text);
        QCOMPARE(fs::exists("LZ1JH_144MHz.edi"), false);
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
