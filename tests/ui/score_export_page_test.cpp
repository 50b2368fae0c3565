// SPDX-License-Identifier: GPL-3.0-or-later
// The score line and EXPORT on the real entry page: the line after every contact and after a
// reopened recovery copy, the export dialog driven by keys alone, its file compared with the
// one tessarin-export writes from the saved conlog.txt, and a real-time contact logged across
// the autumn change of the clocks exported at its true UTC time. Runs with TZ=Europe/Sofia.
#ifndef Q_MOC_RUN
#include "local_time/system_time.h"
#include "tessarin_export/export_command.h"
#endif
#include "local_time/regional_stamp.h"
#include "support/page_test_fixture.h"
#include "support/program_pages.h"

#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QListView>
#include <QListWidget>
#include <QPointer>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSettings>
#include <QTimeZone>
#include <ctime>
#include <sstream>

using namespace tessarin;
using namespace tessarin::testing;

namespace {

// The lines of the dialog's problems list in one role: as shown, or as their tooltips give them.
QStringList lineTexts(const QListView* list, Qt::ItemDataRole role) {
    QStringList texts;
    const QAbstractItemModel& lines = *list->model();
    for (int row = 0; row < lines.rowCount(); ++row)
        texts << lines.index(row, 0).data(role).toString();
    return texts;
}

const QStringList kHeader{"May Contest",       "LZ1JH",      "SINGLE", "Ivan", "Sofia",
                          "lz1jh@example.org", "07.05.2016", "KN12PQ"};

// The local clock from this instant on, a minute further at each reading.
Clock clockFrom(const QDateTime& start) {
    return [start, minute = 0]() mutable {
        return ClockReadingAt(start.addSecs(60 * minute++), QLocale::system());
    };
}

QString scoreLine(ProgramPages& pages) {
    return child<QLabel>(pages.entry, "ScoreLine")->text();
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll()
                                          : QByteArray("<no file " + path.toUtf8() + ">");
}

// The file's text with the stamp of when it was made (ADIF only) blanked out.
QString withoutCreationStamp(const QByteArray& text) {
    return QString::fromUtf8(text).replace(
        QRegularExpression(QStringLiteral("<CREATED_TIMESTAMP:15>\\d{8} \\d{6}")),
        QStringLiteral("<CREATED_TIMESTAMP>"));
}

// What the operator saw of the dialogs an action opened, answering each with Return.
struct Dialogs {
    QStringList captions;
    QStringList texts;
};

using DialogAnswer = std::function<void(QWidget* dialog)>;

void pressOn(QWidget* dialog, Qt::Key key) {
    QTest::keyClick(dialog->focusWidget() ? dialog->focusWidget() : dialog, key);
}

// Runs the action; answers the modal dialogs it opens in turn, each by its answer, and those
// after the last answer with Return.
Dialogs answerInTurn(const std::vector<DialogAnswer>& answers,
                     const std::function<void()>& action) {
    Dialogs seen;
    QTimer poll;
    poll.setInterval(10);
    // Guarded: a box made after the last one went may be given its address.
    QPointer<QWidget> last;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog || !dialog->isVisible() || dialog == last)
            return;
        last = dialog;
        const SeenDialog described = describe(dialog);
        seen.captions << described.caption;
        seen.texts << described.text;
        const auto turn = static_cast<std::size_t>(seen.captions.size() - 1);
        if (turn < answers.size())
            answers[turn](dialog);
        else
            pressOn(dialog, Qt::Key_Return);
    });
    poll.start();
    action();
    poll.stop();
    return seen;
}

// Runs the action; answers every modal dialog it opens with Return, the first one (the export
// dialog) after `inDialog` has had its way with it.
Dialogs answerEach(const std::function<void(QWidget*)>& inDialog,
                   const std::function<void()>& action) {
    return answerInTurn({[&inDialog](QWidget* dialog) {
                            if (inDialog)
                                inDialog(dialog);
                            pressOn(dialog, Qt::Key_Return);
                        }},
                        action);
}

// Ctrl+E from the field with the focus; in the dialog, Down moves the format `formatSteps` on.
Dialogs exportWithKeys(QWidget* field, int formatSteps) {
    return answerEach(
        [formatSteps](QWidget* dialog) {
            for (int i = 0; i < formatSteps; ++i)
                QTest::keyClick(dialog->focusWidget(), Qt::Key_Down);
        },
        [field] {
            // Back from the message before, the page is active again, as for the operator.
            QVERIFY(QTest::qWaitForWindowActive(field->window()));
            QTest::keyClick(field, Qt::Key_E, Qt::ControlModifier);
        });
}

} // namespace

