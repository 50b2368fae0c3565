// SPDX-License-Identifier: GPL-3.0-or-later
// Between the program and the SVG module (tessarin-map-svg.so): what a picture is to hold, and
// the loader. The module draws through the caller's painting function onto Qt SVG's generator.
#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>
#include <string>

class QPainter;

namespace tessarin {

struct SvgRequest {
    QSize size;
    QString title;
    QString description;
    void (*paint)(QPainter& painter, void* context) = nullptr;
    void* context = nullptr;
};

// The module's entry point: `int TessarinWriteSvg(const SvgRequest*, QByteArray*)`, 1 when the
// SVG was written into the bytes.
using WriteSvgFunction = int (*)(const SvgRequest*, QByteArray*);

// The entry point of the module beside the program (../lib/tessarin/plugins/tessarin-map-svg.so
// from the program's folder, in the build tree as installed), loaded the first time; throws
// std::runtime_error saying why it cannot be loaded.
WriteSvgFunction SvgWriter();

} // namespace tessarin
