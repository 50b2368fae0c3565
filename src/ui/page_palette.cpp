// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/page_palette.h"

#include <QPalette>
#include <QWidget>

namespace tessarin {

namespace {

constexpr QPalette::ColorGroup kGroups[] = {QPalette::Active, QPalette::Inactive,
                                            QPalette::Disabled};

void setInEveryGroup(QPalette& palette, QPalette::ColorRole role, const QColor& colour) {
    for (const QPalette::ColorGroup group : kGroups)
        palette.setColor(group, role, colour);
}

} // namespace

QPalette LightPagePalette() {
    const QColor face(239, 239, 239);
    QPalette palette;
    setInEveryGroup(palette, QPalette::Window, face);
    setInEveryGroup(palette, QPalette::WindowText, Qt::black);
    setInEveryGroup(palette, QPalette::Base, Qt::white);
    setInEveryGroup(palette, QPalette::AlternateBase, QColor(247, 247, 247));
    setInEveryGroup(palette, QPalette::Text, Qt::black);
    setInEveryGroup(palette, QPalette::PlaceholderText, QColor(112, 112, 112));
    setInEveryGroup(palette, QPalette::Button, face);
    setInEveryGroup(palette, QPalette::ButtonText, Qt::black);
    setInEveryGroup(palette, QPalette::BrightText, Qt::white);
    setInEveryGroup(palette, QPalette::Light, Qt::white);
    setInEveryGroup(palette, QPalette::Midlight, QColor(202, 202, 202));
    setInEveryGroup(palette, QPalette::Mid, QColor(184, 184, 184));
    setInEveryGroup(palette, QPalette::Dark, QColor(159, 159, 159));
    setInEveryGroup(palette, QPalette::Shadow, QColor(118, 118, 118));
    // Darker than the usual light-theme blue (3.7:1 against white), so selected text reads.
    setInEveryGroup(palette, QPalette::Highlight, QColor(38, 106, 158));
    setInEveryGroup(palette, QPalette::HighlightedText, Qt::white);
    setInEveryGroup(palette, QPalette::Link, QColor(0, 0, 238));
    setInEveryGroup(palette, QPalette::LinkVisited, QColor(85, 26, 139));
    setInEveryGroup(palette, QPalette::ToolTipBase, QColor(255, 255, 220));
    setInEveryGroup(palette, QPalette::ToolTipText, Qt::black);

    const QColor disabledText(120, 120, 120);
    for (const QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, disabledText);
    palette.setColor(QPalette::Disabled, QPalette::Base, face);
    palette.setColor(QPalette::Disabled, QPalette::Highlight, QColor(145, 145, 145));
    return palette;
}

void KeepLayoutColours(QWidget& page) {
    // The page's own palette marks as set the roles its layout gives.
    const QPalette laidOut = page.palette();
    QPalette complete = LightPagePalette();
    for (const QPalette::ColorGroup group : kGroups) {
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            const auto colourRole = static_cast<QPalette::ColorRole>(role);
            if (colourRole != QPalette::NoRole && laidOut.isBrushSet(group, colourRole))
                complete.setBrush(group, colourRole, laidOut.brush(group, colourRole));
        }
    }
    page.setPalette(complete);
}

} // namespace tessarin
