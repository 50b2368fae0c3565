// SPDX-License-Identifier: GPL-3.0-or-later
// The recovery copy on the real pages: it follows the open log contact by contact, goes when the
// log is left on purpose, is offered at start-up and reopens the log as it was, is kept when
// declined, and a copy that cannot be written is reported once while logging goes on.
#include "durable_files/safe_replace.h"
#include "recovery/recovery_copy.h"
#include "support/file_fixtures.h"
#include "support/page_test_fixture.h"
#include "support/program_pages.h"
#include "support/recovery_fixture.h"
#include "ui/recovery_offer.h"

#include <QApplication>
#include <algorithm>
#include <cstdio>
#include <string_view>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

using namespace tessarin;
using namespace tessarin::testing;
namespace fs = std::filesystem;

namespace {

const fs::path kCopy = "conlog-recovery.txt";

// The contact records in the copy's text.
int contactRecords() {
    int count = 0;
    for (const QByteArray& line : readBytes(kCopy).split('\n'))
        count += line.startsWith("contact\t") ? 1 : 0;
    return count;
}

// A copy left by an earlier run that ended without closing its log.
void leaveCopyBehind(EntryMode mode, const std::vector<Contact>& contacts,
                     const std::string& title = "VHF Contest") {
    RecoveryCopy copy;
    QCOMPARE(copy.start(".", {{title, "E71W"}}, mode), CopyWrite::Written);
    for (const Contact& contact : contacts)
        QCOMPARE(copy.append(contact), CopyWrite::Written);
    copy.release();
}

const Contact kFirst{"070516", "1403", "144300", "YT0B", "59", "001", "0002", "KN04GL", "first"};
const Contact kSecond{"070516", "1407", "144300", "YU4ZZ", "57", "002", "0007", "JN94US", ""};

} // namespace

class RecoveryPageTest : public FileFaultPageTest {
    Q_OBJECT

private Q_SLOTS:
    void copyFollowsTheOpenLog() {
        ProgramPages pages;
        QVERIFY(pages.begin({"VHF Contest"}));
        QVERIFY(fs::exists(kCopy));
        QCOMPARE(contactRecords(), 0);
        ENTER(pages, {"144300", "YT0B", {}, "0002", "KN04GL", {}, {}, {}});
        ENTER(pages, {"144300", "YU4ZZ", {}, "0007", "JN94US", {}, {}, {}});
        QCOMPARE(contactRecords(), 2);

        // A refused duplicate never reaches the copy.
        pages.typeInto(pages.edit("Edit4"), QStringLiteral("YT0B"));
        ANSWER_DIALOG(duplicate, pressKey(Qt::Key_Return),
                      [&] { pages.click(pages.entry, "Button2"); });
        QCOMPARE(contactRecords(), 2);

        // A save leaves it: the log is still open.
        ANSWER_DIALOG(saved, pressKey(Qt::Key_Return),
                      [&] { pages.click(pages.entry, "Button4"); });
        QVERIFY(fs::exists(kCopy));
        QVERIFY(fs::exists("conlog.txt"));

        // Leaving on purpose removes it.
        pages.click(pages.entry, "Button1");
        QVERIFY(QTest::qWaitForWindowActive(&pages.setup));
        QVERIFY(!fs::exists(kCopy));
        QCOMPARE(pages.logFile().count("\r\n"), 12);
    }

