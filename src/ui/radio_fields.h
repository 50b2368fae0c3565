// SPDX-License-Identifier: GPL-3.0-or-later
// FREQ and RPT following the radio: the fields tell RadioRow each answer of the radio and what
// the operator types and leaves, and apply what RadioRow makes of it to FREQ, RPT and FREQ's
// tooltip and accessible description. Whether the radio answers is announced, never in a message
// that takes the focus.
#pragma once

#include "presentation/radio_row.h"

#include <QObject>
#include <QPointer>

class QLineEdit;

namespace tessarin {

class Announcement;
class RadioLine;

class RadioFields : public QObject {
    Q_OBJECT
public:
    // `radio` is the radio's state, read since start-up and outliving the fields.
    RadioFields(QLineEdit& frequency, QLineEdit& report, RadioState& radio,
                QObject* parent = nullptr);

    // The radio as read so far, for fields that start following it now.
    void showSoFar();
    // An answer of the radio, on the fields' thread, shown as RadioRow decides.
    void hear(const RadioAnswer& answer);
    // The row is ready for the next contact: at the start of a log and after each contact.
    void rowReady();
    // The radio's state goes onto this line too, from the next change on.
    void showStateOn(RadioLine& line);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void apply(const RadioRowView& view);

    QLineEdit& frequency_;
    QLineEdit& report_;
    Announcement* announcement_;
    QPointer<RadioLine> line_;
    RadioRow row_;
};

} // namespace tessarin
