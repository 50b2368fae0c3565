// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/page_font.h"

#include <QGuiApplication>
#include <QString>
#include <QStringList>

namespace tessarin {

QFont PageFont() {
    QFont font = QGuiApplication::font();
    font.setFamilies({QStringLiteral("Liberation Sans")});
    font.setPointSize(8);
    return font;
}

// QGuiApplication's setter, not QApplication's: the latter would also drop the fonts the
// desktop's theme gives single kinds of widget (menus, message labels, tooltips), and send every
// widget a font change for a font that resolves the same.
PageFontWhileBuilding::PageFontWhileBuilding() : desktopFont_(QGuiApplication::font()) {
    QGuiApplication::setFont(PageFont());
}

PageFontWhileBuilding::~PageFontWhileBuilding() {
    QGuiApplication::setFont(desktopFont_);
}

} // namespace tessarin
