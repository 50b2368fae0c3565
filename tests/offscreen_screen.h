// SPDX-License-Identifier: GPL-3.0-or-later
// Qt's offscreen platform with one screen of a given size and scale, as a desktop would have:
// its default screen is smaller than the pages' designed places, and a page that would not fit
// is moved.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

namespace tessarin::testing {

// Call before the application object is made. `fontDpi` 120 is a desktop scaled to 125 %.
inline void RunOnOffscreenScreen(int width, int height, int fontDpi = 96) {
    // Lives until the program ends; the platform reads the file when the application starts.
    static QTemporaryDir configDir;
    const QString path = configDir.filePath(QStringLiteral("screen.json"));
    QFile config(path);
    if (!config.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    config.write(QByteArray(R"({"screens": [{"name": "screen", "x": 0, "y": 0, "width": )") +
                 QByteArray::number(width) + R"(, "height": )" + QByteArray::number(height) +
                 "}]}");
    config.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(path));
    qputenv("QT_FONT_DPI", QByteArray::number(fontDpi));
}

} // namespace tessarin::testing
