// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/score_line.h"

namespace tessarin {

ScoreLine::ScoreLine(QWidget* parent) : QLabel(parent) {
    setAccessibleName(QStringLiteral("claimed score"));
    // A long line is cut at the label's end rather than widening the page.
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

void ScoreLine::showScore(const std::string& line) {
    // The text is UTF-8 whatever the locale, for its " · " separators.
    const QString text = QString::fromStdString(line);
    setText(text);
    setToolTip(text);
}

} // namespace tessarin