    void offeredCopyReopensTheLogAsItWas() {
        leaveCopyBehind(EntryMode::Retrospective, {kFirst, kSecond});
        std::unique_ptr<ProgramPages> started;
        ANSWER_DIALOG(offer, pressKey(Qt::Key_Return),
                      [&] { started = std::make_unique<ProgramPages>(); });
        ProgramPages& pages = *started;
        QCOMPARE(offer.caption, kTitle);
        QCOMPARE(offer.defaultButton, QStringLiteral("Yes"));
        QCOMPARE(offer.buttons, (QStringList{"No", "Yes"}));
        QVERIFY2(
            offer.text.contains(QStringLiteral(
                "of \"VHF Contest\" was not closed normally; its recovery copy holds 2 contacts")),
            qPrintable(offer.text));
        QVERIFY2(offer.text.contains(QStringLiteral("on 070516 at 1407")), qPrintable(offer.text));
        QVERIFY(QTest::qWaitForWindowActive(&pages.entry));
        QVERIFY(!pages.setup.isVisible());

        QCOMPARE(pages.setupEdit("Edit20")->text(), QStringLiteral("VHF Contest"));
        QCOMPARE(pages.list()->count(), 2);
        QCOMPARE(pages.list()->line(1), ContactListLine(kSecond));
        QCOMPARE(pages.text("Edit12"), QStringLiteral("YU4ZZ"));
        QCOMPARE(pages.text("Edit2"), QStringLiteral("002"));
        QCOMPARE(pages.text("Edit1"), QStringLiteral("003"));
        QCOMPARE(pages.text("Edit17"), QStringLiteral("070516"));
        QVERIFY(!pages.radio("RadioButton1")->isVisible());
        QVERIFY(pages.edit("Edit18")->isVisible());
        QCOMPARE(pages.heading(), QStringLiteral("RETROSPECTIVE ENTRY"));
        QVERIFY(!pages.session.isSaved());

        // The log goes on: the duplicate rule knows the recovered stations, serials continue,
        // and the copy takes the new contact after the recovered ones.
        pages.typeInto(pages.edit("Edit4"), QStringLiteral("YT0B"));
        ANSWER_DIALOG(duplicate, pressKey(Qt::Key_Return),
                      [&] { pages.click(pages.entry, "Button2"); });
        QCOMPARE(duplicate.text, QStringLiteral("DUPLICATE CONTACT"));
        ENTER(pages, {"144300", "9A1N", {}, "0024", "JN85LI", {}, {}, "1410"});
        QCOMPARE(pages.text("Edit2"), QStringLiteral("003"));
        QCOMPARE(contactRecords(), 3);
    }

    void declinedCopyIsKeptUnderADatedName() {
        leaveCopyBehind(EntryMode::RealTime, {kFirst});
        std::unique_ptr<ProgramPages> pages;
        const auto start = [&] { pages = std::make_unique<ProgramPages>(); };
        // No to the question, then OK to the message that says where the copy went.
        ANSWER_DIALOG(question, clickButton("No"), [&] {
            const SeenDialog kept = answerDialog(pressKey(Qt::Key_Return), start);
            QVERIFY2(kept.text.contains(QStringLiteral("kept as conlog-recovery-")),
                     qPrintable(kept.text));
        });
        QVERIFY(QTest::qWaitForWindowActive(&pages->setup));
        QVERIFY(!pages->entry.isVisible());
        QVERIFY(!fs::exists(kCopy));
        int dated = 0;
        for (const fs::directory_entry& entry : fs::directory_iterator("."))
            dated += entry.path().filename().string().starts_with("conlog-recovery-") ? 1 : 0;
        QCOMPARE(dated, 1);
    }

    // A found copy whose name another file took before it could be set aside, declined or
    // unreadable: the operator is told that the copy changed or went away since it was found and
    // that nothing was set aside or deleted; the file under the name now stays as it is.
    void aCopyChangedSinceItWasFoundIsSaidSo_data() {
        QTest::addColumn<bool>("readable");
        QTest::newRow("declined") << true;
        QTest::newRow("unreadable") << false;
    }

    void aCopyChangedSinceItWasFoundIsSaidSo() {
        QFETCH(bool, readable);
        ProgramPages pages;
        QVERIFY(QTest::qWaitForWindowActive(&pages.setup));
        leaveCopyBehind(EntryMode::RealTime, {kFirst});
        if (!readable)
            writeBytes(kCopy, readBytes(kCopy).replace("contest-title\t", "contest-titel\t"));
        std::vector<FoundCopy> found = pages.session.takeOverLeftCopies();
        QCOMPARE(found.size(), std::size_t{1});
        QCOMPARE(found[0].isReadable(), readable);
        writeBytes("planted", "another file");
        fs::rename("planted", kCopy);

        const auto offer = [&] { OfferLeftCopies(std::move(found), &pages.setup, kTitle); };
        SeenDialog told;
        if (readable) {
            ANSWER_DIALOG(question, clickButton("No"),
                          [&] { told = answerDialog(pressKey(Qt::Key_Return), offer); });
        } else {
            told = answerDialog(pressKey(Qt::Key_Return), offer);
        }
        QVERIFY(told.answered);
        QVERIFY2(told.text.endsWith(QStringLiteral(
                     "The recovery copy conlog-recovery.txt changed or went away after it was "
                     "found: nothing was set aside, and nothing was deleted.")),
                 qPrintable(told.text));
        QCOMPARE(readBytes(kCopy), QByteArray("another file"));
        int files = 0;
        for ([[maybe_unused]] const fs::directory_entry& entry : fs::directory_iterator("."))
            ++files;
        QCOMPARE(files, 1);
    }

