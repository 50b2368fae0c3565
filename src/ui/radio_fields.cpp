// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/radio_fields.h"

#include "ui/accessible_text.h"
#include "ui/announcement.h"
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

RadioFields::RadioFields(QLineEdit& frequency, QLineEdit& report, RadioState& radio,
                         QObject* parent)
    : QObject(parent), frequency_(frequency), report_(report),
      announcement_(new Announcement(frequency.parentWidget())),
      row_(CoreText(frequency.accessibleDescription()), radio) {
    connect(&frequency_, &QLineEdit::textEdited, this, [this] { row_.typedFrequency(); });
    connect(&report_, &QLineEdit::textEdited, this, [this] { row_.typedReport(); });
    frequency_.installEventFilter(this);
}

void RadioFields::showSoFar() {
    apply(row_.readSoFar(CoreText(report_.text())));
}

void RadioFields::hear(const RadioAnswer& answer) {
    apply(row_.hear(answer, CoreText(report_.text())));
}

void RadioFields::rowReady() {
    apply(row_.rowReady());
}

void RadioFields::showStateOn(RadioLine& line) {
    line_ = &line;
}

void RadioFields::apply(const RadioRowView& view) {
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

bool RadioFields::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &frequency_ && LeavesField(*event))
        row_.leftFrequency();
    return QObject::eventFilter(watched, event);
}

} // namespace tessarin
