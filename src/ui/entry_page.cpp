// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/entry_page.h"

#include "formats/log_score.h"
#include "local_time/regional_stamp.h"
#include "local_time/system_time.h"
#include "presentation/export_offer.h"
#include "session/log_session.h"
#include "ui/accessible_text.h"
#include "ui/announcement.h"
#include "ui/contact_list.h"
#include "ui/entry_keys.h"
#include "ui/error_report.h"
#include "ui/export_dialog.h"
#include "ui/field_text.h"
#include "ui/frequency_note_label.h"
#include "ui/map_window.h"
#include "ui/message_dialog.h"
#include "ui/operating_lines.h"
#include "ui/page_font.h"
#include "ui/page_palette.h"
#include "ui/page_placement.h"
#include "ui/scrolled_page.h"
#include "ui/station_field.h"
#include "ui/station_hints_row.h"
#include "ui/widget_text.h"
#include "ui/window_beside.h"
#include "ui/wsjtx_link.h"
#include "ui_entry_page.h"
#include "wsjtx/wsjtx_contact.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QDateTime>
#include <QMessageBox>
#include <QShortcut>
#include <QTimer>
#include <algorithm>

namespace tessarin {

namespace {

const QString kRealTimeHeading = QStringLiteral("REAL TIME ENTRY");
const QString kRetrospectiveHeading = QStringLiteral("RETROSPECTIVE ENTRY");

void putText(QLineEdit* field, const QString& text) {
    field->setText(text);
    // Shown from its start, as a text put into an edit box is, not scrolled to its end.
    field->setCursorPosition(0);
}

PageControl controlKind(const QWidget* control) {
    if (qobject_cast<const QLineEdit*>(control))
        return PageControl::Field;
    if (qobject_cast<const QAbstractButton*>(control))
        return PageControl::Button;
    return PageControl::Other;
}

void focusWithTextSelected(QLineEdit* field) {
    field->setFocus(Qt::OtherFocusReason);
    field->selectAll();
}

} // namespace

EntryPage::EntryPage(LogSession& session, const QString& programTitle, QWidget* parent)
    : QWidget(parent), ui_(std::make_unique<Ui::EntryPage>()), row_(session, ReadSystemClock),
      programTitle_(programTitle) {
    setObjectName(QStringLiteral("EntryPage"));
    // The page as laid out, in a window that scrolls it on a screen too small for it.
    QWidget* laidOut = ScrolledContent(*this);
    laidOut->setObjectName(QStringLiteral("EntryPageLayout"));
    {
        const PageFontWhileBuilding pageFont;
        ui_->setupUi(laidOut);
        // In the page's free space at its top left, in the page's font.
        (new UtcClock(laidOut))->setGeometry(16, 28, 130, 17);
        radioLine_ = new RadioLine(laidOut);
        radioLine_->setGeometry(16, 48, 260, 17);
    }
    PlaceOnScreen(*this, laidOut->property("windowPosition").toPoint());
    HoldScrolled(*this, *laidOut);
    KeepFieldsOnOneLine(*this);
    KeepLayoutColours(*this);

    connect(ui_->RadioButton1, &QRadioButton::clicked, this, &EntryPage::chooseRealTimeEntry);
    connect(ui_->RadioButton2, &QRadioButton::clicked, this, &EntryPage::chooseRetrospectiveEntry);
    connect(ui_->Button1, &QPushButton::clicked, this, &EntryPage::leave);
    connect(ui_->Button2, &QPushButton::clicked, this, &EntryPage::enterContact);
    connect(ui_->Button3, &QPushButton::clicked, this, &EntryPage::testForDuplicate);
    connect(ui_->Button4, &QPushButton::clicked, this, &EntryPage::saveLog);
    connect(ui_->Button5, &QPushButton::clicked, this, &EntryPage::exportLog);

    // Ways in for the keyboard and for screen readers; the buttons and the tab order stay.
    PressOnReturnIn({ui_->Edit17, ui_->Edit18, ui_->Edit3, ui_->Edit4, ui_->Edit5, ui_->Edit6,
                     ui_->Edit7, ui_->Edit8},
                    ui_->Button2);
    ui_->Button2->setToolTip(QStringLiteral("Return in any field of the row"));
    PressFocusedButtonsOnReturn(*this);
    AddShortcut(ui_->Button3, QKeySequence(Qt::CTRL | Qt::Key_D));
    AddShortcut(ui_->Button4, QKeySequence(Qt::CTRL | Qt::Key_S));
    AddShortcut(ui_->Button5, QKeySequence(Qt::CTRL | Qt::Key_E));
    AddWindowShortcut(*this, QKeySequence(Qt::CTRL | Qt::Key_R), [this] { turnAntenna(); });
    antennaAnnouncement_ = new Announcement(this);
    DescribeEntryFields(*this);
    ui_->ListBox2->setAccessibleName(QStringLiteral("contacts logged"));
    station_ = new StationField(*ui_->Edit4, [this](const QString& station) {
        return row_.isWorkedBefore(CoreText(station));
    });
    stationHints_ =
        new StationHintsRow(*ui_->Edit4, *ui_->Edit7, *ui_->KnownLocator, *ui_->DistanceAndBearing,
                            *ui_->KnownStationsStatus, [this] {
                                return row_.log().header().values[EntrantHeader::kGridSquareSent];
                            });
    FollowFrequencyNote(*ui_->Edit3, *ui_->Edit4, *ui_->FrequencyNote);
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_M), this), &QShortcut::activated, this,
            &EntryPage::showMap);
    // The rate on the score line moves with the clock as well as with each contact.
    auto* everyMinute = new QTimer(this);
    everyMinute->setInterval(60 * 1000);
    connect(everyMinute, &QTimer::timeout, this, [this] {
        if (isVisible())
            ui_->ScoreLine->showScore(row_.scoreLineNow());
    });
    everyMinute->start();
}