    // One damaged record: the question says how many records cannot be read and where the copy
    // as it was is kept; Yes cuts the copy back only after that.
    void aDamagedCopyIsKeptAndTheQuestionSaysSo() {
        leaveCopyBehind(EntryMode::RealTime, {kFirst, kSecond});
        QByteArray damaged = readBytes(kCopy);
        damaged.replace("\tYT0B\t", "\tYT0C\t");
        writeBytes(kCopy, damaged);
        std::unique_ptr<ProgramPages> started;
        ANSWER_DIALOG(offer, pressKey(Qt::Key_Return),
                      [&] { started = std::make_unique<ProgramPages>(); });
        QVERIFY(QTest::qWaitForWindowActive(&started->entry));
        fs::path kept;
        for (const fs::directory_entry& entry : fs::directory_iterator("."))
            if (entry.path().filename().string().starts_with("conlog-recovery-2"))
                kept = entry.path().filename();
        QVERIFY(!kept.empty());
        QVERIFY2(offer.text.contains(QStringLiteral("its recovery copy holds no contacts")),
                 qPrintable(offer.text));
        QVERIFY2(
            offer.text.contains(
                QStringLiteral("The copy is damaged: 2 records in it could not be read, and the "
                               "log goes on without them. The copy as it was is kept as ") +
                QString::fromStdString(kept.string()) + "."),
            qPrintable(offer.text));
        QCOMPARE(readBytes(kept), damaged);
        QCOMPARE(contactRecords(), 0);
    }

    // The copy deleted while the log is open: the next contact writes a whole new copy, and the
    // operator is told once.
    void aDeletedCopyIsWrittenAgainAndSaidOnce() {
        ProgramPages pages;
        QVERIFY(pages.begin({"VHF Contest"}));
        ENTER(pages, {"144300", "YT0B", {}, "0002", "KN04GL", {}, {}, {}});
        fs::remove(kCopy);
        pages.type({"144300", "YU4ZZ", {}, "0007", "JN94US", {}, {}, {}});
        ANSWER_DIALOG(told, pressKey(Qt::Key_Return), [&] { pages.click(pages.entry, "Button2"); });
        QCOMPARE(told.text, QStringLiteral("The recovery copy of this log was deleted or replaced "
                                           "by another program. A new copy of the whole log was "
                                           "written as conlog-recovery.txt."));
        QCOMPARE(contactRecords(), 2);
        fs::remove(kCopy);
        ENTER(pages, {"144300", "9A1N", {}, "0024", "JN85LI", {}, {}, {}});
        QCOMPARE(contactRecords(), 3);
    }

    // A copy nearing the limit that the copy's writer and reader share: the contact that takes it
    // past the mark tells the operator, once, and logging goes on. The log is reopened from a
    // copy of long NOTES that ends a few bytes short of the mark.
    void aNearlyFullCopyIsToldOnce() {
        const std::size_t contacts = leaveNearlyFullCopy(".", {{"VHF Contest", "E71W"}});
        QVERIFY(contacts > 0);

        std::unique_ptr<ProgramPages> started;
        ANSWER_DIALOG(offer, pressKey(Qt::Key_Return),
                      [&] { started = std::make_unique<ProgramPages>(); });
        ProgramPages& pages = *started;
        QVERIFY(QTest::qWaitForWindowActive(&pages.entry));
        QCOMPARE(pages.list()->count(), static_cast<int>(contacts));
        pages.type({"144300", "YT0B", {}, "0002", "KN04GL", {}, {}, {}});
        ANSWER_DIALOG(told, pressKey(Qt::Key_Return), [&] { pages.click(pages.entry, "Button2"); });
        QCOMPARE(told.text, QStringLiteral("The recovery copy of this log is nearly full: it holds "
                                           "at most 64 MiB. Once it is full, only FINISHED "
                                           "protects the log against a crash."));
        QVERIFY(fs::file_size(kCopy) > kRecoveryCopyWarning);
        ENTER(pages, {"144300", "YU4ZZ", {}, "0007", "JN94US", {}, {}, {}});
        QCOMPARE(pages.session.log().contacts().size(), contacts + 2);
    }

