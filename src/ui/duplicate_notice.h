// SPDX-License-Identifier: GPL-3.0-or-later
// The notice of a duplicate logged without points: a small window over the worked-before line,
// which is empty once STATION is cleared for the next contact. It never takes the focus or the
// keys, so the operator types the next call on; it goes at the next key in STATION, after a few
// seconds, or when the next contact is logged. Screen readers hear it with STATION's news.
#pragma once

#include <QLabel>
#include <QTimer>

namespace tessarin {

class DuplicateNotice : public QLabel {
public:
    // Shown over `place` (the worked-before line), on the page's window.
    explicit DuplicateNotice(QWidget& place);

    void showNotice(const QString& text);

private:
    QWidget& place_;
    QTimer hide_;
};

} // namespace tessarin
