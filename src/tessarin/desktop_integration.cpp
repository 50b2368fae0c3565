// SPDX-License-Identifier: GPL-3.0-or-later
#include "tessarin/desktop_integration.h"

#include "window_icon/window_icon.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QLibraryInfo>
#include <QLocale>
#include <QPixmap>
#include <QTranslator>

namespace tessarin {

namespace {

// Only the toolkit's own texts (Yes, No, OK, Cancel) follow the language; the program's texts
// stay as they are.
void loadToolkitTranslations(QApplication& application) {
    auto* translator = new QTranslator(&application);
    if (translator->load(QLocale::system(), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(translator);
    else
        delete translator;
}

// The icon from the pixels drawn when the program was built: no theme lookup, no SVG engine and
// no image decoder at start-up, and the same pixels the SVG engine would draw at these sizes.
QIcon builtInWindowIcon() {
    QIcon icon;
    for (const WindowIconImage& image : WindowIconImages()) {
        // Wraps the built-in words without copying them; they live as long as the program.
        const QImage pixels(reinterpret_cast<const uchar*>(image.pixels), image.width, image.height,
                            image.width * 4, QImage::Format_ARGB32_Premultiplied);
        icon.addPixmap(QPixmap::fromImage(pixels));
    }
    return icon;
}

} // namespace

void IntegrateWithDesktop(QApplication& application) {
    loadToolkitTranslations(application);
    QApplication::setWindowIcon(builtInWindowIcon());
}

} // namespace tessarin
