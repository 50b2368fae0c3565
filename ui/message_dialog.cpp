// SPDX-License-Identifier: GPL-3.0-or-later
#include "message_dialog.h"

#include "accessible_text.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace tessarin {

MessageDialog::MessageDialog(const QString& text, const QString& caption, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint) {
    setWindowTitle(caption);
    setWindowModality(Qt::ApplicationModal);
    // An alert, like a standard message box: screen readers read its text as it opens. (A
    // description of the same text would be read a second time.)
    InstallAccessibleRoles();

    auto* message = new QLabel(text, this);
    message->setObjectName(QStringLiteral("Message"));
    message->setTextFormat(Qt::PlainText);

    // Enter (default button), Space (focused button), Esc and the close box (reject) all close.
    // The toolkit's own OK, so that it follows the desktop's language like Yes and No do.
    auto* ok = new QPushButton(QCoreApplication::translate("QPlatformTheme", "OK"), this);
    ok->setObjectName(QStringLiteral("OK"));
    ok->setDefault(true);
    ok->setFocus();
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    buttonRow->addWidget(ok);
    buttonRow->addStretch();
    auto* column = new QVBoxLayout(this);
    column->addWidget(message);
    column->addLayout(buttonRow);
    column->setSizeConstraint(QLayout::SetFixedSize);
}

void MessageDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    centreOnScreen();
}

void MessageDialog::centreOnScreen() {
    const QWidget* anchor = parentWidget() ? parentWidget()->window() : nullptr;
    const QScreen* screen = anchor ? anchor->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // The frame is known once the dialog is shown; its centre goes to the screen's centre.
    QRect frame = frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
}

namespace {

void restoreFocus(const QPointer<QWidget>& hadFocus) {
    if (!hadFocus || !hadFocus->isVisible())
        return;
    hadFocus->setFocus(Qt::ActiveWindowFocusReason);
    // Not every window system gives the activation back when a modal dialog closes. Asked for
    // once the handler has run, so that a page the handler hid is not activated again.
    QTimer::singleShot(0, hadFocus, [hadFocus] {
        QWidget* window = hadFocus->window();
        if (window->isVisible() && !window->isActiveWindow())
            window->activateWindow();
    });
}

} // namespace

int ExecKeepingFocus(QDialog& dialog) {
    QPointer<QWidget> hadFocus = QApplication::focusWidget();
    // Opened before its page was active (right after BEGIN): the page gets the activation.
    if (!hadFocus && dialog.parentWidget())
        hadFocus = dialog.parentWidget()->window();
    const int result = dialog.exec();
    restoreFocus(hadFocus);
    return result;
}

void ShowMessage(const QString& text, const QString& caption, QWidget* parent) {
    MessageDialog dialog(text, caption, parent);
    ExecKeepingFocus(dialog);
}

} // namespace tessarin