    void unwritableCopyIsReportedOnceAndLoggingGoesOn() {
        ProgramPages pages;
        {
            // Not even the copy's first record fits.
            const LoweredLimit limit(RLIMIT_FSIZE, 8);
            QVERIFY(limit.applied());
            ANSWER_DIALOG(warning, pressKey(Qt::Key_Return), [&] {
                pages.click(pages.setup, "Button4");
                QTest::qWait(200);
            });
            QVERIFY2(warning.text.startsWith(QStringLiteral(
                         "This log is not protected against a crash until it is saved")),
                     qPrintable(warning.text));
            QVERIFY(QTest::qWaitForWindowActive(&pages.entry));
            ENTER(pages, {"144300", "YT0B", {}, "0002", "KN04GL", {}, {}, {}});
            ENTER(pages, {"144300", "YU4ZZ", {}, "0007", "JN94US", {}, {}, {}});
        }
        QCOMPARE(pages.session.log().contacts().size(), std::size_t{2});
        QCOMPARE(pages.text("Edit1"), QStringLiteral("003"));
    }
    // Two copies left at once: each is asked about in turn; the one declined is kept, the next
    // one reopened.
    void severalCopiesAreOfferedInTurn() {
        leaveCopyBehind(EntryMode::RealTime, {kFirst}, "Field Day");
        leaveCopyBehind(EntryMode::RealTime, {kFirst, kSecond});
        QVERIFY(fs::exists("conlog-recovery-2.txt"));
        std::unique_ptr<ProgramPages> started;
        SeenDialog kept;
        SeenDialog second;
        ANSWER_DIALOG(first, clickButton("No"), [&] {
            kept = answerDialog(pressKey(Qt::Key_Return), [&] {
                second = answerDialog(pressKey(Qt::Key_Return),
                                      [&] { started = std::make_unique<ProgramPages>(); });
            });
        });
        QVERIFY2(first.text.startsWith(QStringLiteral("A log of \"Field Day\" was not closed "
                                                      "normally; its recovery copy holds 1 "
                                                      "contact,")),
                 qPrintable(first.text));
        QVERIFY2(kept.text.startsWith(
                     QStringLiteral("The log was not reopened. It was kept as conlog-recovery-")),
                 qPrintable(kept.text));
        QVERIFY2(second.text.startsWith(QStringLiteral("A log of \"VHF Contest\" was not closed "
                                                       "normally; its recovery copy holds 2 "
                                                       "contacts,")),
                 qPrintable(second.text));
        QVERIFY(QTest::qWaitForWindowActive(&started->entry));
        QCOMPARE(started->setupEdit("Edit20")->text(), QStringLiteral("VHF Contest"));
        QCOMPARE(started->list()->count(), 2);
        QVERIFY(!fs::exists(kCopy));
    }
};

// The cases only root can set up: another user's copy, played as "nobody", and folders made
// immutable (main() reports them skipped to CTest otherwise).
class RecoveryPageAsRootTest : public FileFaultPageTest {
    Q_OBJECT

private Q_SLOTS:
    // Another user's copy in a shared folder is neither offered nor touched: the start says what
    // was found and left alone, and this log gets a copy of its own.
    void anotherUsersCopyIsLeftAloneAndSaidSo() {
        QCOMPARE(::chmod(".", 01777), 0);
        QCOMPARE(runAsNobody([] {
                     RecoveryCopy planted;
                     return planted.start(".", {{"SPOOF"}}, EntryMode::RealTime) ==
                                        CopyWrite::Written &&
                                    planted.append(kFirst) == CopyWrite::Written &&
                                    ::chmod(kCopy.c_str(), 0666) == 0
                                ? 0
                                : 1;
                 }),
                 0);
        const QByteArray planted = readBytes(kCopy);
        std::unique_ptr<ProgramPages> started;
        ANSWER_DIALOG(report, pressKey(Qt::Key_Return),
                      [&] { started = std::make_unique<ProgramPages>(); });
        QCOMPARE(report.text, QStringLiteral("A recovery copy was found and left alone: "
                                             "conlog-recovery.txt (it belongs to another user)."));
        ProgramPages& pages = *started;
        QVERIFY(!pages.entry.isVisible());
        QVERIFY(pages.begin({"VHF Contest"}));
        ENTER(pages, {"144300", "YT0B", {}, "0002", "KN04GL", {}, {}, {}});
        QCOMPARE(readBytes(kCopy), planted);
        QVERIFY(fs::exists("conlog-recovery-2.txt"));
        QCOMPARE(modeOf("conlog-recovery-2.txt"), mode_t(0600));
    }

