// SPDX-License-Identifier: GPL-3.0-or-later
// The notice of a duplicate logged without points: a small window under STATION that never
// takes the focus or the keys, so the operator types the next call on; it goes by itself after a
// few seconds, or when the next contact is logged. Screen readers hear it with STATION's news.
#pragma once

#include <QLabel>
#include <QTimer>

namespace tessarin {

class DuplicateNotice : public QLabel {
public:
    // Shown under `below` (the worked-before line), on the page's window.
    explicit DuplicateNotice(QWidget& below);

    void showNotice(const QString& text);

private:
    QWidget& below_;
    QTimer hide_;
};

} // namespace tessarin
