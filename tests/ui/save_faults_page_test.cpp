// SPDX-License-Identifier: GPL-3.0-or-later
// Saves attacked on the real pages: at the descriptor limit the error report still appears and
// the program goes on; a log file another program saved over makes EXIT ask again; a working
// folder deleted and made again is saved into. Runs on a real X server (Xvfb) where one is
// given, since drawing a report there takes descriptors of its own.
#include "durable_files/safe_replace.h"
#include "support/file_fixtures.h"
#include "support/page_test_fixture.h"
#include "support/program_pages.h"
#include "tessarin/descriptor_reserve.h"
#include "ui/error_report.h"

#include <QScopeGuard>
#include <algorithm>
#include <cstdio>
#include <string_view>
#include <sys/resource.h>
#include <vector>

using namespace tessarin;
using namespace tessarin::testing;
namespace fs = std::filesystem;

class SaveFaultsPageTest : public FileFaultPageTest {
    Q_OBJECT

private Q_SLOTS:
    void exitAsksWhenAnotherProgramSavedOverTheLog() {
        ProgramPages pages;
        QVERIFY(pages.begin());
        ENTER(pages, {"144300", "HG1W", {}, "0046", "JN87GF", {}, {}, {}});
        ANSWER_DIALOG(saved, pressKey(Qt::Key_Return),
                      [&] { pages.click(pages.entry, "Button4"); });
        // A second program in the same folder saves its own log.
        ReplaceFileSafely("conlog.txt", "another log\r\n");

        ANSWER_DIALOG(question, clickButton("No"), [&] { pages.click(pages.entry, "Button1"); });
        QCOMPARE(question.text, QStringLiteral("ARE YOU SURE, You will lose your contacts !!"));
        QVERIFY(pages.entry.isVisible());
    }

    void deletedWorkingFolderMadeAgainIsSavedInto() {
        ProgramPages pages;
        QVERIFY(pages.begin());
        ENTER(pages, {"144300", "S51A", {}, "0001", "JN76", {}, {}, {}});
        const fs::path folder = fs::current_path();
        fs::remove_all(folder);
        fs::create_directory(folder);

        ANSWER_DIALOG(saved, pressKey(Qt::Key_Return),
                      [&] { pages.click(pages.entry, "Button4"); });
        QCOMPARE(saved.text, QStringLiteral("log is saved in conlog.txt"));
        QCOMPARE(readBytes(folder / "conlog.txt").count("\r\n"), 11);
    }
};

// The descriptor limit's case, a test of its own (save_faults_descriptor_limit_test): under the
// sanitizers it cannot run, since UndefinedBehaviorSanitizer checks a virtual call by testing
// memory through a pipe of its own, which the lowered limit denies it.
class DescriptorLimitPageTest : public FileFaultPageTest {
    Q_OBJECT

private Q_SLOTS:
    void reportAppearsAtTheDescriptorLimit() {
        // As start-up does.
        DescriptorReserve reserve;
        KeepDescriptorsForReports(
            {[&reserve] { reserve.release(); }, [&reserve] { reserve.restore(); }});
        const auto noLongerKept = qScopeGuard([] { KeepDescriptorsForReports({}); });
        ProgramPages pages;
        QVERIFY(pages.begin());
        ENTER(pages, {"144300", "9A1N", {}, "0024", "JN85LI", {}, {}, {}});
        {
            const LoweredLimit limit(RLIMIT_NOFILE, lowestFreeDescriptor());
            QVERIFY(limit.applied());
            ANSWER_DIALOG(report, pressKey(Qt::Key_Return),
                          [&] { pages.click(pages.entry, "Button4"); });
            QCOMPARE(report.text, QStringLiteral("Too many open files."));
        }
        QVERIFY(!pages.session.isSaved());
        // The program goes on, with every contact, and the reserve is full again.
        ENTER(pages, {"144300", "9A2N", {}, "0025", "JN85LI", {}, {}, {}});
        QCOMPARE(reserve.held(), 2);
        ANSWER_DIALOG(saved, pressKey(Qt::Key_Return),
                      [&] { pages.click(pages.entry, "Button4"); });
        QCOMPARE(saved.text, QStringLiteral("log is saved in conlog.txt"));
        QCOMPARE(pages.logFile().count("\r\n"), 12);
    }
};

int main(int argc, char* argv[]) {
    // A real X server when the test is given one, else the offscreen platform.
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("TZ", "UTC");
    qputenv("LC_ALL", "C.UTF-8");
    std::vector<char*> arguments(argv, argv + argc);
    const auto limit =
        std::find(arguments.begin(), arguments.end(), std::string_view("--descriptor-limit"));
    const bool atTheLimit = limit != arguments.end();
    if (atTheLimit) {
#ifdef TESSARIN_SANITIZE_BUILD
        std::puts("SKIP: the sanitizers need descriptors of their own at the limit; the normal "
                  "build runs this test");
        return 77;
#endif
        arguments.erase(limit);
    }
    int count = static_cast<int>(arguments.size());
    QApplication application(count, arguments.data());
    if (atTheLimit) {
        DescriptorLimitPageTest test;
        return QTest::qExec(&test, count, arguments.data());
    }
    SaveFaultsPageTest test;
    return QTest::qExec(&test, count, arguments.data());
}

#include "save_faults_page_test.moc"
