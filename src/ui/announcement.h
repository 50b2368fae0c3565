// SPDX-License-Identifier: GPL-3.0-or-later
// A notification for screen readers, not drawn on the page: each announce() shows it anew, and
// screen readers speak a notification that appears. Used for news that comes without a move of
// the focus, such as a contact logged while the cursor stays in STATION.
#pragma once

#include <QString>
#include <QWidget>

namespace tessarin {

class Announcement : public QWidget {
    Q_OBJECT
public:
    explicit Announcement(QWidget* page);

    void announce(const QString& text);
};

} // namespace tessarin
