// SPDX-License-Identifier: GPL-3.0-or-later
// The score line below the contacts list: contacts, claimed points, locator squares, the best
// DX and the last contact's distance, as the rules word it. A named label, so that a screen
// reader can read it.
#pragma once

#include <QLabel>
#include <string>

namespace tessarin {

class ScoreLine : public QLabel {
    Q_OBJECT
public:
    explicit ScoreLine(QWidget* parent = nullptr);

    // The score line as the rules word it.
    void showScore(const std::string& line);
};

} // namespace tessarin