class ScoreExportPageTest : public PageTest {
    Q_OBJECT

private Q_SLOTS:
    void theScoreLineFollowsEachContactAndAReopenedCopy_data();
    void theScoreLineFollowsEachContactAndAReopenedCopy();
    void withoutAGridSquareTheLineSaysWhatPointsNeed();
    void onTwoBandsTheLineGivesEachBand();
    void theExportWritesWhatTessarinExportWrites_data();
    void theExportWritesWhatTessarinExportWrites();
    void aContactAcrossTheClockChangeExportsAtItsTrueTime();
    void aFileThereAlreadyIsReplacedOnlyAfterYes();
    void theDialogListsTheChecksProblemsAndWritesAnyway();
    void stationDetailsNotKeptAreToldOnce();
    void theProblemsFollowEachKeyInThePeriod();
    void escapeWritesNothingAndAFailureIsReported();
    void contactsWithAWarningAreNamedBeforeAndAfter();
};

void ScoreExportPageTest::theScoreLineFollowsEachContactAndAReopenedCopy_data() {
    QTest::addColumn<bool>("retrospective");
    QTest::newRow("real-time") << false;
    QTest::newRow("retrospective") << true;
}

void ScoreExportPageTest::theScoreLineFollowsEachContactAndAReopenedCopy() {
    QFETCH(bool, retrospective);
    ProgramPages& pages = *pages_;
    QVERIFY(pages.begin(kHeader));
    if (retrospective)
        pages.click(pages.entry, "RadioButton2");
    QCOMPARE(scoreLine(pages), QString("0 contacts · 0 points · 0 squares"));
    // Date and time are typed in retrospective entry only.
    const auto row = [retrospective](QString station, QString received, QString square,
                                     QString date, QString time) {
        return retrospective ? Typed{"144.300", station, {}, received, square, {}, date, time}
                             : Typed{"144.300", station, {}, received, square, {}, {}, {}};
    };
    ENTER(pages, row("UT5DV", "59001", "KN18DO", "2016-05-07", "1401"));
    QCOMPARE(scoreLine(pages),
             QString("1 contact · 663 points · 1 square · best UT5DV KN18DO 662 km · last UT5DV "
                     "662 km"
                     " · rate 6/h last 10 min · 1/h last hour"));
    ENTER(pages, row("LZ9X", "59002", "KN1", {}, "1402"));
    QCOMPARE(scoreLine(pages), QString("2 contacts · 663 points · 1 square · 1 not a locator · "
                                       "best UT5DV KN18DO 662 km · last LZ9X no distance"
                                       " · rate 12/h last 10 min · 2/h last hour"));
    ENTER(pages, row("LZ6Z", "59003", "kn13ol", {}, "1403"));
    const QString three("3 contacts · 752 points · 2 squares · 1 not a locator · best UT5DV "
                        "KN18DO 662 km · last LZ6Z 88 km"
                        " · rate 18/h last 10 min · 3/h last hour");
    QCOMPARE(scoreLine(pages), three);
    // The announcement of a logged contact tells its distance.
    QVERIFY2(pages.edit("Edit4")->accessibleDescription().contains("LZ6Z serial 003, 88 km."),
             qPrintable(pages.edit("Edit4")->accessibleDescription()));

    // A run that stopped: its copy reopened, the line as it was.
    const QByteArray copy = readFile(QStringLiteral("conlog-recovery.txt"));
    pages_.reset();
    QFile left(QStringLiteral("conlog-recovery.txt"));
    QVERIFY(left.open(QIODevice::WriteOnly) && left.write(copy) == copy.size());
    left.close();
    // Started as the program starts: the copy is offered, Return reopens it.
    ANSWER_DIALOG(offer, pressKey(Qt::Key_Return),
                  [&] { pages_ = std::make_unique<ProgramPages>(); });
    QVERIFY(QTest::qWaitForWindowActive(&pages_->entry));
    QCOMPARE(scoreLine(*pages_), three);
    ENTER(*pages_, row("LZ2ZY", "59004", "KN13OT", {}, "1404"));
    QVERIFY2(scoreLine(*pages_).startsWith("4 contacts · 878 points · 2 squares · "),
             qPrintable(scoreLine(*pages_)));
    QVERIFY(pages_->leaveWithYes());
}

