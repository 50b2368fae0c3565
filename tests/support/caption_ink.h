// SPDX-License-Identifier: GPL-3.0-or-later
// Whether a label shows its whole caption, judged by ink: the label as it paints itself against
// its text painted with nothing around it. The frame, the margin and the indent all narrow the
// room a label leaves its text, and what does not fit is cut off at the right without a sign.
#pragma once

#include <QHash>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <algorithm>

namespace tessarin::testing {

// The colour most pixels of the area have.
inline QRgb BackgroundColour(const QImage& image, const QRect& area) {
    QHash<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[image.pixel(x, y)];
    return std::max_element(counts.constKeyValueBegin(), counts.constKeyValueEnd(),
                            [](const auto& a, const auto& b) { return a.second < b.second; })
        ->first;
}

// The number of pixel columns, from the first that holds ink to the last, within the area; ink
// is whatever differs from the background.
inline int InkWidth(const QImage& image, const QRect& area) {
    const QRgb background = BackgroundColour(image, area);
    int first = -1;
    int last = -1;
    for (int x = area.left(); x <= area.right(); ++x) {
        for (int y = area.top(); y <= area.bottom(); ++y) {
            if (image.pixel(x, y) != background) {
                if (first < 0)
                    first = x;
                last = x;
                break;
            }
        }
    }
    return first < 0 ? 0 : last - first + 1;
}

// True when all the ink of the caption lies inside the label's frame. At a device pixel ratio
// of 1, as the page tests run.
inline bool ShowsWholeCaption(QLabel& label) {
    // Painted as on the page: over the page's background, with its frame.
    const QImage shown = label.grab().toImage();

    const int margin = 20;
    QImage free(label.fontMetrics().horizontalAdvance(label.text()) + 2 * margin, label.height(),
                QImage::Format_ARGB32_Premultiplied);
    free.fill(Qt::white);
    {
        QPainter painter(&free);
        // Every attribute as the label has it: a painter on an image would take the ones the
        // label inherited (its resolve mask is empty when its font equals the application's)
        // from the application's default font instead.
        QFont font = label.font();
        font.setResolveMask(QFont::AllPropertiesResolved);
        painter.setFont(font);
        painter.drawText(QRect(margin, 0, free.width(), free.height()),
                         Qt::AlignLeft | Qt::AlignVCenter, label.text());
    }
    return InkWidth(shown, label.contentsRect()) == InkWidth(free, free.rect());
}

} // namespace tessarin::testing
