// SPDX-License-Identifier: GPL-3.0-or-later
// The program's own message: the text and one OK button, under the program title, centred on
// the screen, blocking every window of the program while it is open. No icon and no sound.
#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>

class QFont;
class QMessageBox;

namespace tessarin {

class MessageDialog : public QDialog {
    Q_OBJECT
public:
    MessageDialog(const QString& text, const QString& caption, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void centreOnScreen();
};

// The text shortened, where it must be, so that a dialog showing it in `font` fits the screen of
// `anchor` (the primary screen without one) with room left for its buttons: a word wider than a
// dialog's text is cut in its middle with an ellipsis, then a line taking too many rows, then
// lines beyond what the screen's height takes. Text that fits is returned as it is.
QString TextFittingScreen(const QString& text, const QFont& font, const QWidget* anchor);

// The width a dialog needs for its caption to show whole in a window manager's title bar.
int TitleBarWidth(const QString& caption);

// The widest a dialog's text may be on the screen of `anchor` before it is wrapped.
int DialogTextWidth(const QFont& font, const QWidget* anchor);

// Sets the box's text, shortened to fit the screen (see TextFittingScreen).
void SetTextFittingScreen(QMessageBox& box, const QString& text);

// Runs a modal dialog; afterwards the window that had the focus is active again, with the focus
// where it was. Returns the dialog's result.
int ExecKeepingFocus(QDialog& dialog);

// Shows the message and returns once it is closed, with the focus back where it was.
void ShowMessage(const QString& text, const QString& caption, QWidget* parent);

} // namespace tessarin
