// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/duplicate_notice.h"

namespace tessarin {

namespace {
constexpr int kShownMilliseconds = 8000;
}

DuplicateNotice::DuplicateNotice(QWidget& place)
    : QLabel(place.window(), Qt::ToolTip | Qt::WindowDoesNotAcceptFocus), place_(place) {
    setObjectName(QStringLiteral("DuplicateNotice"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setFont(place.font());
    setContentsMargins(2, 0, 2, 0);
    // The warning colours of a worked-before STATION: white on a dark red, far above 4.5:1.
    QPalette warning = palette();
    warning.setColor(QPalette::Window, QColor(0xb0, 0x00, 0x20));
    warning.setColor(QPalette::WindowText, Qt::white);
    setPalette(warning);
    setAutoFillBackground(true);
    hide_.setSingleShot(true);
    hide_.setInterval(kShownMilliseconds);
    connect(&hide_, &QTimer::timeout, this, &QWidget::hide);
}

void DuplicateNotice::showNotice(const QString& text) {
    setText(text);
    adjustSize();
    resize(width(), place_.height());
    move(place_.mapToGlobal(QPoint(0, 0)));
    show();
    hide_.start();
}

} // namespace tessarin