EntryPage::~EntryPage() = default;

void EntryPage::setClock(Clock clock) {
    row_.setClock(std::move(clock));
}

QLineEdit& EntryPage::frequencyField() {
    return *ui_->Edit3;
}

QLineEdit& EntryPage::reportField() {
    return *ui_->Edit5;
}

RadioLine& EntryPage::radioLine() {
    return *radioLine_;
}

void EntryPage::useKnownStations(std::shared_ptr<const KnownStations> known,
                                 const std::string& refusedText) {
    stationHints_->useKnownStations(std::move(known), refusedText);
}

const BearingLine& EntryPage::bearingLine() const {
    return ui_->DistanceAndBearing->line();
}

BearingLineLabel& EntryPage::antennaLine() {
    return *ui_->DistanceAndBearing;
}

CwValues EntryPage::cwValues() const {
    const EntrantHeader& header = row_.log().header();
    return {header.values[EntrantHeader::kCallSignSent],
            header.values[EntrantHeader::kGridSquareSent],
            CoreText(ui_->Edit4->text()),
            CoreText(ui_->Edit5->text()),
            CoreText(ui_->Edit1->text()),
            CoreText(ui_->Edit7->text())};
}

void EntryPage::showAntennaHeading(std::optional<double> degrees) {
    if (degrees == antennaHeading_)
        return;
    antennaHeading_ = degrees;
    if (map_)
        map_->setAntennaHeading(degrees);
}

void EntryPage::turnAntenna() {
    const std::optional<DistanceAndBearing>& toStation = bearingLine().toStation;
    const std::string said =
        antenna_.press(toStation ? std::optional<int>(toStation->degrees) : std::nullopt);
    ui_->DistanceAndBearing->showAntenna(said);
    // The program's own texts are UTF-8 whatever the locale, for the degree sign.
    antennaAnnouncement_->announce(QString::fromStdString(said));
}

void EntryPage::run(const std::function<void()>& handler) {
    RunHandler(programTitle_, handler);
}

QLineEdit* EntryPage::field(RowField field) const {
    switch (field) {
    case RowField::Date:
        return ui_->Edit17;
    case RowField::Time:
        return ui_->Edit18;
    case RowField::Frequency:
        return ui_->Edit3;
    case RowField::Station:
        return ui_->Edit4;
    case RowField::Report:
        return ui_->Edit5;
    case RowField::Received:
        return ui_->Edit6;
    case RowField::Square:
        return ui_->Edit7;
    case RowField::Notes:
        return ui_->Edit8;
    }
    return ui_->Edit3;
}

