// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop_integration.h"

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

// The built-in copy of the icon lives in the ui library; a static library's resources are
// registered by hand, from outside any namespace.
static void registerBuiltInIcon() {
    Q_INIT_RESOURCE(desktop);
}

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

} // namespace

void IntegrateWithDesktop(QApplication& application) {
    registerBuiltInIcon();
    loadToolkitTranslations(application);
    // The installed theme icon when there is one, else the copy built into the program.
    QApplication::setWindowIcon(
        QIcon::fromTheme(QStringLiteral("tessarin"), QIcon(QStringLiteral(":/tessarin.svg"))));
}

} // namespace tessarin
