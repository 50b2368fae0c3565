// SPDX-License-Identifier: GPL-3.0-or-later
#include "entry_page.h"

#include "accessible_text.h"
#include "contact_list.h"
#include "entry_keys.h"
#include "error_report.h"
#include "export_dialog.h"
#include "export_texts.h"
#include "field_text.h"
#include "locale_clock.h"
#include "log_score.h"
#include "log_session.h"
#include "message_dialog.h"
#include "page_font.h"
#include "page_palette.h"
#include "page_placement.h"
#include "station_field.h"
#include "system_time.h"
#include "ui_entry_page.h"
#include "widget_text.h"

#include <QCloseEvent>
#include <QMessageBox>
#include <QTimeZone>
#include <QTimer>

namespace tessarin {

namespace {

const QString kDuplicateMessage = QStringLiteral("DUPLICATE CONTACT");
const QString kSavedMessage = QStringLiteral("log is saved in conlog.txt");
const QString kLeaveQuestion = QStringLiteral("ARE YOU SURE, You will lose your contacts !!");
const QString kLeaveQuestionCaption = QStringLiteral("morlent");
const QString kRealTimeHeading = QStringLiteral("REAL TIME ENTRY");
const QString kRetrospectiveHeading = QStringLiteral("RETROSPECTIVE ENTRY");
const QString kDefaultReport = QStringLiteral("59");
const std::string kUnprotectedMessage =
    "This log is not protected against a crash until it is saved with FINISHED: the recovery "
    "copy cannot be written (";
const QString kCopyWrittenAgain =
    QStringLiteral("The recovery copy of this log was deleted or replaced by another program. A "
                   "new copy of the whole log was written as %1.");
const QString kCopyNearlyFull =
    QStringLiteral("The recovery copy of this log is nearly full: it holds at most 64 MiB. Once "
                   "it is full, only FINISHED protects the log against a crash.");
const QString kCopyNotRemoved =
    QStringLiteral("The recovery copy %1 could not be removed (%2). It is marked as closed, so "
                   "the next start removes it without asking.");

// The previous-contact row shows the stamp as it stands in the file, separator included.
QString withSeparator(const std::string& field) {
    return WidgetText(field) + u'\t';
}

void putText(QLineEdit* field, const QString& text) {
    field->setText(text);
    // Shown from its start, as a text put into an edit box is, not scrolled to its end.
    field->setCursorPosition(0);
}

void focusWithTextSelected(QLineEdit* field) {
    field->setFocus(Qt::OtherFocusReason);
    field->selectAll();
}

} // namespace

EntryPage::EntryPage(LogSession& session, const QString& programTitle, QWidget* parent)
    : QWidget(parent), ui_(std::make_unique<Ui::EntryPage>()), session_(session),
      programTitle_(programTitle), clock_(ReadSystemClock) {
    {
        const PageFontWhileBuilding pageFont;
        ui_->setupUi(this);
    }
    PlaceOnScreen(*this, property("windowPosition").toPoint());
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
    DescribeEntryFields(*this);
    ui_->ListBox2->setAccessibleName(QStringLiteral("contacts logged"));
    station_ = new StationField(*ui_->Edit4, [this](const QString& station) {
        return session_.isDuplicate(CoreText(station));
    });
}

EntryPage::~EntryPage() = default;

QLineEdit& EntryPage::frequencyField() {
    return *ui_->Edit3;
}

QLineEdit& EntryPage::reportField() {
    return *ui_->Edit5;
}

void EntryPage::run(const std::function<void()>& handler) {
    RunHandler(programTitle_, handler);
}

void EntryPage::startLog() {
    run([this] {
        QWidget* lastFocus = focusWidget();
        show();
        activateWindow();
        const CopyWrite copied = session_.start();
        showOpenedLog();
        // Back to the field that last had the focus, but never to a button: after EXIT it is
        // EXIT, and the first Space of the new log would ask to leave it.
        auto* lastField = qobject_cast<QLineEdit*>(lastFocus);
        QLineEdit* target = lastField && lastField->isVisibleTo(this) && lastField->isEnabled()
                                ? lastField
                                : ui_->Edit3;
        // Selected whole, so what the operator types first replaces what the field held.
        focusWithTextSelected(target);
        // Told once BEGIN has brought the page up, over the page the log is typed on.
        if (copied == CopyWrite::FirstFailure)
            QTimer::singleShot(
                0, this, [this] { run([this] { tellIfUnprotected(CopyWrite::FirstFailure); }); });
        Q_EMIT rowReady();
    });
}

// The page as a log opens on it, whatever the last log left there: its contacts listed, RPT
// and SER NO for the next contact, and its mode, whose choice is offered while the log holds
// no contact.
void EntryPage::showOpenedLog() {
    const OpenLog& log = session_.log();
    station_->logStarted();
    ui_->ListBox2->clear();
    for (const Contact& contact : log.contacts().contacts())
        ui_->ListBox2->addLine(ContactListLine(contact));
    putText(ui_->Edit5, kDefaultReport);
    putText(ui_->Edit1, WidgetText(log.nextSerial()));
    showScore();
    const bool modeOpen = log.contacts().size() == 0;
    ui_->RadioButton1->setVisible(modeOpen);
    ui_->RadioButton2->setVisible(modeOpen);
    ui_->RadioButton1->setChecked(log.mode() == EntryMode::RealTime);
    ui_->RadioButton2->setChecked(log.mode() == EntryMode::Retrospective);
    showMode(log.mode());
}

void EntryPage::showMode(EntryMode mode) {
    const bool typed = mode == EntryMode::Retrospective;
    ui_->Edit17->setVisible(typed);
    ui_->Edit18->setVisible(typed);
    ui_->Label12->setText(typed ? kRetrospectiveHeading : kRealTimeHeading);
}

void EntryPage::chooseRealTimeEntry() {
    chooseMode(EntryMode::RealTime);
}

void EntryPage::chooseRetrospectiveEntry() {
    chooseMode(EntryMode::Retrospective);
}

void EntryPage::chooseMode(EntryMode mode) {
    run([this, mode] {
        const CopyWrite recorded = session_.chooseMode(mode);
        showMode(mode);
        tellIfUnprotected(recorded);
    });
}

TypedRow EntryPage::typedRow() const {
    return {CoreText(ui_->Edit17->text()), CoreText(ui_->Edit18->text()),
            CoreText(ui_->Edit3->text()),  CoreText(ui_->Edit4->text()),
            CoreText(ui_->Edit5->text()),  CoreText(ui_->Edit6->text()),
            CoreText(ui_->Edit7->text()),  CoreText(ui_->Edit8->text())};
}

void EntryPage::enterContact() {
    run([this] {
        // From the first press on, the mode can no longer be changed.
        ui_->RadioButton1->setVisible(false);
        ui_->RadioButton2->setVisible(false);

        const SessionEntry entry = session_.enter(typedRow(), clock_);
        // The operator's view of the list stays where it was.
        ui_->ListBox2->addLine(ContactListLine(entry.outcome.contact));
        if (entry.outcome.refusedAsDuplicate) {
            // The row stays as typed for the operator to mend; the call is what needs mending.
            showMessage(kDuplicateMessage);
            focusWithTextSelected(ui_->Edit4);
            return;
        }
        showCommitted(entry.outcome, entry.scored);
        showScore();
        Q_EMIT rowReady();
        tellIfUnprotected(entry.copied);
    });
}

void EntryPage::reopenLog(FoundCopy&& copy) {
    run([this, &copy] {
        const CopyWrite resumed = session_.reopen(std::move(copy));
        const OpenLog& log = session_.log();
        show();
        activateWindow();
        showOpenedLog();
        if (log.contacts().size() > 0) {
            const Contact& last = log.contacts().contacts().back();
            showCommitted({false, last, log.nextSerial()}, session_.score().last()->score);
            putText(ui_->Edit3, WidgetText(last.frequency));
            // The typed date stays for the next contact, as after any commit.
            if (log.mode() == EntryMode::Retrospective)
                putText(ui_->Edit17, WidgetText(last.date));
        } else {
            focusWithTextSelected(ui_->Edit3);
        }
        Q_EMIT rowReady();
        tellIfUnprotected(resumed);
    });
}

void EntryPage::tellIfUnprotected(CopyWrite write) {
    if (write == CopyWrite::WrittenAgain)
        showMessage(kCopyWrittenAgain.arg(WidgetText(session_.copyPath().filename().string())));
    if (write == CopyWrite::NearlyFull)
        showMessage(kCopyNearlyFull);
    if (write != CopyWrite::FirstFailure || !session_.copyFailure())
        return;
    showMessage(WidgetText(kUnprotectedMessage + session_.copyFailure()->text() + ")."));
}

void EntryPage::tellIfNotRemoved(const CopyRemoval& removal) {
    if (removal.systemError == 0)
        return;
    showMessage(kCopyNotRemoved.arg(WidgetText(removal.copy.filename().string()),
                                    WidgetText(CopyFailure{removal.systemError}.text())));
}

void EntryPage::endProgram() {
    run([this] { tellIfNotRemoved(session_.end()); });
}

void EntryPage::showCommitted(const EntryOutcome& outcome, const ContactScore& score) {
    const Contact& contact = outcome.contact;
    putText(ui_->Edit9, withSeparator(contact.date));
    putText(ui_->Edit10, withSeparator(contact.time));
    putText(ui_->Edit11, WidgetText(contact.frequency));
    putText(ui_->Edit12, WidgetText(contact.station));
    putText(ui_->Edit2, WidgetText(contact.serial));
    putText(ui_->Edit13, WidgetText(contact.report));
    putText(ui_->Edit14, WidgetText(contact.received));
    putText(ui_->Edit15, WidgetText(contact.square));
    putText(ui_->Edit16, WidgetText(contact.notes));

    // The frequency and the typed date stay for the next contact.
    putText(ui_->Edit1, WidgetText(outcome.nextSerial));
    putText(ui_->Edit5, kDefaultReport);
    for (QLineEdit* cleared : {ui_->Edit4, ui_->Edit6, ui_->Edit7, ui_->Edit8, ui_->Edit18})
        cleared->clear();
    // Told before the focus moves, so that a screen reader reads it with the field.
    station_->contactLogged(WidgetText(contact.station), WidgetText(contact.serial),
                            QString::fromStdString(ClaimedDistanceText(score)),
                            WidgetText(outcome.nextSerial));
    focusWithTextSelected(session_.log().mode() == EntryMode::RealTime ? ui_->Edit4 : ui_->Edit18);
}

void EntryPage::testForDuplicate() {
    run([this] {
        if (session_.isDuplicate(CoreText(ui_->Edit4->text())))
            showMessage(kDuplicateMessage);
    });
}

void EntryPage::saveLog() {
    run([this] {
        session_.save();
        showMessage(kSavedMessage);
    });
}

void EntryPage::showScore() {
    ui_->ScoreLine->showScore(session_.score());
}

void EntryPage::exportLog() {
    run([this] {
        const TimeReading local = SystemTimeReading(QLocale::system(), QTimeZone::systemTimeZone());
        const OpenLog& log = session_.log();
        const std::filesystem::path folder = session_.saveFolder();
        const auto propose = [&log, &local, &folder](ContestFormat format, bool timesAsUtc) {
            return ProposeExport(log, format, WithTimesAsUtc(local, timesAsUtc), folder);
        };
        ExportDialog dialog(propose, log.mode() == EntryMode::Retrospective, this);
        if (ExecKeepingFocus(dialog) != QDialog::Accepted)
            return;
        const ExportChoice choice = dialog.choice();
        // Contacts that cannot be exported are reported by the error report, naming them.
        const ExportPlan plan = PlanExport(
            log, choice.format, WithTimesAsUtc(local, choice.timesAsUtc), ExportProgramStamp());
        try {
            const std::vector<std::filesystem::path> written =
                session_.writeExport(plan, CoreText(choice.file));
            showMessage(ExportedMessage(written, plan.prepared));
        } catch (const ExportWriteError& failure) {
            ShowErrorReport(ExportFailureMessage(failure), programTitle_);
        }
    });
}

void EntryPage::leave() {
    run([this] {
        if (session_.asksBeforeLeaving() && !askToLeave())
            return;
        // Left on purpose: the recovery copy is no longer needed.
        tellIfNotRemoved(session_.leave());
        Q_EMIT left();
    });
}

bool EntryPage::askToLeave() {
    QMessageBox question(QMessageBox::Critical, kLeaveQuestionCaption, kLeaveQuestion,
                         QMessageBox::Yes | QMessageBox::No, this);
    question.setDefaultButton(QMessageBox::Yes);
    question.setWindowModality(Qt::ApplicationModal);
    return ExecKeepingFocus(question) == QMessageBox::Yes;
}

void EntryPage::showMessage(const QString& text) {
    ShowMessage(text, programTitle_, this);
}

void EntryPage::closeEvent(QCloseEvent* event) {
    event->ignore();
    leave();
}

} // namespace tessarin