void ScoreExportPageTest::withoutAGridSquareTheLineSaysWhatPointsNeed() {
    ProgramPages& pages = *pages_;
    QStringList header = kHeader;
    header.removeLast(); // the grid square stays empty
    QVERIFY(pages.begin(header));
    ENTER(pages, {"144.300", "UT5DV", {}, "59001", "KN18DO", {}, {}, {}});
    QCOMPARE(scoreLine(pages), QString("1 contact · points need your grid square on the set-up "
                                       "page · 1 square · last UT5DV no distance"
                                       " · rate 6/h last 10 min · 1/h last hour"));
    QLabel* line = child<QLabel>(pages.entry, "ScoreLine");
    QCOMPARE(line->accessibleName(), QString("claimed score"));
    QVERIFY(pages.leaveWithYes());
}

void ScoreExportPageTest::onTwoBandsTheLineGivesEachBand() {
    ProgramPages& pages = *pages_;
    QVERIFY(pages.begin(kHeader));
    ENTER(pages, {"144.300", "UT5DV", {}, "59001", "KN18DO", {}, {}, {}});
    ENTER(pages, {"432.200", "LZ6Z", {}, "59002", "KN13OL", {}, {}, {}});
    QCOMPARE(scoreLine(pages), QString("2m 1 · 663 pts — 70cm 1 · 89 pts"
                                       " · rate 12/h last 10 min · 2/h last hour"));
    ENTER(pages, {"144.3", "LZ2HQ", {}, "59003", "KN12KR", {}, {}, {}});
    QCOMPARE(scoreLine(pages), QString("2m 2 · 698 pts — 70cm 1 · 89 pts"
                                       " · rate 18/h last 10 min · 3/h last hour"));
    QVERIFY(pages.leaveWithYes());
}

void ScoreExportPageTest::theExportWritesWhatTessarinExportWrites_data() {
    QTest::addColumn<bool>("retrospective");
    QTest::addColumn<int>("formatSteps");
    QTest::addColumn<int>("format");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QByteArray>("zone"); // TZ for this case; empty keeps CTest's
    QTest::newRow("real-time, EDI on two bands")
        << false << 0 << int(ContestFormat::Edi)
        << QStringList{"LZ1JH_144MHz.edi", "LZ1JH_432MHz.edi"} << QByteArray();
    QTest::newRow("retrospective, ADIF")
        << true << 1 << int(ContestFormat::Adif) << QStringList{"LZ1JH.adi"} << QByteArray();
    QTest::newRow("real-time, Cabrillo")
        << false << 2 << int(ContestFormat::Cabrillo) << QStringList{"LZ1JH.log"} << QByteArray();
    // POSIX TZ values, which Qt's time zones read otherwise than the C library (UTC+3 is three
    // hours behind UTC): the program stamps and reads back through the C library alike.
    QTest::newRow("real-time, ADIF, TZ=UTC+3") << false << 1 << int(ContestFormat::Adif)
                                               << QStringList{"LZ1JH.adi"} << QByteArray("UTC+3");
    QTest::newRow("real-time, Cabrillo, TZ=CET-1CEST")
        << false << 2 << int(ContestFormat::Cabrillo) << QStringList{"LZ1JH.log"}
        << QByteArray("CET-1CEST");
}

