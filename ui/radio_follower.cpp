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

void RadioFollower::writeReport(std::string_view offered) {
    reportEdited_ = false;
    const QString text = WidgetText(std::string(offered));
    if (report_.text() == text)
        return;
    const bool wholeSelected =
        report_.hasSelectedText() && report_.selectedText() == report_.text();
    report_.setText(text);
    if (wholeSelected)
        report_.selectAll();
}

void RadioFollower::show(const RadioUpdate& update) {
    if (update.status)
        showStatus(*update.status);
    if (update.frequency && !operatorTypesFrequency())
        writeFrequency(WidgetText(*update.frequency));
    // Only the report on offer follows the mode; one the operator typed stays.
    if (update.report && !operatorTypesReport() &&
        report_.text() == WidgetText(std::string(update.report->replaced)))
        writeReport(update.report->offered);
}

void RadioFollower::showStatus(const RadioStatus& status) {
    const QString text = WidgetText(status.text);
    frequency_.setToolTip(text);
    SetAccessibleDescription(frequency_, frequencyDescription_ + QStringLiteral(", ") + text);
    announcement_->announce(text);
}

void RadioFollower::rowReady(const RadioUpdate& radioNow) {
    frequencyEdited_ = false;
    reportEdited_ = false;
    if (radioNow.report)
        writeReport(radioNow.report->offered);
    if (radioNow.frequency)
        writeFrequency(WidgetText(*radioNow.frequency));
}

bool RadioFollower::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &frequency_ && LeavesField(*event))
        frequencyEdited_ = false;
    return QObject::eventFilter(watched, event);
}

RadioNews::RadioNews(const RigOptions& radio, QObject* parent)
    : QObject(parent),
      // Queued to this object's thread; answers still queued when it goes are dropped with it.
      poller_(std::make_unique<RadioPoller>(radio, [this](const RadioAnswer& answer) {
          QMetaObject::invokeMethod(
              this, [this, answer] { heard(answer); }, Qt::QueuedConnection);
      })) {}

RadioNews::~RadioNews() = default;

void RadioNews::heard(const RadioAnswer& answer) {
    const RadioUpdate update = story_.hear(answer);
    if (follower_)
        follower_->show(update);
}

void RadioNews::tell(RadioFollower& follower) {
    follower.show(story_.whole());
    follower_ = &follower;
}

void RadioNews::rowReady() {
    if (follower_)
        follower_->rowReady(story_.forNextContact());
}

void AttachRadio(EntryPage& page, RadioNews& news) {
    auto* follower = new RadioFollower(page.frequencyField(), page.reportField(), &page);
    page.followRadio(news.story());
    QObject::connect(&page, &EntryPage::rowReady, &news, &RadioNews::rowReady);
    news.tell(*follower);
}

} // namespace tessarin
