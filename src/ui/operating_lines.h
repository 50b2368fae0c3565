// SPDX-License-Identifier: GPL-3.0-or-later
// The entry page's operating lines at its top left: the UTC clock, which contest periods are
// given in, and the radio's state as the radio's rules word it ("radio not answering: IO
// error"), shown without hovering. Neither takes the focus or speaks up on its own; a screen
// reader reads them by their names, "UTC time" and "radio".
#pragma once

#include <QDateTime>
#include <QLabel>
#include <QString>

class QTimer;

namespace tessarin {

// "HH:MM:SS" of the moment in UTC.
QString UtcClockText(const QDateTime& moment);

// A label showing UTC, moved on at each turn of the second.
class UtcClock : public QLabel {
    Q_OBJECT
public:
    explicit UtcClock(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void tick();

    QTimer* next_;
};

// The line for the radio's state: hidden until a radio is named, then showing each state as
// it comes, the whole of a long one in its tooltip.
class RadioLine : public QLabel {
    Q_OBJECT
public:
    explicit RadioLine(QWidget* parent = nullptr);
    void showState(const QString& state);
};

} // namespace tessarin