void ScoreExportPageTest::theExportWritesWhatTessarinExportWrites() {
    QFETCH(bool, retrospective);
    QFETCH(int, formatSteps);
    QFETCH(int, format);
    QFETCH(QStringList, files);
    QFETCH(QByteArray, zone);
    const QByteArray ctestZone = qgetenv("TZ");
    const auto zoneBack = qScopeGuard([&ctestZone] {
        qputenv("TZ", ctestZone);
        ::tzset();
    });
    if (!zone.isEmpty()) {
        qputenv("TZ", zone);
        ::tzset();
    }
    emptyWorkDir();
    ProgramPages& pages = *pages_;
    pages.entry.setClock(clockFrom(QDateTime(QDate(2016, 5, 7), QTime(16, 58))));
    QVERIFY(pages.begin(kHeader));
    if (retrospective)
        pages.click(pages.entry, "RadioButton2");
    const bool twoBands = format == int(ContestFormat::Edi);
    const auto row = [retrospective](Typed typed, QString date, QString time) {
        if (retrospective) {
            typed.date = date;
            typed.time = time;
        }
        return typed;
    };
    ENTER(pages,
          row({"144.300", "UT5DV", {}, "59001", "KN18DO", "tnx", {}, {}}, "07.05.2016", "1401"));
    ENTER(pages, row({"144300", "LZ6Z", "57", "59002", "KN13OL", {}, {}, {}}, {}, "1402"));
    ENTER(pages, row({twoBands ? "432.200" : "144.3", "LZ2ZY", {}, "59 003", "KN13ot", {}, {}, {}},
                     {}, "1403"));
    // Saved as FINISHED saves it, for tessarin-export to read.
    const SeenDialog saved = answerDialog(pressKey(Qt::Key_Return), [&pages] {
        QTest::keyClick(pages.edit("Edit4"), Qt::Key_S, Qt::ControlModifier);
    });
    QVERIFY(saved.answered);

    const Dialogs seen = exportWithKeys(pages.edit("Edit4"), formatSteps);
    QCOMPARE(seen.captions, (QStringList{"Export the log", kTitle}));
    for (const QString& file : files)
        QVERIFY2(seen.texts[1].contains(file), qPrintable(seen.texts[1]));
    QVERIFY2(seen.texts[1].contains("Claimed points: 878"), qPrintable(seen.texts[1]));
    // The page's files against the program's from the saved conlog.txt, in a folder of its own.
    QDir().mkdir(QStringLiteral("program"));
    QFile::copy(QStringLiteral("conlog.txt"), QStringLiteral("program/conlog.txt"));
    ExportRequest request;
    request.format = ContestFormat(format);
    request.timesAsUtc = retrospective;
    request.log = "program/conlog.txt";
    std::ostringstream out;
    std::ostringstream err;
    QCOMPARE(RunExport(request, LocalTimeReading(QLocale::system()), out, err), 0);
    for (const QString& file : files)
        QCOMPARE(withoutCreationStamp(readFile(file)),
                 withoutCreationStamp(readFile(QStringLiteral("program/") + file)));
    // Nothing else of the log changed: it is still saved, and EXIT asks nothing.
    pages.click(pages.entry, "Button1");
    QVERIFY(QTest::qWaitForWindowActive(&pages.setup));
}

void ScoreExportPageTest::aContactAcrossTheClockChangeExportsAtItsTrueTime() {
    emptyWorkDir();
    ProgramPages& pages = *pages_;
    // 03:58 summer time on 25 October 2026 in Sofia; at 04:00 the clocks go back to 03:00, so
    // the wall clock shows 03:58, 03:59, then 03:00 … 03:59 again.
    const QDateTime start(QDate(2026, 10, 25), QTime(0, 58), QTimeZone::utc());
    pages.entry.setClock(clockFrom(start.toLocalTime()));
    QVERIFY(pages.begin(kHeader));
    ENTER(pages, {"144.300", "UT5DV", {}, "59001", "KN18DO", {}, {}, {}});
    pages.entry.setClock(clockFrom(start.addSecs(3600).toLocalTime()));
    ENTER(pages, {"144.300", "LZ6Z", {}, "59002", "KN13OL", {}, {}, {}});
    QCOMPARE(pages.list()->count(), 2);

    const Dialogs seen = exportWithKeys(pages.edit("Edit3"), 0);
    QCOMPARE(seen.captions.size(), 2);
    const QByteArray edi = readFile(QStringLiteral("LZ1JH_144MHz.edi"));
    QVERIFY2(edi.contains("\r\n261025;0058;UT5DV;"), edi.constData());
    QVERIFY2(edi.contains("\r\n261025;0158;LZ6Z;"), edi.constData());
    // Both stand in conlog.txt at 03:58, which tessarin-export cannot tell apart.
    QVERIFY(pages.leaveWithYes());
}