    // EXIT in a folder that no longer lets the copy go: the operator is told, and the next
    // start does not offer the log that was left on purpose.
    void aCopyThatCannotBeRemovedIsToldAndNotOfferedAgain() {
        {
            ProgramPages pages;
            QVERIFY(pages.begin({"VHF Contest"}));
            ENTER(pages, {"144300", "YT0B", {}, "0002", "KN04GL", {}, {}, {}});
            const ImmutableFolder locked(".");
            QVERIFY(locked.applied());
            ANSWER_DIALOG(question, clickButton("Yes"), [&] {
                const SeenDialog told = answerDialog(pressKey(Qt::Key_Return),
                                                     [&] { pages.click(pages.entry, "Button1"); });
                QVERIFY2(told.text.startsWith(QStringLiteral(
                             "The recovery copy conlog-recovery.txt could not be removed (")),
                         qPrintable(told.text));
            });
            QVERIFY(fs::exists(kCopy));
        }
        std::unique_ptr<ProgramPages> next;
        const SeenDialog offer = answerDialog(pressKey(Qt::Key_Return),
                                              [&] { next = std::make_unique<ProgramPages>(); });
        QVERIFY2(!offer.appeared, qPrintable(offer.text));
        QVERIFY(!next->entry.isVisible());
        QVERIFY(!fs::exists(kCopy));
    }

    void aCopyThatCannotBeSetAsideStaysWhole_data() {
        QTest::addColumn<bool>("readable");
        QTest::addColumn<QString>("told");

        QTest::newRow("declined") << true
                                  << "The log was not reopened. It could not be set aside "
                                     "(Operation not permitted) and stays as conlog-recovery.txt.";
        QTest::newRow("unreadable")
            << false
            << "A recovery copy was found that cannot be read (it is not a recovery copy). It "
               "could not be set aside (Operation not permitted) and stays as "
               "conlog-recovery.txt.";
    }

    // A folder that lets no name change (immutable, which holds for root too): the copy cannot
    // be set aside, the message says so, and the copy stays whole, to be offered at the next
    // start.
    void aCopyThatCannotBeSetAsideStaysWhole() {
        QFETCH(bool, readable);
        QFETCH(QString, told);
        if (readable)
            leaveCopyBehind(EntryMode::RealTime, {kFirst, kSecond});
        else
            writeBytes(kCopy, "VHF Contest\r\nE71W\r\n");
        const auto before = snapshot(".");
        SeenDialog message;
        {
            const ImmutableFolder locked(".");
            QVERIFY(locked.applied());
            std::unique_ptr<ProgramPages> pages;
            const auto start = [&] { pages = std::make_unique<ProgramPages>(); };
            if (readable) {
                ANSWER_DIALOG(question, clickButton("No"),
                              [&] { message = answerDialog(pressKey(Qt::Key_Return), start); });
            } else {
                message = answerDialog(pressKey(Qt::Key_Return), start);
            }
            QVERIFY(QTest::qWaitForWindowActive(&pages->setup));
        }
        QVERIFY(message.answered);
        QCOMPARE(message.text, told);
        QCOMPARE(snapshot("."), before);
        if (!readable)
            return;
        // Nothing was lost: the next start offers the log again, whole.
        std::unique_ptr<ProgramPages> next;
        ANSWER_DIALOG(offer, pressKey(Qt::Key_Return),
                      [&] { next = std::make_unique<ProgramPages>(); });
        QVERIFY(QTest::qWaitForWindowActive(&next->entry));
        QCOMPARE(next->list()->count(), 2);
    }
};

// recovery_page_test [--as-root] [Qt Test options]: every case any user can run, or with the
// option those that need root, which exit 77 (CTest's skip) where they cannot run.
int main(int argc, char* argv[]) {
    std::vector<char*> arguments(argv, argv + argc);
    const auto asRoot =
        std::find(arguments.begin(), arguments.end(), std::string_view("--as-root"));
    const bool needsRoot = asRoot != arguments.end();
    if (needsRoot) {
        arguments.erase(asRoot);
        if (::geteuid() != 0) {
            std::puts("SKIP: playing another user and chattr +i need root");
            return 77;
        }
        const QTemporaryDir probe;
        if (!ImmutableFolder(probe.path().toStdString()).applied()) {
            std::puts(
                "SKIP: the temporary folder's file system or the container refuses chattr +i");
            return 77;
        }
    }
    int count = static_cast<int>(arguments.size());
    QApplication application(count, arguments.data());
    application.setAttribute(Qt::AA_Use96Dpi, true);
    if (needsRoot) {
        RecoveryPageAsRootTest test;
        return QTest::qExec(&test, count, arguments.data());
    }
    RecoveryPageTest test;
    return QTest::qExec(&test, count, arguments.data());
}
#include "recovery_page_test.moc"
