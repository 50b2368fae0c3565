// SPDX-License-Identifier: GPL-3.0-or-later
// The score line below the contacts list: contacts, claimed points, locator squares, the best
// DX and the last contact's distance, by the rules of the export. A named label, so that a
// screen reader can read it.
#pragma once

#include <QLabel>

namespace tessarin {

class ClaimedScore;

class ScoreLine : public QLabel {
    Q_OBJECT
public:
    explicit ScoreLine(QWidget* parent = nullptr);

    void showScore(const ClaimedScore& score);
};

} // namespace tessarin