void ScoreExportPageTest::escapeWritesNothingAndAFailureIsReported() {
    emptyWorkDir();
    ProgramPages& pages = *pages_;
    QVERIFY(pages.begin(kHeader));
    ENTER(pages, {"144.300", "UT5DV", {}, "59001", "KN18DO", {}, {}, {}});
    // Escape: no file, no message.
    const SeenDialog cancelled = answerDialog(pressKey(Qt::Key_Escape), [&pages] {
        QTest::keyClick(pages.edit("Edit4"), Qt::Key_E, Qt::ControlModifier);
    });
    QVERIFY(cancelled.answered);
    QCOMPARE(cancelled.caption, QString("Export the log"));
    QVERIFY(!QFile::exists(QStringLiteral("LZ1JH_144MHz.edi")));

    // A folder that is not there: reported as a failed save is, and nothing is written.
    const Dialogs failed = answerEach(
        [](QWidget* dialog) {
            auto* file = dialog->findChild<QLineEdit*>();
            file->setFocus();
            file->selectAll();
            typeText(file, QStringLiteral("no-such-folder/x.edi"));
        },
        [&pages] {
            QVERIFY(QTest::qWaitForWindowActive(&pages.entry));
            QTest::keyClick(pages.edit("Edit8"), Qt::Key_E, Qt::ControlModifier);
        });
    QCOMPARE(failed.captions, (QStringList{"Export the log", kTitle}));
    QVERIFY2(failed.texts[1].startsWith("File not found."), qPrintable(failed.texts[1]));
    QCOMPARE(pages.list()->count(), 1);
    QVERIFY(pages.leaveWithYes());
}

// A square that is not a locator exports with a warning: the dialog counts it, and the message
// after the write names the contact.
void ScoreExportPageTest::contactsWithAWarningAreNamedBeforeAndAfter() {
    emptyWorkDir();
    ProgramPages& pages = *pages_;
    QVERIFY(pages.begin(kHeader));
    ENTER(pages, {"144.300", "UT5DV", {}, "59001", "KN18DO", {}, {}, {}});
    ENTER(pages, {"144.300", "LZ9X", {}, "59002", "KN1", {}, {}, {}});
    QString claim;
    const Dialogs seen = answerEach(
        [&claim](QWidget* dialog) {
            for (const QLabel* label : dialog->findChildren<QLabel*>())
                claim += label->text() + u'\n';
        },
        [&pages] { QTest::keyClick(pages.edit("Edit4"), Qt::Key_E, Qt::ControlModifier); });
    QVERIFY2(claim.contains("1 warning; it is listed once the file is written."),
             qPrintable(claim));
    QCOMPARE(seen.captions, (QStringList{"Export the log", kTitle}));
    QVERIFY2(seen.texts[1].contains("Exported with a warning:\ncontact 002, SQUARE"),
             qPrintable(seen.texts[1]));
    QVERIFY(QFile::exists(QStringLiteral("LZ1JH_144MHz.edi")));
    QVERIFY(pages.leaveWithYes());
}

// An earlier contest's file under the proposed name: Return in the dialog asks first; No, the
// default, goes back to the dialog and writes nothing; Yes writes.
void ScoreExportPageTest::aFileThereAlreadyIsReplacedOnlyAfterYes() {
    emptyWorkDir();
    ProgramPages& pages = *pages_;
    QVERIFY(pages.begin(kHeader));
    ENTER(pages, {"144.300", "UT5DV", {}, "59001", "KN18DO", {}, {}, {}});
    const QString earlier = QStringLiteral("LZ1JH_144MHz.edi");
    {
        QFile file(earlier);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("an earlier contest");
    }
    const auto exportLog = [&pages] {
        QVERIFY(QTest::qWaitForWindowActive(&pages.entry));
        QTest::keyClick(pages.edit("Edit4"), Qt::Key_E, Qt::ControlModifier);
    };
    const DialogAnswer returnKey = [](QWidget* dialog) { pressOn(dialog, Qt::Key_Return); };
    const Dialogs declined = answerInTurn(
        {returnKey, returnKey, [](QWidget* dialog) { pressOn(dialog, Qt::Key_Escape); }},
        exportLog);
    QCOMPARE(declined.captions,
             (QStringList{"Export the log", "Export the log", "Export the log"}));
    QVERIFY2(declined.texts[1].endsWith(
                 "LZ1JH_144MHz.edi is there already.\nReplace it with this export?"),
             qPrintable(declined.texts[1]));
    QCOMPARE(readFile(earlier), QByteArray("an earlier contest"));

    const Dialogs replaced =
        answerInTurn({returnKey,
                      [](QWidget* question) {
                          qobject_cast<QMessageBox*>(question)->button(QMessageBox::Yes)->click();
                      }},
                     exportLog);
    QCOMPARE(replaced.captions, (QStringList{"Export the log", "Export the log", kTitle}));
    QVERIFY2(replaced.texts[2].startsWith("Written: "), qPrintable(replaced.texts[2]));
    QVERIFY(readFile(earlier).startsWith("[REG1TEST;1]"));
    QVERIFY(pages.leaveWithYes());
}

