// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/entry_keys.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QWidget>

namespace tessarin {

namespace {

bool isReturn(const QKeyEvent& key) {
    // Keypad Enter arrives as Key_Enter with the keypad modifier; Shift or Ctrl with Return is
    // left to the widget.
    const Qt::KeyboardModifiers others = key.modifiers() & ~Qt::KeypadModifier;
    return (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) && others == Qt::NoModifier;
}

// Presses a button on Return in the watched widgets: a given button, or else the watched
// button itself.
class ReturnPresses : public QObject {
public:
    ReturnPresses(QAbstractButton* button, QObject* parent) : QObject(parent), button_(button) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (!isReturn(*key))
            return false;
        QAbstractButton* button = button_ ? button_ : qobject_cast<QAbstractButton*>(watched);
        if (!button || !button->isEnabled())
            return false;
        if (!key->isAutoRepeat())
            button->click();
        return true;
    }

private:
    QAbstractButton* button_;
};

// Keeps the page's shortcut from the line edits: on X11 they claim Ctrl+E (end of line) and
// other Emacs keys for themselves, and a key a field claims never reaches the window.
class ShortcutBeforeFields : public QObject {
public:
    ShortcutBeforeFields(const QKeySequence& keys, QObject* parent)
        : QObject(parent), keys_(keys) {}

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::ShortcutOverride)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (QKeySequence(key->keyCombination()) != keys_)
            return false;
        // Not accepted, so the window's shortcut goes ahead.
        event->ignore();
        return true;
    }

private:
    QKeySequence keys_;
};

} // namespace

void PressOnReturnIn(std::initializer_list<QLineEdit*> fields, QAbstractButton* button) {
    auto* presses = new ReturnPresses(button, button);
    for (QLineEdit* field : fields)
        field->installEventFilter(presses);
}

void PressFocusedButtonsOnReturn(QWidget& page) {
    // A key event reaches only the focused widget, so each button presses itself.
    auto* presses = new ReturnPresses(nullptr, &page);
    for (QPushButton* button : page.findChildren<QPushButton*>())
        button->installEventFilter(presses);
}

void AddShortcut(QAbstractButton* button, const QKeySequence& keys) {
    // A shortcut of the button itself would move the focus to it and click it only after a
    // delay; this one clicks at once and leaves the focus in the field being typed.
    AddWindowShortcut(*button->window(), keys, [button] { button->click(); });
    button->setToolTip(keys.toString(QKeySequence::NativeText));
}

void AddWindowShortcut(QWidget& window, const QKeySequence& keys,
                       const std::function<void()>& action) {
    auto* shortcut = new QShortcut(keys, &window);
    shortcut->setContext(Qt::WindowShortcut);
    // One action per stroke, however long the keys are held.
    shortcut->setAutoRepeat(false);
    QObject::connect(shortcut, &QShortcut::activated, &window, action);
    auto* beforeFields = new ShortcutBeforeFields(keys, shortcut);
    for (QLineEdit* field : window.findChildren<QLineEdit*>())
        field->installEventFilter(beforeFields);
}

} // namespace tessarin