// Paints what the rules decided, in the order the operator meets it: the list and the row, what
// a screen reader is told (before the focus moves, so that it is read with the field), the focus,
// then the messages; the page is ready for the radio before any message waits for the operator.
void EntryPage::paint(const RowView& view, QWidget* lastFocus) {
    if (view.list == ListChange::Refill) {
        ui_->ListBox2->clear();
        for (const Contact& contact : row_.log().contacts().contacts())
            ui_->ListBox2->addLine(ContactListLine(contact));
    }
    if (view.list == ListChange::Append && view.appended)
        ui_->ListBox2->addLine(ContactListLine(*view.appended));
    if (view.loggedNews && view.loggedNews->empty())
        station_->logStarted();
    if (view.previous)
        showPrevious(*view.previous);
    for (const auto& [which, text] : view.texts)
        putText(field(which), WidgetText(text));
    if (view.rowReady)
        stationHints_->rowCleared();
    // A log begun under another header measures from its own square.
    stationHints_->refresh();
    if (view.nextSerial)
        putText(ui_->Edit1, WidgetText(*view.nextSerial));
    if (view.scoreLine)
        ui_->ScoreLine->showScore(*view.scoreLine);
    if (view.scoreLine && map_)
        followInMap();
    if (view.mode)
        showMode(*view.mode);
    if (view.loggedNews && !view.loggedNews->empty())
        station_->contactLogged(WidgetText(*view.loggedNews));
    if (view.focus) {
        auto* lastField = qobject_cast<QLineEdit*>(lastFocus);
        const bool returns = view.takesFocusBack(controlKind(lastFocus)) && lastField &&
                             lastField->isVisibleTo(this) && lastField->isEnabled();
        focusWithTextSelected(returns ? lastField : field(*view.focus));
    }
    if (view.rowReady)
        Q_EMIT rowReady();
    showMessages(view.messages);
}

void EntryPage::showMessages(const std::vector<std::string>& messages) {
    for (const std::string& message : messages)
        showMessage(WidgetText(message));
}

void EntryPage::showPrevious(const PreviousRow& previous) {
    putText(ui_->Edit9, WidgetText(previous.date));
    putText(ui_->Edit10, WidgetText(previous.time));
    putText(ui_->Edit11, WidgetText(previous.frequency));
    putText(ui_->Edit12, WidgetText(previous.station));
    putText(ui_->Edit2, WidgetText(previous.serial));
    putText(ui_->Edit13, WidgetText(previous.report));
    putText(ui_->Edit14, WidgetText(previous.received));
    putText(ui_->Edit15, WidgetText(previous.square));
    putText(ui_->Edit16, WidgetText(previous.notes));
}

void EntryPage::showMode(const ModeView& mode) {
    ui_->RadioButton1->setVisible(mode.choosable);
    ui_->RadioButton2->setVisible(mode.choosable);
    ui_->RadioButton1->setChecked(mode.mode == EntryMode::RealTime);
    ui_->RadioButton2->setChecked(mode.mode == EntryMode::Retrospective);
    const bool typed = mode.mode == EntryMode::Retrospective;
    ui_->Edit17->setVisible(typed);
    ui_->Edit18->setVisible(typed);
    ui_->Label12->setText(typed ? kRetrospectiveHeading : kRealTimeHeading);
}

void EntryPage::startLog(const EntrantHeader& header) {
    run([this, &header] {
        QWidget* lastFocus = focusWidget();
        show();
        activateWindow();
        RowView view = row_.begin(header);
        // Told once BEGIN has brought the page up, over the page the log is typed on.
        std::vector<std::string> messages = std::move(view.messages);
        view.messages.clear();
        paint(view, lastFocus);
        logOpenedForWsjtx();
        if (!messages.empty())
            QTimer::singleShot(0, this, [this, messages] { run([&] { showMessages(messages); }); });
    });
}