// The check in the dialog: a clean log shows no list and the plain Export button; a log with a
// fault lists it where a screen reader reads it, writes on "Export anyway", and the message
// counts what was left. The EDI station details typed are remembered for the next run.
void ScoreExportPageTest::theDialogListsTheChecksProblemsAndWritesAnyway() {
    // The fixture's settings are the test's own: what is remembered starts empty.
    QSettings settings(QStringLiteral("tessarin"), QStringLiteral("tessarin"));
    QVERIFY(settings.fileName().startsWith(settingsDir_.path()));
    settings.clear();
    settings.sync();
    emptyWorkDir();
    ProgramPages& pages = *pages_;
    QVERIFY(pages.begin(kHeader));
    ENTER(pages, {"144.300", "UT5DV", {}, "59001", "KN18DO", {}, {}, {}});
    struct Seen {
        bool listed = true;
        QStringList problems;
        QString button;
        QString operators;
    };
    const auto seeIn = [](Seen& seen, const QString& typeOperators) {
        return [&seen, typeOperators](QWidget* dialog) {
            auto* list = dialog->findChild<QListView*>();
            seen.listed = list->isVisible();
            seen.problems = lineTexts(list, Qt::DisplayRole);
            QCOMPARE(list->accessibleName(), QString("problems the check found"));
            for (QPushButton* button : dialog->findChildren<QPushButton*>())
                if (button->isDefault())
                    seen.button = button->text();
            for (QLineEdit* field : dialog->findChildren<QLineEdit*>()) {
                if (field->accessibleName() != QStringLiteral("Other operators (MOpe1)"))
                    continue;
                seen.operators = field->text();
                if (typeOperators.isEmpty())
                    continue;
                // Typed, and Return pressed in the field, as the operator does.
                field->setFocus();
                typeText(field, typeOperators);
            }
        };
    };
    Seen clean;
    const Dialogs cleanRun = answerEach(seeIn(clean, QStringLiteral("LZ2AB")), [&pages] {
        QTest::keyClick(pages.edit("Edit4"), Qt::Key_E, Qt::ControlModifier);
    });
    QVERIFY2(!clean.listed, qPrintable(clean.problems.join(u'\n')));
    QCOMPARE(clean.button, QString("&Export"));
    QVERIFY2(!cleanRun.texts.value(1).contains("Left in the log"), qPrintable(cleanRun.texts[1]));
    QVERIFY(readFile("LZ1JH_144MHz.edi").contains("\r\nMOpe1=LZ2AB\r\n"));

    ENTER(pages, {"144.300", "LZ9X", {}, "59002", "KN1", {}, {}, {}});
    QFile::remove(QStringLiteral("LZ1JH_144MHz.edi"));
    Seen faulty;
    const Dialogs faultyRun = answerEach(seeIn(faulty, {}), [&pages] {
        QVERIFY(QTest::qWaitForWindowActive(&pages.entry));
        QTest::keyClick(pages.edit("Edit4"), Qt::Key_E, Qt::ControlModifier);
    });
    QVERIFY(faulty.listed);
    QCOMPARE(faulty.problems, QStringList{"002 LZ9X: SQUARE 'KN1' is not a locator"});
    QCOMPARE(faulty.button, QString("Export &anyway"));
    QCOMPARE(faulty.operators, QString("LZ2AB")); // remembered
    QVERIFY2(faultyRun.texts[1].endsWith("\n\nLeft in the log: 1 problem the check found."),
             qPrintable(faultyRun.texts[1]));
    QVERIFY(QFile::exists(QStringLiteral("LZ1JH_144MHz.edi")));
    QVERIFY(pages.leaveWithYes());
}

