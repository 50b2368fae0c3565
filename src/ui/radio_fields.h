// SPDX-License-Identifier: GPL-3.0-or-later
// FREQ and RPT following the radio: the fields tell RadioRow what the operator types and leaves,
// and apply what RadioRow makes of each change of the radio to FREQ, RPT and FREQ's tooltip and
// accessible description. Whether the radio answers is announced, never in a message that takes
// the focus.
#pragma once

#include "presentation/radio_row.h"

#include <QObject>

class QLineEdit;

namespace tessarin {

class Announcement;

class RadioFields : public QObject {
    Q_OBJECT
public:
    RadioFields(QLineEdit& frequency, QLineEdit& report, QObject* parent = nullptr);

    // A change of the radio (RadioState decides what changed), on the fields' thread, shown as
    // RadioRow decides.
    void show(const RadioChange& change);
    // The row is ready for the next contact: at the start of a log and after each contact.
    void rowReady(const RadioChange& radioNow);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void apply(const RadioRowView& view);

    QLineEdit& frequency_;
    QLineEdit& report_;
    Announcement* announcement_;
    RadioRow row_;
};

} // namespace tessarin
