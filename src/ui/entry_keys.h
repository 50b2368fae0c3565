// SPDX-License-Identifier: GPL-3.0-or-later
// Keys for an operator who logs for hours with the hands on the keyboard: Return presses what
// the mouse would, and the page's commands have shortcuts. Nothing here changes what a button
// does, and no button becomes a default button, so the pages look as they did.
#pragma once

#include <QKeySequence>
#include <functional>
#include <initializer_list>

class QAbstractButton;
class QLineEdit;
class QWidget;

namespace tessarin {

// Return or keypad Enter in any of the fields presses the button, exactly as a click does. A
// held key presses it once: the repeats of one key stroke never log a second contact.
void PressOnReturnIn(std::initializer_list<QLineEdit*> fields, QAbstractButton* button);

// Return or keypad Enter on a focused push button of the page presses it, as Space does.
void PressFocusedButtonsOnReturn(QWidget& page);

// The keys press the button from anywhere in its window, its line edits included (whatever the
// platform binds them to there); its tooltip names them. The caption
// stays as it is (no mnemonic), and the focus stays where it was.
void AddShortcut(QAbstractButton* button, const QKeySequence& keys);

// The keys run `action` from anywhere in the window, its line edits included; the focus stays
// where it was.
void AddWindowShortcut(QWidget& window, const QKeySequence& keys,
                       const std::function<void()>& action);

} // namespace tessarin
