// SPDX-License-Identifier: GPL-3.0-or-later
// The program's own message: the text and one OK button, under the program title, centred on
// the screen, blocking every window of the program while it is open. No icon and no sound.
#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>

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

// Runs a modal dialog; afterwards the window that had the focus is active again, with the focus
// where it was. Returns the dialog's result.
int ExecKeepingFocus(QDialog& dialog);

// Shows the message and returns once it is closed, with the focus back where it was.
void ShowMessage(const QString& text, const QString& caption, QWidget* parent);

} // namespace tessarin
