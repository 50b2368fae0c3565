// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up: the set-up page is the main window and is shown; the entry page waits hidden until
// BEGIN. The two pages meet only here.
#include "command_line.h"
#include "descriptor_reserve.h"
#include "desktop_integration.h"
#include "entry_page.h"
#include "error_report.h"
#include "open_log.h"
#include "program_title.h"
#include "recovery_offer.h"
#include "safe_replace.h"
#include "setup_page.h"
#include "widget_text.h"

#include <QApplication>
#include <iostream>

int main(int argc, char* argv[]) {
    // --help and --version answer without a display; a bad option is refused.
    if (const auto status = tessarin::HandleCommandLine(argc, argv, std::cout, std::cerr))
        return *status;
    tessarin::IgnoreFileSizeSignal();
    // Taken while descriptors are plenty, so that running out of them can still be reported.
    tessarin::DescriptorReserve reserve;
    tessarin::KeepDescriptorsForReports(
        {[&reserve] { reserve.release(); }, [&reserve] { reserve.restore(); }});
    // Only the program's name reaches the toolkit: no other word changes anything.
    int toolkitArgc = argc > 0 ? 1 : 0;
    QApplication application(toolkitArgc, argv);
    tessarin::IntegrateWithDesktop(application);
    const QString programTitle =
        tessarin::WidgetText(tessarin::ProgramTitle(argc > 0 ? argv[0] : ""));

    tessarin::OpenLog log;
    tessarin::SetupPage setupPage;
    tessarin::EntryPage entryPage(log, programTitle);

    QObject::connect(&setupPage, &tessarin::SetupPage::beginPressed, [&] {
        tessarin::RunHandler(programTitle, [&] {
            log.setHeader(setupPage.header());
            entryPage.startLog();
            setupPage.hide();
        });
    });
    QObject::connect(&entryPage, &tessarin::EntryPage::left, [&] {
        setupPage.showPage();
        entryPage.hide();
    });

    setupPage.showPage();
    // A log that a crash, a kill or a power cut left open is offered before anything else.
    if (std::optional<tessarin::FoundCopy> left =
            tessarin::OfferLeftCopies(&setupPage, programTitle)) {
        setupPage.showHeader(left->log().header);
        entryPage.reopenLog(std::move(*left));
        setupPage.hide();
    }
    const int status = QApplication::exec();
    entryPage.endProgram();
    return status;
}
