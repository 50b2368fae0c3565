// SPDX-License-Identifier: GPL-3.0-or-later
// The one piece of the map that needs Qt SVG, built as a module of its own and loaded only when
// a map is saved as SVG, so the program never loads the SVG library at start-up.
#include "map_drawing/map_svg_module.h"

#include <QBuffer>
#include <QPainter>
#include <QSvgGenerator>

extern "C" __attribute__((visibility("default"))) int
TessarinWriteSvg(const tessarin::SvgRequest* request, QByteArray* bytes) {
    QBuffer buffer(bytes);
    if (!buffer.open(QIODevice::WriteOnly))
        return 0;
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(request->size);
    svg.setResolution(96); // a pixel of the picture is a pixel of a 96 dpi screen
    svg.setViewBox(QRect(QPoint(0, 0), request->size));
    svg.setTitle(request->title);
    svg.setDescription(request->description);
    QPainter painter(&svg);
    request->paint(painter, request->context);
    return painter.end() ? 1 : 0;
}