void EntryPage::chooseRealTimeEntry() {
    chooseMode(EntryMode::RealTime);
}

void EntryPage::chooseRetrospectiveEntry() {
    chooseMode(EntryMode::Retrospective);
}

void EntryPage::chooseMode(EntryMode mode) {
    run([this, mode] { paint(row_.chooseMode(mode)); });
}

TypedRow EntryPage::typedRow() const {
    return {CoreText(ui_->Edit17->text()), CoreText(ui_->Edit18->text()),
            CoreText(ui_->Edit3->text()),  CoreText(ui_->Edit4->text()),
            CoreText(ui_->Edit5->text()),  CoreText(ui_->Edit6->text()),
            CoreText(ui_->Edit7->text()),  CoreText(ui_->Edit8->text())};
}

void EntryPage::enterContact() {
    run([this] {
        // The operator's view of the list stays where it was.
        paint(row_.enter(typedRow()));
        workedCallsChanged();
    });
}

void EntryPage::reopenLog(FoundCopy&& copy) {
    run([this, &copy] {
        const RowView view = row_.reopen(std::move(copy));
        show();
        activateWindow();
        paint(view);
        logOpenedForWsjtx();
    });
}

void EntryPage::endProgram() {
    if (wsjtx_)
        wsjtx_->logClosed();
    run([this] { paint(row_.endProgram()); });
}

void EntryPage::testForDuplicate() {
    run([this] { paint(row_.testForDuplicate(CoreText(ui_->Edit4->text()))); });
}

void EntryPage::saveLog() {
    run([this] { paint(row_.save()); });
}

void EntryPage::exportLog() {
    run([this] {
        ExportOffer offer(row_.session(), LocalTimeReading(QLocale::system()),
                          QDateTime::currentSecsSinceEpoch());
        const std::vector<ExportStationField>& stationFields = ExportOffer::StationFields();
        ExportDialog dialog(
            ExportOffer::Formats(), stationFields,
            offer.firstChoice(RememberedStation(stationFields)),
            [&offer](const ExportChoice& choice) { return offer.propose(choice); }, this);
        ExportOutcome outcome;
        do {
            // No to replacing a file there already goes back to the dialog, choices kept.
            if (ExecKeepingFocus(dialog) != QDialog::Accepted)
                return;
            outcome = offer.write(dialog.choice());
        } while (!outcome.question.empty() &&
                 !askNoByDefault(dialog.windowTitle(), WidgetText(outcome.question)));
        if (!outcome.question.empty())
            outcome = offer.write(dialog.choice(), ExistingFile::Replace);
        if (outcome.failed) {
            ShowErrorReport(WidgetText(outcome.text), programTitle_);
            return;
        }
        std::string told = outcome.text;
        if (const std::optional<std::string> notKept =
                RememberStation(stationFields, dialog.choice().station))
            told += "\n\n" + *notKept;
        showMessage(WidgetText(told));
    });
}

void EntryPage::leave() {
    run([this] {
        RowView view = row_.leave(false);
        if (view.question) {
            // A contact WSJT-X sent while the question was open is one more to lose: asked again.
            std::size_t asked = 0;
            do {
                asked = row_.log().contacts().size();
                if (!ask(WidgetText(view.questionCaption), WidgetText(*view.question)))
                    return;
            } while (asked != row_.log().contacts().size());
            view = row_.leave(true);
        }
        if (view.left && wsjtx_)
            wsjtx_->logClosed();
        paint(view);
        if (view.left)
            Q_EMIT left();
    });
}

bool EntryPage::ask(const QString& caption, const QString& question) {
    QMessageBox box(QMessageBox::Critical, caption, question, QMessageBox::Yes | QMessageBox::No,
                    this);
    box.setDefaultButton(QMessageBox::Yes);
    box.setWindowModality(Qt::ApplicationModal);
    return ExecKeepingFocus(box) == QMessageBox::Yes;
}

bool EntryPage::askNoByDefault(const QString& caption, const QString& question) {
    QMessageBox box(QMessageBox::Question, caption, question, QMessageBox::Yes | QMessageBox::No,
                    this);
    box.setDefaultButton(QMessageBox::No);
    return ExecKeepingFocus(box) == QMessageBox::Yes;
}

