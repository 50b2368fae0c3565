// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/duplicate_notice.h"

namespace tessarin {

namespace {
constexpr int kShownMilliseconds = 8000;
}

DuplicateNotice::DuplicateNotice(QWidget& below)
    : QLabel(below.window(), Qt::ToolTip | Qt::WindowDoesNotAcceptFocus), below_(below) {
    setObjectName(QStringLiteral("DuplicateNotice"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setMargin(3);
    setFrameShape(QFrame::Box);
    // The warning of a worked-before STATION: white on a dark red, far above 4.5:1.
    setStyleSheet(QStringLiteral("QLabel { background: #b00020; color: white; }"));
    hide_.setSingleShot(true);
    hide_.setInterval(kShownMilliseconds);
    connect(&hide_, &QTimer::timeout, this, &QWidget::hide);
}

void DuplicateNotice::showNotice(const QString& text) {
    setText(text);
    adjustSize();
    move(below_.mapToGlobal(QPoint(0, below_.height())));
    show();
    hide_.start();
}

} // namespace tessarin
