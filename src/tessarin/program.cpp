// SPDX-License-Identifier: GPL-3.0-or-later
#include "tessarin/program.h"

#include "core/program_title.h"
#include "durable_files/safe_replace.h"
#include "presentation/station_hints.h"
#include "tessarin/command_line.h"
#include "tessarin/descriptor_reserve.h"
#include "tessarin/desktop_integration.h"
#include "tessarin/kept_options.h"
#include "ui/entry_page.h"
#include "ui/error_report.h"
#include "ui/keyer_control.h"
#include "ui/radio_link.h"
#include "ui/recovery_offer.h"
#include "ui/rotator_link.h"
#include "ui/widget_text.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <cstdlib>

namespace tessarin {

namespace {

// Ends `loop` once the watched window has been exposed and that expose handled in full: the
// window painted and its pixels sent.
class EndsAtExpose : public QObject {
public:
    explicit EndsAtExpose(QEventLoop& loop) : loop_(loop) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed())
            QTimer::singleShot(0, &loop_, &QEventLoop::quit);
        return false;
    }

private:
    QEventLoop& loop_;
};

// The page goes on the screen before the folder is looked through for recovery copies, so the
// window is up as soon as any window could be; keys typed meanwhile wait for the offer. A
// second at most, for a window manager that does not show the window at once.
void LetPageReachTheScreen(QWidget& page) {
    QWindow* window = page.windowHandle();
    if (window == nullptr || window->isExposed())
        return;
    QEventLoop loop;
    EndsAtExpose endsAtExpose(loop);
    window->installEventFilter(&endsAtExpose);
    QTimer::singleShot(1000, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    window->removeEventFilter(&endsAtExpose);
}

} // namespace

Program::Program(const QString& programTitle, const std::optional<RigOptions>& radio,
                 KnownStationSources knownStations, const std::optional<RotatorOptions>& rotator,
                 const std::optional<wsjtx::ListenAddress>& wsjtx,
                 const std::optional<KeyerOptions>& keyer)
    : programTitle_(programTitle), radio_(radio ? std::make_unique<RadioLink>(*radio) : nullptr),
      rotator_(rotator ? std::make_unique<RotatorLink>(*rotator) : nullptr),
      keyer_(keyer ? std::make_unique<KeyerControl>(*keyer, radio_ ? radio_->radioWork()
                                                                   : RadioPoller::RadioWork())
                   : nullptr),
      wsjtx_(wsjtx), knownStationSources_(std::move(knownStations)) {
    QObject::connect(&setupPage_, &SetupPage::beginPressed, [this] {
        RunHandler(programTitle_, [this] {
            entryPage().startLog(setupPage_.header());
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
    if (knownStations_)
        page->useKnownStations(knownStations_, refusedKnownStations_);
    if (rotator_)
        AttachRotator(*page, *rotator_);
    if (wsjtx_)
        page->followWsjtx(*wsjtx_);
    if (keyer_)
        AttachKeyer(*page, *keyer_, radio_ != nullptr, programTitle_);
    QObject::connect(page.get(), &EntryPage::left, [this] {
        setupPage_.showPage();
        entryPage_->hide();
    });
    entryPage_ = std::move(page);
}

// The reading, however long, never holds the pages: the finished directory comes to the pages'
// thread as a queued call.
void Program::readKnownStations() {
    if (!HasKnownStations(knownStationSources_))
        return;
    knownStationsReader_ =
        std::jthread([this, sources = knownStationSources_](std::stop_token stop) {
            auto load = std::make_shared<KnownStationsLoad>(LoadKnownStations(sources, stop));
            if (stop.stop_requested())
                return;
            QMetaObject::invokeMethod(
                &setupPage_, [this, load] { useKnownStations(*load); }, Qt::QueuedConnection);
        });
}

void Program::useKnownStations(KnownStationsLoad& load) {
    knownStations_ = std::make_shared<const KnownStations>(std::move(load.stations));
    refusedKnownStations_ = RefusedKnownStationsText(load.refused);
    if (entryPage_)
        entryPage_->useKnownStations(knownStations_, refusedKnownStations_);
}

void Program::start() {
    setupPage_.showPage();
    LetPageReachTheScreen(setupPage_);
    readKnownStations();
    std::vector<LeftAlone> leftAlone;
    std::vector<FoundCopy> found = session_.takeOverLeftCopies(&leftAlone);
    std::optional<FoundCopy> left =
        OfferLeftCopies(std::move(found), &setupPage_, programTitle_, std::move(leftAlone));
    if (!left)
        return;
    entryPage().reopenLog(std::move(*left));
    // The reopened log holds the header; the set-up page shows it for the next BEGIN.
    setupPage_.showHeader(session_.log().header());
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

    const QString title = WidgetText(ProgramTitle(argc > 0 ? argv[0] : ""));
    // The options kept in the user's settings, under the command line's. One that cannot be
    // taken is told on the terminal and, for a start from the menu, in the error report.
    StartReading start =
        ReadStartOptions(ReadUserSettings(), UserSettingsFile().string(), argc, argv);
    if (start.problem) {
        std::fputs(start.problem->c_str(), stderr);
        ShowErrorReport(QString::fromStdString(*start.problem).trimmed(), title);
        return 2;
    }
    Program program(title, std::move(start.options.radio),
                    {KnownStationsFolder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME")),
                     std::move(start.options.knownStationFiles)},
                    std::move(start.options.rotator), WsjtxFromCommandLine(argc, argv),
                    std::move(start.options.keyer));
    program.start();
    const int status = QApplication::exec();
    KeepDescriptorsForReports({});
    return status;
}

} // namespace tessarin