void EntryPage::showMap() {
    const bool first = !map_;
    if (first) {
        map_ = new MapWindow(this);
        map_->setLogFile([this] { return row_.session().logFile(); });
        // SQUARE, typed or filled from the known stations: what the distance-and-bearing line
        // measures to, the map draws the bearing line of.
        connect(ui_->Edit7, &QLineEdit::textChanged, map_,
                [this](const QString& square) { map_->setTypedLocator(CoreText(square)); });
        map_->setTypedLocator(CoreText(ui_->Edit7->text()));
        map_->setAntennaHeading(antennaHeading_);
    }
    followInMap();
    // Beside the page the first time; where the operator puts it afterwards.
    if (first)
        PlaceBesidePage(*map_, *this, ui_->ListBox2->mapTo(this, QPoint(0, 0)).y());
    // The operator goes on typing on the page; the map is looked at, or clicked into.
    ShowLeavingTheKeyboard(*map_, *this);
}

void EntryPage::followInMap() {
    const OpenLog& log = row_.log();
    map_->follow(log.header().values[EntrantHeader::kGridSquareSent], log.contacts().contacts());
}

void EntryPage::followWsjtx(const wsjtx::ListenAddress& address) {
    // On the page's layout, so that it scrolls with the page on a small screen.
    auto* line = new QLabel(ui_->Label9->parentWidget());
    line->setObjectName(QStringLiteral("WsjtxLine"));
    line->setGeometry(16, 88, 260, 17);
    wsjtx_ = new WsjtxLink(
        address, *line, [this](const wsjtx::TakenContact& taken) { return takeFromWsjtx(taken); },
        [this](const std::string& call) { return row_.isWorkedBefore(call); }, this);
    line->show();
    if (isVisible())
        logOpenedForWsjtx();
}

void EntryPage::logOpenedForWsjtx() {
    if (wsjtx_)
        wsjtx_->logOpened();
}

void EntryPage::workedCallsChanged() {
    station_->checkStation();
    if (wsjtx_)
        wsjtx_->workedCallsChanged();
}

std::string EntryPage::takeFromWsjtx(const wsjtx::TakenContact& taken) {
    std::string said;
    run([&] {
        const std::int64_t instant = taken.timeOn;
        RowView view = row_.enterTaken(
            taken.row, instant, [instant] { return ClockReadingAt(instant, QLocale::system()); });
        const bool logged = view.previous.has_value();
        said = TakenContactText(*view.appended, logged, taken.sentSerial);
        if (logged && wsjtx::SerialsDiffer(taken.sentSerial, view.appended->serial))
            *view.loggedNews += " WSJT-X sent serial " + taken.sentSerial + ".";
        // Shown once the contact is in the log: WSJT-X's next messages are not held up by them.
        for (std::string& message : view.messages)
            if (std::find(wsjtxMessages_.begin(), wsjtxMessages_.end(), message) ==
                wsjtxMessages_.end())
                wsjtxMessages_.push_back(std::move(message));
        view.messages.clear();
        paint(view);
        // The call being typed may be the one just logged.
        station_->checkStation();
        if (!wsjtxMessages_.empty() && !showingWsjtxMessages_)
            QTimer::singleShot(0, this, [this] { showWsjtxMessages(); });
    });
    return said;
}

// One message open at a time, however many contacts bring one meanwhile.
void EntryPage::showWsjtxMessages() {
    if (showingWsjtxMessages_)
        return;
    showingWsjtxMessages_ = true;
    while (!wsjtxMessages_.empty()) {
        const std::string message = wsjtxMessages_.front();
        wsjtxMessages_.erase(wsjtxMessages_.begin());
        run([&] { showMessage(WidgetText(message)); });
    }
    showingWsjtxMessages_ = false;
}

void EntryPage::showMessage(const QString& text) {
    ShowMessage(text, programTitle_, this);
}

void EntryPage::closeEvent(QCloseEvent* event) {
    event->ignore();
    leave();
}

} // namespace tessarin
