#include "entry_page.h"

#include "error_report.h"
#include "field_text.h"
#include "locale_clock.h"
#include "log_file_format.h"
#include "message_dialog.h"
#include "page_palette.h"
#include "page_placement.h"
#include "safe_replace.h"
#include "ui_entry_page.h"
#include "widget_text.h"

#include <QCloseEvent>
#include <QMessageBox>

namespace tessarin {

namespace {

const QString kDuplicateMessage = QStringLiteral("DUPLICATE CONTACT");
const QString kSavedMessage = QStringLiteral("log is saved in conlog.txt");
const QString kLeaveQuestion = QStringLiteral("ARE YOU SURE, You will lose your contacts !!");
const QString kLeaveQuestionCaption = QStringLiteral("morlent");
const QString kRealTimeHeading = QStringLiteral("REAL TIME ENTRY");
const QString kRetrospectiveHeading = QStringLiteral("RETROSPECTIVE ENTRY");
const QString kDefaultReport = QStringLiteral("59");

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

QString ContactListLine(const Contact& contact) {
    QString line =
        WidgetText(contact.time) + QStringLiteral("   ") + WidgetText(StationKey(contact.station)) +
        u' ' + WidgetText(contact.report) + WidgetText(contact.serial) + QStringLiteral("   ") +
        WidgetText(contact.received) + QStringLiteral("   ") + WidgetText(contact.square) + u' ';
    return line.replace(u'\t', u' ');
}

EntryPage::EntryPage(OpenLog& log, const QString& programTitle, QWidget* parent)
    : QWidget(parent), ui_(std::make_unique<Ui::EntryPage>()), log_(log),
      programTitle_(programTitle), clock_(ReadSystemClock) {
    ui_->setupUi(this);
    PlaceOnScreen(*this, property("windowPosition").toPoint());
    KeepFieldsOnOneLine(*this);
    KeepLayoutColours(*this);

    connect(ui_->RadioButton1, &QRadioButton::clicked, this, &EntryPage::chooseRealTimeEntry);
    connect(ui_->RadioButton2, &QRadioButton::clicked, this, &EntryPage::chooseRetrospectiveEntry);
    connect(ui_->Button1, &QPushButton::clicked, this, &EntryPage::leave);
    connect(ui_->Button2, &QPushButton::clicked, this, &EntryPage::enterContact);
    connect(ui_->Button3, &QPushButton::clicked, this, &EntryPage::testForDuplicate);
    connect(ui_->Button4, &QPushButton::clicked, this, &EntryPage::saveLog);
}

EntryPage::~EntryPage() = default;

void EntryPage::run(const std::function<void()>& handler) {
    RunHandler(programTitle_, handler);
}

void EntryPage::startLog() {
    run([this] {
        QWidget* lastFocus = focusWidget();
        show();
        activateWindow();
        log_.start();
        ui_->ListBox2->clear();
        putText(ui_->Edit5, kDefaultReport);
        putText(ui_->Edit1, WidgetText(log_.nextSerial()));
        offerModeChoice();
        // Back to the field that last had the focus, but never to a button: after EXIT it is
        // EXIT, and the first Space of the new log would ask to leave it.
        auto* lastField = qobject_cast<QLineEdit*>(lastFocus);
        QLineEdit* target = lastField && lastField->isVisibleTo(this) && lastField->isEnabled()
                                ? lastField
                                : ui_->Edit3;
        // Selected whole, so what the operator types first replaces what the field held.
        focusWithTextSelected(target);
    });
}

// A new log offers the mode choice afresh, whatever the last log left on the page.
void EntryPage::offerModeChoice() {
    ui_->RadioButton1->setVisible(true);
    ui_->RadioButton2->setVisible(true);
    ui_->RadioButton1->setChecked(true);
    showMode(log_.mode());
}

void EntryPage::showMode(EntryMode mode) {
    const bool typed = mode == EntryMode::Retrospective;
    ui_->Edit17->setVisible(typed);
    ui_->Edit18->setVisible(typed);
    ui_->Label12->setText(typed ? kRetrospectiveHeading : kRealTimeHeading);
}

void EntryPage::chooseRealTimeEntry() {
    run([this] {
        log_.chooseMode(EntryMode::RealTime);
        showMode(EntryMode::RealTime);
    });
}

void EntryPage::chooseRetrospectiveEntry() {
    run([this] {
        log_.chooseMode(EntryMode::Retrospective);
        showMode(EntryMode::Retrospective);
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

        const EntryOutcome outcome = log_.enter(typedRow(), clock_);
        // The operator's view of the list stays where it was.
        ui_->ListBox2->addLine(ContactListLine(outcome.contact));
        if (outcome.refusedAsDuplicate) {
            // The row stays as typed for the operator to mend.
            showMessage(kDuplicateMessage);
            return;
        }
        showCommitted(outcome);
    });
}

void EntryPage::showCommitted(const EntryOutcome& outcome) {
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
    focusWithTextSelected(log_.mode() == EntryMode::RealTime ? ui_->Edit4 : ui_->Edit18);
}

void EntryPage::testForDuplicate() {
    run([this] {
        if (log_.isDuplicate(CoreText(ui_->Edit4->text())))
            showMessage(kDuplicateMessage);
    });
}

void EntryPage::saveLog() {
    run([this] {
        ReplaceFileSafely(std::string(kLogFileName), LogFileText(log_.header(), log_.contacts()));
        // Only a log that is completely on disk counts as saved.
        log_.markSaved();
        showMessage(kSavedMessage);
    });
}

void EntryPage::leave() {
    run([this] {
        if (!log_.isSaved() && !askToLeave())
            return;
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
