// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/keyer_control.h"

#include "ui/accessible_text.h"
#include "ui/announcement.h"
#include "ui/contact_list.h"
#include "ui/entry_keys.h"
#include "ui/entry_page.h"
#include "ui/error_report.h"
#include "ui/message_dialog.h"
#include "ui/widget_text.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>

namespace tessarin {

namespace {

// Where the keyer line stands on the entry page, left of the mode buttons, in free space.
const QRect kLineGeometry(16, 68, 260, 17);

bool IsPageKey(const QKeyEvent& key) {
    return (key.key() == Qt::Key_PageUp || key.key() == Qt::Key_PageDown) &&
           key.modifiers() == Qt::NoModifier;
}

// The list of contacts keeps Page Up and Page Down for its lines while it has the focus.
class ListKeepsPageKeys : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::ShortcutOverride && IsPageKey(*static_cast<QKeyEvent*>(event)))
            event->accept();
        return false;
    }
};

} // namespace

KeyerControl::KeyerControl(const KeyerOptions& keyer, RadioPoller::RadioWork radioWork,
                           QObject* parent)
    : QObject(parent), wording_(KeyerName(keyer), keyer.wpm), messages_(RememberedCwMessages()),
      // Queued to this object's thread; states still queued when it goes are dropped with it.
      keyer_(std::make_unique<Keyer>(
          keyer,
          [this](const KeyerState& state) {
              QMetaObject::invokeMethod(
                  this, [this, state] { heard(state); }, Qt::QueuedConnection);
          },
          std::move(radioWork))) {}

KeyerControl::~KeyerControl() = default;

void KeyerControl::sendMessage(std::size_t index, const CwValues& values) {
    if (index >= messages_.messages.size())
        return;
    std::string text = CwText(messages_.messages[index], values, messages_.cutNumbers);
    if (!text.empty())
        keyer_->send(std::move(text));
}

void KeyerControl::stop() {
    // Handed over whether or not the line says "sending" yet: an F-key pressed a moment before
    // may not have been taken by the keyer's thread, and Esc stops it all the same.
    keyer_->stop();
}

void KeyerControl::stepSpeed(int steps) {
    const int wpm = SteppedWpm(wording_.wpm(), steps);
    if (wpm == wording_.wpm())
        return;
    keyer_->setSpeed(wpm);
    show(wording_.speed(wpm));
}

void KeyerControl::heard(const KeyerState& state) {
    show(wording_.hear(state));
}

void KeyerControl::showOn(QLabel& line, Announcement& announcement) {
    line_ = &line;
    announcement_ = &announcement;
    show(wording_.whole());
}

void KeyerControl::show(const KeyerLineView& view) {
    if (!line_)
        return;
    const QString text = WidgetText(view.line);
    // The whole line in the tooltip and for screen readers; the page shows what fits.
    line_->setText(line_->fontMetrics().elidedText(text, Qt::ElideRight, line_->width()));
    line_->setToolTip(text);
    SetAccessibleDescription(*line_, text);
    if (view.announcement && announcement_)
        announcement_->announce(WidgetText(*view.announcement));
}

void AttachKeyer(EntryPage& page, KeyerControl& keyer, bool withRadio,
                 const QString& programTitle) {
    if (!withRadio)
        page.sendsCw();
    // On the page's layout, so that it scrolls with the page on a small screen.
    auto* line = new QLabel(page.findChild<QWidget*>(QStringLiteral("EntryPageLayout")));
    line->setObjectName(QStringLiteral("KeyerLine"));
    line->setAccessibleName(QStringLiteral("keyer"));
    line->setGeometry(kLineGeometry);
    line->show();
    keyer.showOn(*line, *new Announcement(&page));

    static constexpr std::array<Qt::Key, kCwMessageCount> kKeys{Qt::Key_F1, Qt::Key_F2, Qt::Key_F3,
                                                                Qt::Key_F4, Qt::Key_F5, Qt::Key_F6,
                                                                Qt::Key_F7, Qt::Key_F8};
    for (std::size_t i = 0; i < kKeys.size(); ++i)
        AddWindowShortcut(page, QKeySequence(kKeys[i]),
                          [&page, &keyer, i] { keyer.sendMessage(i, page.cwValues()); });
    AddWindowShortcut(page, QKeySequence(Qt::Key_Escape), [&keyer] { keyer.stop(); });
    AddWindowShortcut(page, QKeySequence(Qt::Key_PageUp), [&keyer] { keyer.stepSpeed(1); });
    AddWindowShortcut(page, QKeySequence(Qt::Key_PageDown), [&keyer] { keyer.stepSpeed(-1); });
    for (ContactList* list : page.findChildren<ContactList*>())
        list->installEventFilter(new ListKeepsPageKeys(list));
    AddWindowShortcut(page, QKeySequence(Qt::CTRL | Qt::Key_K), [&page, &keyer, programTitle] {
        RunHandler(programTitle, [&page, &keyer, &programTitle] {
            CwMessagesDialog dialog(keyer.messages(), &page);
            if (ExecKeepingFocus(dialog) != QDialog::Accepted)
                return;
            keyer.useMessages(dialog.messages());
            if (const auto problem = RememberCwMessages(dialog.messages()))
                ShowMessage(WidgetText(*problem), programTitle, &page);
        });
    });
}

} // namespace tessarin
