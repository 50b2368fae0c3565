// SPDX-License-Identifier: GPL-3.0-or-later
#include "program.h"

#include "command_line.h"
#include "descriptor_reserve.h"
#include "desktop_integration.h"
#include "entry_page.h"
#include "error_report.h"
#include "program_title.h"
#include "radio_follower.h"
#include "recovery_offer.h"
#include "safe_replace.h"
#include "widget_text.h"

#include <QApplication>
#include <cstdio>

namespace tessarin {

Program::Program(const QString& programTitle, const std::optional<RigOptions>& radio)
    : programTitle_(programTitle), radio_(radio ? std::make_unique<RadioNews>(*radio) : nullptr) {
    QObject::connect(&setupPage_, &SetupPage::beginPressed, [this] {
        RunHandler(programTitle_, [this] {
            session_.setHeader(setupPage_.header());
            entryPage().startLog();
            setupPage_.hide();
        });
    });
}

Program::~Program() {
    // Without the page no log was ever opened, and no recovery copy is held.
    if (entryPage_)
        entryPage_->endProgram();
}

EntryPage& Program::entryPage() {
    if (!entryPage_)
        buildEntryPage();
    return *entryPage_;
}

// Kept only once wired whole, so that a build that fails is tried again at the next need.
void Program::buildEntryPage() {
    auto page = std::make_unique<EntryPage>(session_, programTitle_);
    if (radio_)
        AttachRadio(*page, *radio_);
    QObject::connect(page.get(), &EntryPage::left, [this] {
        setupPage_.showPage();
        entryPage_->hide();
    });
    entryPage_ = std::move(page);
}

void Program::start() {
    setupPage_.showPage();
    std::vector<LeftAlone> leftAlone;
    std::vector<FoundCopy> found = session_.takeOverLeftCopies(&leftAlone);
    std::optional<FoundCopy> left =
        OfferLeftCopies(std::move(found), &setupPage_, programTitle_, leftAlone);
    if (!left)
        return;
    setupPage_.showHeader(left->log().header);
    entryPage().reopenLog(std::move(*left));
    setupPage_.hide();
}

int RunProgram(int argc, char* argv[]) {
    if (const auto status = HandleCommandLine(argc, argv, stdout, stderr))
        return *status;
    IgnoreFileSizeSignal();
    // Taken while descriptors are plenty, so that running out of them can still be reported.
    DescriptorReserve reserve;
    KeepDescriptorsForReports(
        {[&reserve] { reserve.release(); }, [&reserve] { reserve.restore(); }});
    // Only the program's name reaches the toolkit: no other word changes anything.
    int toolkitArgc = argc > 0 ? 1 : 0;
    QApplication application(toolkitArgc, argv);
    IntegrateWithDesktop(application);

    Program program(WidgetText(ProgramTitle(argc > 0 ? argv[0] : "")),
                    RadioFromCommandLine(argc, argv));
    program.start();
    const int status = QApplication::exec();
    KeepDescriptorsForReports({});
    return status;
}

} // namespace tessarin
