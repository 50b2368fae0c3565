// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/operating_lines.h"

#include "ui/accessible_text.h"

#include <QTimer>

namespace tessarin {

namespace {

void prepareLine(QLabel& line, const QString& name) {
    line.setAccessibleName(name);
    line.setTextFormat(Qt::PlainText);
    line.setWordWrap(false);
    line.setFocusPolicy(Qt::NoFocus);
    line.setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

// A little past the turn of the second, so that a timer woken a millisecond early still shows
// the new second.
constexpr int kPastTheSecondMs = 5;

} // namespace

QString UtcClockText(const QDateTime& moment) {
    return moment.toUTC().toString(QStringLiteral("HH:mm:ss"));
}

UtcClock::UtcClock(QWidget* parent) : QLabel(parent), next_(new QTimer(this)) {
    setObjectName(QStringLiteral("UtcClock"));
    prepareLine(*this, QStringLiteral("UTC time"));
    setToolTip(QStringLiteral("UTC time"));
    next_->setSingleShot(true);
    next_->setTimerType(Qt::PreciseTimer);
    connect(next_, &QTimer::timeout, this, &UtcClock::tick);
    tick();
}

void UtcClock::showEvent(QShowEvent* event) {
    QLabel::showEvent(event);
    tick();
}

void UtcClock::hideEvent(QHideEvent* event) {
    QLabel::hideEvent(event);
    next_->stop();
}

void UtcClock::tick() {
    const QDateTime now = QDateTime::currentDateTimeUtc();
    setText(UtcClockText(now));
    // Each tick is timed from the clock afresh, so the seconds never drift from it.
    if (isVisible())
        next_->start(1000 - now.time().msec() + kPastTheSecondMs);
}

RadioLine::RadioLine(QWidget* parent) : QLabel(parent) {
    setObjectName(QStringLiteral("RadioLine"));
    prepareLine(*this, QStringLiteral("radio"));
    hide();
}

void RadioLine::showState(const QString& state) {
    setText(state);
    setToolTip(state);
    SetAccessibleDescription(*this, state);
    show();
}

} // namespace tessarin
