// SPDX-License-Identifier: GPL-3.0-or-later
// Answers the modal dialogs of the program as the operator does (a key, a click, the close box)
// and tells what each dialog showed; plus typing key by key and finding a page's controls by
// their names.
#pragma once

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

namespace tessarin::testing {

inline const QString kTitle = QStringLiteral("Logbook");
inline constexpr int kDialogWaitMs = 5000;

// What the operator saw of a modal dialog before answering it.
struct SeenDialog {
    bool appeared = false;
    bool answered = false; // closed by the answer, not by the safety net
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons; // captions without mnemonics, sorted
    QString defaultButton;
    Qt::WindowModality modality = Qt::NonModal;
    QPoint centre;
    QSize frame; // the dialog's size with its frame
    // What a screen reader is given: the dialog's role and name, and the texts in it.
    QAccessible::Role role = QAccessible::NoRole;
    QString accessibleName;
    QStringList accessibleTexts;
};

inline void describeForScreenReaders(QWidget* dialog, SeenDialog& seen) {
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(dialog);
    if (!window)
        return;
    seen.role = window->role();
    seen.accessibleName = window->text(QAccessible::Name);
    for (int i = 0; i < window->childCount(); ++i) {
        const QAccessibleInterface* child = window->child(i);
        if (child && child->role() == QAccessible::StaticText &&
            !child->text(QAccessible::Name).isEmpty())
            seen.accessibleTexts << child->text(QAccessible::Name);
    }
}

// How the operator answers a dialog: a key, a click on the button with this caption, or the
// close box of its frame.
struct Answer {
    enum Kind { Key, Click, CloseBox } kind;
    Qt::Key key = Qt::Key_unknown;
    QString button;
};

inline Answer pressKey(Qt::Key key) {
    return {Answer::Key, key, {}};
}
inline Answer clickButton(const QString& caption) {
    return {Answer::Click, Qt::Key_unknown, caption};
}

inline QString withoutMnemonic(QString caption) {
    return caption.remove(u'&');
}

inline SeenDialog describe(QWidget* dialog) {
    SeenDialog seen;
    seen.appeared = true;
    seen.caption = dialog->windowTitle();
    seen.modality = dialog->windowModality();
    seen.centre = dialog->frameGeometry().center();
    seen.frame = dialog->frameGeometry().size();
    if (const auto* box = qobject_cast<QMessageBox*>(dialog)) {
        seen.text = box->text();
        seen.icon = box->icon();
    } else {
        for (const QLabel* label : dialog->findChildren<QLabel*>()) {
            if (!label->pixmap().isNull())
                seen.icon = QMessageBox::Information; // some icon, whichever
            else
                seen.text = label->text();
        }
    }
    for (const QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) {
        if (!button->isVisible())
            continue;
        seen.buttons << withoutMnemonic(button->text());
        const auto* push = qobject_cast<const QPushButton*>(button);
        if (push && push->isDefault())
            seen.defaultButton = withoutMnemonic(push->text());
    }
    seen.buttons.sort();
    describeForScreenReaders(dialog, seen);
    return seen;
}

inline void respond(QWidget* dialog, const Answer& answer) {
    switch (answer.kind) {
    case Answer::Key: {
        QWidget* target = dialog->focusWidget() ? dialog->focusWidget() : dialog;
        QTest::keyClick(target, answer.key);
        break;
    }
    case Answer::Click:
        for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) {
            if (withoutMnemonic(button->text()) == answer.button) {
                QTest::mouseClick(button, Qt::LeftButton);
                break;
            }
        }
        break;
    case Answer::CloseBox:
        dialog->close();
        break;
    }
}

// Runs the operator's action; answers the modal dialog it opens, as the operator would, and
// tells what the dialog showed. A dialog the answer does not close is closed after a while so
// that the test ends; `answered` is then false.
inline SeenDialog answerDialog(const Answer& answer, const std::function<void()>& operatorAction) {
    SeenDialog seen;
    QElapsedTimer waited;
    waited.start();
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog || !dialog->isVisible()) {
            if (waited.elapsed() > kDialogWaitMs)
                poll.stop();
            return;
        }
        poll.stop();
        seen = describe(dialog);
        seen.answered = true;
        respond(dialog, answer);
        // The safety net: a dialog the answer left open is closed so that the test goes on.
        QTimer::singleShot(kDialogWaitMs, dialog, [dialog, &seen] {
            if (dialog->isVisible()) {
                seen.answered = false;
                dialog->close();
            }
        });
    });
    poll.start();
    operatorAction();
    poll.stop();
    return seen;
}

// Fails the test unless the action opened a modal dialog that the answer closed.
#define ANSWER_DIALOG(seen, answer, action)                                                        \
    const SeenDialog seen = answerDialog(answer, action);                                          \
    QVERIFY2(seen.appeared, "no dialog appeared");                                                 \
    QVERIFY2(seen.answered, "the answer did not close the dialog")

// Types the text key by key into the widget, letters beyond ASCII included.
inline void typeText(QWidget* widget, const QString& text) {
    for (const QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClick(widget, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

template <typename Widget> Widget* child(QWidget& page, const char* name) {
    auto* found = page.findChild<Widget*>(QString::fromLatin1(name));
    if (!found)
        qFatal("%s has no %s", qPrintable(page.objectName()), name);
    return found;
}

} // namespace tessarin::testing