// With tessarin.conf not writable, the export is written and its message says, once a run,
// that the station details typed are not kept; the file stays as it was.
void ScoreExportPageTest::stationDetailsNotKeptAreToldOnce() {
    const QString conf =
        QSettings(QStringLiteral("tessarin"), QStringLiteral("tessarin")).fileName();
    QVERIFY(conf.startsWith(settingsDir_.path()));
    QDir().mkpath(QFileInfo(conf).path());
    QFile::remove(conf);
    const QByteArray kept("[edi-station]\nMOpe1=LZ2AB\n");
    {
        QFile file(conf);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(kept) == kept.size());
    }
    QVERIFY(QFile::setPermissions(conf, QFileDevice::ReadOwner | QFileDevice::ReadUser));
    emptyWorkDir();
    ProgramPages& pages = *pages_;
    QVERIFY(pages.begin(kHeader));
    ENTER(pages, {"144.300", "UT5DV", {}, "59001", "KN18DO", {}, {}, {}});
    const auto typeOperators = [](const QString& operators) {
        return [operators](QWidget* dialog) {
            for (QLineEdit* field : dialog->findChildren<QLineEdit*>()) {
                if (field->accessibleName() != QStringLiteral("Other operators (MOpe1)"))
                    continue;
                field->setFocus();
                field->selectAll();
                typeText(field, operators);
            }
        };
    };
    QStringList told;
    for (const QString& operators : {QStringLiteral("LZ3CD"), QStringLiteral("LZ4EF")}) {
        QFile::remove(QStringLiteral("LZ1JH_144MHz.edi"));
        const Dialogs run = answerEach(typeOperators(operators), [&pages] {
            QVERIFY(QTest::qWaitForWindowActive(&pages.entry));
            QTest::keyClick(pages.edit("Edit4"), Qt::Key_E, Qt::ControlModifier);
        });
        QVERIFY(readFile("LZ1JH_144MHz.edi").contains("\r\nMOpe1=" + operators.toUtf8() + "\r\n"));
        told << run.texts.value(1);
    }
    QVERIFY2(
        told[0].startsWith("Written: ") &&
            told[0].contains("\n\nThe EDI station details are not kept for the next export: ") &&
            told[0].endsWith("tessarin.conf cannot be written (File access denied.)"),
        qPrintable(told[0]));
    QVERIFY2(!told[1].contains("not kept"), qPrintable(told[1]));
    QFile file(conf);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), kept);
    QVERIFY(pages.leaveWithYes());
}

// The problems list follows each key typed in the period, while the cursor is still there, and
// a line too long for the list is read whole from its tooltip.
void ScoreExportPageTest::theProblemsFollowEachKeyInThePeriod() {
    ProgramPages& pages = *pages_;
    QVERIFY(pages.begin(kHeader));
    ENTER(pages, {"144.300", "UT5DV", {}, "59001", "KN18DO", {}, {}, {}});
    QStringList halfTyped;
    QStringList typed;
    bool focusKept = false;
    bool tooltipsWhole = true;
    answerInTurn(
        {[&](QWidget* dialog) {
            QLineEdit* to = nullptr;
            for (QLineEdit* field : dialog->findChildren<QLineEdit*>())
                if (field->accessibleName() == QStringLiteral("contest period to, UTC"))
                    to = field;
            auto* list = dialog->findChild<QListView*>();
            const auto lines = [list] { return lineTexts(list, Qt::DisplayRole); };
            to->setFocus();
            to->selectAll();
            typeText(to, QStringLiteral("2000-01-01 00:0"));
            halfTyped = lines();
            QTest::keyClick(to, Qt::Key_0);
            typed = lines();
            focusKept = to->hasFocus();
            tooltipsWhole = lineTexts(list, Qt::ToolTipRole) == typed;
            pressOn(dialog, Qt::Key_Escape);
        }},
        [&pages] { QTest::keyClick(pages.edit("Edit4"), Qt::Key_E, Qt::ControlModifier); });
    QVERIFY(focusKept);
    QVERIFY2(halfTyped.contains("contest period to '2000-01-01 00:0': give the date and time in "
                                "UTC as YYYY-MM-DD HH:MM"),
             qPrintable(halfTyped.join(u'\n')));
    QVERIFY2(!typed.isEmpty() &&
                 typed.last().endsWith("once the contest period has ended (2000-01-01 00:00 UTC)"),
             qPrintable(typed.join(u'\n')));
    QVERIFY(tooltipsWhole);
    QVERIFY(pages.leaveWithYes());
}

QTEST_MAIN(ScoreExportPageTest)
#include "score_export_page_test.moc"
