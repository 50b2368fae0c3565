// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/message_dialog.h"

#include "ui/accessible_text.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace tessarin {

MessageDialog::MessageDialog(const QString& text, const QString& caption, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint) {
    setWindowTitle(caption);
    setWindowModality(Qt::ApplicationModal);
    // An alert, like a standard message box: screen readers read its text as it opens. (A
    // description of the same text would be read a second time.)
    InstallAccessibleRoles();

    const QString shown = TextFittingScreen(text, font(), parent);
    auto* message = new QLabel(shown, this);
    message->setObjectName(QStringLiteral("Message"));
    message->setTextFormat(Qt::PlainText);
    // A text wider than the screen allows is wrapped, as a message box wraps it.
    const int width = DialogTextWidth(font(), parent);
    if (QFontMetrics(font()).boundingRect(QRect(0, 0, 1 << 24, 1 << 24), 0, shown).width() >
        width) {
        message->setWordWrap(true);
        message->setFixedWidth(width);
    }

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
    // Wide enough for the caption beside the title bar's buttons: a short text ("DUPLICATE
    // CONTACT") made a box whose title the window manager cut off. The text stands in the middle.
    const int captionRoom =
        TitleBarWidth(caption) - 2 * style()->pixelMetric(QStyle::PM_LayoutLeftMargin);
    if (message->sizeHint().width() < captionRoom) {
        message->setMinimumWidth(captionRoom);
        message->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    }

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

int TitleBarWidth(const QString& caption) {
    // The title bars of the common desktops: the caption in bold, somewhat larger than the
    // desktop's text, between a window menu and up to three buttons of about 32 pixels.
    QFont title = QApplication::font("QMdiSubWindowTitleBar");
    title.setBold(true);
    if (title.pointSizeF() > 0)
        title.setPointSizeF(title.pointSizeF() * 1.25);
    return QFontMetrics(title).horizontalAdvance(caption) + 4 * 32 + 16;
}

namespace {

const QChar kEllipsis(0x2026);

// What a dialog's text may take on the screen: the width of a message box's wrapped text, and
// the height left once the caption, the margins and the row of buttons are counted.
struct TextRoom {
    int width;
    int rows;
};

const QScreen* screenOf(const QWidget* anchor) {
    const QWidget* window = anchor ? anchor->window() : nullptr;
    return window ? window->screen() : QGuiApplication::primaryScreen();
}

TextRoom roomOn(const QScreen* screen, const QFontMetrics& metrics) {
    const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 640, 480);
    // A message box wraps its text at no more than this width (at most 1,000 pixels).
    const int width = std::max(100, std::min(available.width() - 480, 1000) - 40);
    const int spareForButtonsAndFrame = 8 * metrics.lineSpacing() + 120;
    const int rows = std::max(3, (available.height() - spareForButtonsAndFrame) /
                                     std::max(1, metrics.lineSpacing()));
    return {width, rows};
}

// Cut in its middle to at most `width` pixels, with an ellipsis. A text far longer than any
// screen is first cut by characters (no character is narrower than a pixel), so that a
// megabyte is never measured whole.
QString cutToWidth(const QString& text, const QFontMetrics& metrics, int width) {
    QString shorter = text;
    const qsizetype keep = std::max(2, width);
    if (shorter.size() > 2 * keep)
        shorter = shorter.left(keep) + kEllipsis + shorter.right(keep);
    return metrics.elidedText(shorter, Qt::ElideMiddle, width, Qt::TextSingleLine);
}

// Every word at most the width of the text, so that word wrap can fold the line.
QString foldableLine(const QString& line, const QFontMetrics& metrics, int width) {
    QStringList words = line.split(u' ');
    for (QString& word : words) {
        if (word.size() > 8 && (word.size() > width || metrics.horizontalAdvance(word) > width))
            word = cutToWidth(word, metrics, width * 9 / 10);
    }
    return words.join(u' ');
}

} // namespace

QString TextFittingScreen(const QString& text, const QFont& font, const QWidget* anchor) {
    const QFontMetrics metrics(font);
    const TextRoom room = roomOn(screenOf(anchor), metrics);

    QStringList lines = text.split(u'\n');
    if (lines.size() > room.rows) {
        // The first lines and the last one: the question asked is at the end.
        const QString last = lines.last();
        lines = lines.mid(0, room.rows - 1);
        lines.last() = kEllipsis;
        lines << last;
    }
    // A wrapped line takes about its width over the text's width in rows; each may take its
    // share of the rows, and the text's wrapping is allowed a fifth more.
    const int rowsPerLine = std::max(1, room.rows / static_cast<int>(lines.size()));
    const int lineWidth = rowsPerLine * room.width * 4 / 5;
    for (QString& line : lines) {
        line = foldableLine(line, metrics, room.width);
        if (line.size() > lineWidth || metrics.horizontalAdvance(line) > lineWidth)
            line = cutToWidth(line, metrics, lineWidth);
    }
    return lines.join(u'\n');
}

int DialogTextWidth(const QFont& font, const QWidget* anchor) {
    return roomOn(screenOf(anchor), QFontMetrics(font)).width;
}

void SetTextFittingScreen(QMessageBox& box, const QString& text) {
    box.setText(TextFittingScreen(text, box.font(), box.parentWidget()));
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
