// SPDX-License-Identifier: GPL-3.0-or-later
// The export of the open log without widgets: real-time contacts taken at the instant they were
// stamped at, one EDI file per band in the chosen file's folder, the log file never replaced,
// and a file that cannot be written naming the ones written before it.
#include "durable_files/safe_replace.h"
#include "export_plan/export_plan.h"
#include "support/file_fixtures.h"

#include <QTemporaryDir>
#include <QTest>
#include <set>
#include <utility>

using namespace tessarin;
using namespace tessarin::testing;
namespace fs = std::filesystem;

namespace {

TypedRow rowFor(std::string station, std::string square, std::string frequency = "144.300") {
    return {"", "", std::move(frequency), std::move(station), "59", "59001", std::move(square), ""};
}

// 03:30 on 25 October 2026 in Sofia, the second time round: 01:30 UTC.
const Clock kAmbiguousLocalTime = [] {
    ClockReading reading{"25/10/2026", 3, 30, ":"};
    reading.utcSeconds = 1792891800;
    return reading;
};

std::set<fs::path> namesIn(const fs::path& folder) {
    std::set<fs::path> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        names.insert(entry.path());
    return names;
}

} // namespace

class LogExportTest : public QObject {
    Q_OBJECT

    QTemporaryDir folder_;
    OpenLog log_;

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(folder_.isValid());
        IgnoreFileSizeSignal();
        EntrantHeader header;
        header.values = {"VHF", "LZ1JH", "", "", "", "", "", "KN12PQ"};
        log_.setHeader(header);
        log_.start();
        log_.enter(rowFor("UT5DV", "KN18DO"), kAmbiguousLocalTime);
        log_.enter(rowFor("LZ6Z", "KN13OL", "432.2"), kAmbiguousLocalTime);
    }

    void eachBandsFileGoesBesideTheChosenOne() {
        TimeReading none; // no contact needs its texts read
        const ExportPlan plan =
            PlanExport(log_, ContestFormat::Edi, none, ProgramStampAt("T", "1", 0));
        QCOMPARE(plan.files.size(), std::size_t{2});
        QVERIFY(plan.files[0].text.find("\r\n261025;0130;UT5DV;") != std::string::npos);
        QCOMPARE(plan.prepared.points(), 663LL + 89);

        const fs::path folder = folder_.path().toStdString();
        const std::vector<fs::path> written =
            WriteExport(plan, ExportPaths(plan, folder / "chosen.edi"), folder / "conlog.txt",
                        ExistingFile::Keep);
        QCOMPARE(written,
                 (std::vector<fs::path>{folder / "LZ1JH_144MHz.edi", folder / "LZ1JH_432MHz.edi"}));
        QCOMPARE(readBytes(written[1]).toStdString(), plan.files[1].text);
    }

    void theLogFileIsNeverReplacedAndAFailureNamesWhatWasWritten() {
        const fs::path folder = folder_.path().toStdString();
        const fs::path logFile = folder / "conlog.txt";
        ReplaceFileSafely(logFile, "the log\r\n");
        TimeReading none;
        const ExportPlan adif =
            PlanExport(log_, ContestFormat::Adif, none, ProgramStampAt("T", "1", 0));
        QVERIFY_THROWS_EXCEPTION(ExportRefusal,
                                 WriteExport(adif, {logFile}, logFile, ExistingFile::Replace));
        QCOMPARE(readBytes(logFile), QByteArray("the log\r\n"));

        // The second band's file cannot replace a folder of its name.
        fs::remove(folder / "LZ1JH_432MHz.edi");
        fs::create_directory(folder / "LZ1JH_432MHz.edi");
        const ExportPlan edi =
            PlanExport(log_, ContestFormat::Edi, none, ProgramStampAt("T", "1", 0));
        try {
            WriteExport(edi, ExportPaths(edi, folder / "x.edi"), logFile, ExistingFile::Replace);
            QFAIL("a folder cannot be replaced by a file");
        } catch (const ExportWriteError& failure) {
            QCOMPARE(failure.file(), folder / "LZ1JH_432MHz.edi");
            QCOMPARE(failure.written(), std::vector<fs::path>{folder / "LZ1JH_144MHz.edi"});
        }
    }

    // An empty name or a folder is refused in words, not as a failed save ("File access
    // denied."), and before any file is written.
    void aChosenFileThatIsNoFileIsRefusedInWords() {
        const fs::path folder = folder_.path().toStdString();
        TimeReading none;
        for (const ContestFormat format : {ContestFormat::Adif, ContestFormat::Edi}) {
            const ExportPlan plan = PlanExport(log_, format, none, ProgramStampAt("T", "1", 0));
            for (const auto& [chosen, message] : std::vector<std::pair<fs::path, std::string>>{
                     {"", "The export has no file name; give it one"},
                     {folder / "", "The export has no file name; give it one"},
                     {folder,
                      folder.string() + " is a folder; give the export a file name in it"}}) {
                const std::set<fs::path> before = namesIn(folder);
                try {
                    WriteExport(plan, ExportPaths(plan, chosen), folder / "conlog.txt",
                                ExistingFile::Keep);
                    QFAIL("written");
                } catch (const ExportWriteError&) {
                    QFAIL("refused as a failed save");
                } catch (const std::runtime_error& refusal) {
                    QCOMPARE(QString(refusal.what()), QString::fromStdString(message));
                }
                QVERIFY(namesIn(folder) == before);
            }
        }
    }

    // The log by its file or by its name written out in full (before its first save too), and
    // recovery copies by their name or their first line; anything else may be replaced.
    void whatAnExportMayNeverReplace_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("content"); // written first unless null
        QTest::addColumn<QString>("why");        // empty: it may be replaced
        QTest::newRow("the log") << "conlog.txt" << QByteArray("log") << "is the log itself";
        QTest::newRow("the log before its first save")
            << "./conlog.txt" << QByteArray() << "is the log itself";
        QTest::newRow("the log through its folder's link")
            << "linked/conlog.txt" << QByteArray() << "is the log itself";
        QTest::newRow("the open log's copy")
            << "conlog-recovery.txt" << QByteArray() << "is a recovery copy";
        QTest::newRow("another program's copy")
            << "conlog-recovery-2.txt" << QByteArray("x") << "is a recovery copy";
        QTest::newRow("a copy set aside")
            << "conlog-recovery-20260102-070000.txt" << QByteArray("x") << "is a recovery copy";
        QTest::newRow("a copy renamed")
            << "kept.adi" << QByteArray("tessarin recovery copy\t2\nheader\t")
            << "is a recovery copy";
        QTest::newRow("an old export") << "LZ1JH.adi" << QByteArray("old") << "";
        QTest::newRow("a new file") << "LZ1JH.log" << QByteArray() << "";
        // A symbolic link is judged by its own name and by each file it leads to, there yet or
        // not: "name=target" makes the link, "name>target" a link to a link to the target.
        QTest::newRow("a link to the log")
            << "map.png=conlog.txt" << QByteArray("log") << "is the log itself";
        QTest::newRow("a link to a link to the log")
            << "map.svg>conlog.txt" << QByteArray("log") << "is the log itself";
        QTest::newRow("a link to a copy just begun")
            << "rlink.adi=conlog-recovery.txt" << QByteArray("") << "is a recovery copy"; // empty
        QTest::newRow("a link from the folder's link to a copy set aside")
            << "linked/x.adi=../conlog-recovery-20260102-070000.txt" << QByteArray("x")
            << "is a recovery copy";
        QTest::newRow("a link to an old export") << "new.adi=LZ1JH.adi" << QByteArray("old") << "";
        QTest::newRow("a link to a new file") << "new.adi=LZ1JH.log" << QByteArray() << "";
    }

    void whatAnExportMayNeverReplace() {
        QFETCH(QString, file);
        QFETCH(QByteArray, content);
        QFETCH(QString, why);
        QTemporaryDir dir;
        const fs::path folder = dir.path().toStdString();
        fs::create_directory_symlink(folder, folder / "linked");
        std::string name = file.toStdString();
        const std::size_t link = name.find_first_of("=>");
        fs::path target = folder / name.substr(link == std::string::npos ? 0 : link + 1);
        name = name.substr(0, link);
        const fs::path path = folder / name;
        if (link != std::string::npos) {
            const fs::path linkTarget = target.lexically_relative(path.parent_path());
            if (file[int(link)] == '>') {
                fs::create_symlink(linkTarget, folder / "between");
                fs::create_symlink("between", path);
            } else {
                fs::create_symlink(linkTarget, path);
            }
            target = path.parent_path() / linkTarget;
        }
        if (!content.isNull())
            writeBytes(target, content);
        const std::optional<std::string> refused = WhyNeverReplaced(path, folder / "conlog.txt");
        QCOMPARE(refused.has_value(), !why.isEmpty());
        if (refused)
            QVERIFY2(QString::fromStdString(*refused).contains(why), refused->c_str());
    }

    // A pipe at the export's name is looked at without waiting for a writer.
    void aPipeIsNotWaitedFor() {
        QTemporaryDir dir;
        const fs::path pipe = fs::path(dir.path().toStdString()) / "LZ1JH.adi";
        QCOMPARE(::mkfifo(pipe.c_str(), 0600), 0);
        QCOMPARE(WhyNeverReplaced(pipe, fs::path(dir.path().toStdString()) / "conlog.txt"),
                 std::nullopt);
    }

    // Files there already are written over only when the operator said so; until then nothing
    // is written, not even the bands' files that are new.
    void filesThereAlreadyAreKeptUnlessReplaced() {
        QTemporaryDir dir;
        const fs::path folder = dir.path().toStdString();
        writeBytes(folder / "LZ1JH_432MHz.edi", "an earlier contest");
        const ExportPlan edi =
            PlanExport(log_, ContestFormat::Edi, TimeReading{}, ProgramStampAt("T", "1", 0));
        const std::vector<fs::path> paths = ExportPaths(edi, folder / "LZ1JH_144MHz.edi");
        try {
            WriteExport(edi, paths, folder / "conlog.txt", ExistingFile::Keep);
            QFAIL("an earlier contest's file was replaced without a word");
        } catch (const ExistingFilesRefusal& refusal) {
            QCOMPARE(refusal.existing(), std::vector<fs::path>{folder / "LZ1JH_432MHz.edi"});
        }
        QVERIFY(!fs::exists(folder / "LZ1JH_144MHz.edi"));
        QCOMPARE(readBytes(folder / "LZ1JH_432MHz.edi"), QByteArray("an earlier contest"));
        QCOMPARE(WriteExport(edi, paths, folder / "conlog.txt", ExistingFile::Replace), paths);
        QCOMPARE(readBytes(paths[1]).toStdString(), edi.files[1].text);
    }

    // ... and is told before the log's other faults, wherever it stands: here a header without
    // its call sign and a RCVD without a serial above it.
    void aStampThatCannotBeReadNamesItsContact() {
        OpenLog typed;
        EntrantHeader header = log_.header();
        header.values[EntrantHeader::kCallSignSent].clear();
        typed.setHeader(header);
        typed.start();
        typed.chooseMode(EntryMode::Retrospective);
        TypedRow row = rowFor("LZ6Z", "KN13OL");
        row.date = "2026-10-24";
        row.time = "1400";
        row.received = "59";
        QVERIFY(!typed.enter(row, kAmbiguousLocalTime).refusedAsDuplicate);
        row = rowFor("UT5DV", "KN18DO");
        row.date = "yesterday";
        row.time = "1401";
        typed.enter(row, kAmbiguousLocalTime);
        TimeReading asUtc;
        asUtc.typedAsUtc = true;
        try {
            PlanExport(typed, ContestFormat::Adif, asUtc, ProgramStampAt("T", "1", 0));
            QFAIL("'yesterday' is no date");
        } catch (const ExportError& error) {
            QCOMPARE(QString::fromStdString(error.place().contact), QString("contact 002"));
            QCOMPARE(QString::fromStdString(error.place().field), QString("DATE"));
        }
    }
};

QTEST_GUILESS_MAIN(LogExportTest)
#include "export_plan_test.moc"
