// SPDX-License-Identifier: GPL-3.0-or-later
#include "radio_follower.h"

#include "accessible_text.h"
#include "announcement.h"
#include "entry_page.h"
#include "widget_text.h"

#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <utility>

namespace tessarin {

namespace {

// The field keeps the focus of its window while the operator is in another program or a
// menu is open; only a move inside the window ends the typing.
bool LeavesField(const QEvent& event) {
    if (event.type() != QEvent::FocusOut)
        return false;
    const Qt::FocusReason reason = static_cast<const QFocusEvent&>(event).reason();
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

bool HasWindowFocus(const QLineEdit& field) {
    return field.window()->focusWidget() == &field;
}

} // namespace

RadioFollower::RadioFollower(QLineEdit& frequency, QLineEdit& report, QObject* parent)
    : QObject(parent), frequency_(frequency), report_(report),
      announcement_(new Announcement(frequency.parentWidget())),
      frequencyDescription_(frequency.accessibleDescription()) {
    connect(&frequency_, &QLineEdit::textEdited, this, [this] { frequencyEdited_ = true; });
    connect(&report_, &QLineEdit::textEdited, this, [this] { reportEdited_ = true; });
    frequency_.installEventFilter(this);
}

bool RadioFollower::operatorTypesFrequency() const {
    return frequencyEdited_ && HasWindowFocus(frequency_);
}

bool RadioFollower::operatorTypesReport() const {
    return reportEdited_ && HasWindowFocus(report_);
}

void RadioFollower::writeFrequency(const QString& text) {
    frequencyEdited_ = false;
    if (frequency_.text() == text)
        return;
    // Text the operator had selected to type over stays selected.
    const bool wholeSelected =
        frequency_.hasSelectedText() && frequency_.selectedText() == frequency_.text();
    frequency_.setText(text);
    if (wholeSelected)
        frequency_.selectAll();
    else if (!HasWindowFocus(frequency_))
        frequency_.setCursorPosition(0);
}

void RadioFollower::writeReport(RadioMode mode) {
    reportEdited_ = false;
    const QString offered = WidgetText(std::string(OfferedReport(mode)));
    if (report_.text() == offered)
        return;
    const bool wholeSelected =
        report_.hasSelectedText() && report_.selectedText() == report_.text();
    report_.setText(offered);
    if (wholeSelected)
        report_.selectAll();
}

void RadioFollower::showReading(const RadioReading& reading) {
    const std::optional<RadioReading> before = std::exchange(latest_, reading);
    const bool news = !before || before->frequency != reading.frequency || !frequencyShown_;
    if (news && !operatorTypesFrequency()) {
        writeFrequency(WidgetText(reading.frequency));
        frequencyShown_ = true;
    }
    const RadioMode beforeMode = before ? before->mode : RadioMode::Unknown;
    // Only the report on offer follows the mode; one the operator typed stays.
    if (reading.mode != beforeMode && !operatorTypesReport() &&
        report_.text() == WidgetText(std::string(OfferedReport(beforeMode))))
        writeReport(reading.mode);
}

void RadioFollower::showStatus(const RadioStatus& status) {
    answering_ = status.answering;
    // What the operator typed while the radio was away gives way to the radio's frequency.
    if (!answering_)
        frequencyShown_ = false;
    const QString text = WidgetText(status.text);
    frequency_.setToolTip(text);
    SetAccessibleDescription(frequency_, frequencyDescription_ + QStringLiteral(", ") + text);
    announcement_->announce(text);
}

void RadioFollower::rowReady() {
    frequencyEdited_ = false;
    reportEdited_ = false;
    if (!latest_)
        return;
    writeReport(latest_->mode);
    if (answering_)
        writeFrequency(WidgetText(latest_->frequency));
}

bool RadioFollower::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &frequency_ && LeavesField(*event))
        frequencyEdited_ = false;
    return QObject::eventFilter(watched, event);
}

RadioNews::RadioNews(const RigOptions& radio, QObject* parent)
    : QObject(parent),
      // Queued to this object's thread; news still queued when it goes is dropped with it.
      poller_(std::make_unique<RadioPoller>(
          radio, RadioPoller::Listener{[this](const RadioReading& reading) {
                                           QMetaObject::invokeMethod(
                                               this, [this, reading] { heard(reading); },
                                               Qt::QueuedConnection);
                                       },
                                       [this](const RadioStatus& status) {
                                           QMetaObject::invokeMethod(
                                               this, [this, status] { heard(status); },
                                               Qt::QueuedConnection);
                                       }})) {}

RadioNews::~RadioNews() = default;

void RadioNews::heard(const RadioReading& reading) {
    reading_ = reading;
    statusLast_ = false;
    if (follower_)
        follower_->showReading(reading);
}

void RadioNews::heard(const RadioStatus& status) {
    status_ = status;
    statusLast_ = true;
    if (follower_)
        follower_->showStatus(status);
}

// The last reading and the last status leave a follower as the whole story would have: the
// poller tells a status only when it changes and reads afresh once the radio answers again.
void RadioNews::replay(RadioFollower& follower) const {
    if (status_ && !statusLast_)
        follower.showStatus(*status_);
    if (reading_)
        follower.showReading(*reading_);
    if (status_ && statusLast_)
        follower.showStatus(*status_);
}

void RadioNews::tell(RadioFollower& follower) {
    replay(follower);
    follower_ = &follower;
}

void AttachRadio(EntryPage& page, RadioNews& news) {
    auto* follower = new RadioFollower(page.frequencyField(), page.reportField(), &page);
    QObject::connect(&page, &EntryPage::rowReady, follower, &RadioFollower::rowReady);
    news.tell(*follower);
}

void AttachRadio(EntryPage& page, const std::optional<RigOptions>& radio) {
    if (radio)
        AttachRadio(page, *new RadioNews(*radio, &page));
}

} // namespace tessarin
