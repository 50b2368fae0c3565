// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/radio_follower.h"

#include "ui/accessible_text.h"
#include "ui/announcement.h"
#include "ui/entry_page.h"
#include "ui/operating_lines.h"
#include "ui/widget_text.h"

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

// Text the operator had selected to type over stays selected; a field the operator is not in
// shows the new text from its start.
void WriteKeepingSelection(QLineEdit& field, const QString& text) {
    if (field.text() == text)
        return;
    const bool wholeSelected = field.hasSelectedText() && field.selectedText() == field.text();
    field.setText(text);
    if (wholeSelected)
        field.selectAll();
    else if (!HasWindowFocus(field))
        field.setCursorPosition(0);
}

} // namespace

RadioFollower::RadioFollower(QLineEdit& frequency, QLineEdit& report, QObject* parent)
    : QObject(parent), frequency_(frequency), report_(report),
      announcement_(new Announcement(frequency.parentWidget())),
      row_(CoreText(frequency.accessibleDescription())) {
    connect(&frequency_, &QLineEdit::textEdited, this, [this] { row_.typedFrequency(); });
    connect(&report_, &QLineEdit::textEdited, this, [this] { row_.typedReport(); });
    frequency_.installEventFilter(this);
}

void RadioFollower::show(const RadioUpdate& update) {
    apply(row_.hear(update, CoreText(report_.text())));
}

void RadioFollower::rowReady(const RadioUpdate& radioNow) {
    apply(row_.rowReady(radioNow));
}

void RadioFollower::showStateOn(RadioLine& line) {
    line_ = &line;
}

void RadioFollower::apply(const RadioRowView& view) {
    if (view.status) {
        const QString status = WidgetText(*view.status);
        frequency_.setToolTip(status);
        SetAccessibleDescription(frequency_, WidgetText(*view.frequencyDescription));
        announcement_->announce(status);
        if (line_)
            line_->showState(status);
    }
    if (view.report)
        WriteKeepingSelection(report_, WidgetText(*view.report));
    if (view.frequency)
        WriteKeepingSelection(frequency_, WidgetText(*view.frequency));
}

bool RadioFollower::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &frequency_ && LeavesField(*event))
        row_.leftFrequency();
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
    follower->showStateOn(page.radioLine());
    page.followRadio(news.story());
    QObject::connect(&page, &EntryPage::rowReady, &news, &RadioNews::rowReady);
    news.tell(*follower);
}

} // namespace tessarin
