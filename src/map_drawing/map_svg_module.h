// SPDX-License-Identifier: GPL-3.0-or-later
// Between the program and the SVG module (tessarin-map-svg.so): what a picture is to hold, and
// the loader. The module draws through the caller's painting function onto Qt SVG's generator.
#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>
#include <filesystem>
#include <optional>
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

// Where the module is: beside the program (`program`, the real executable's absolute name, in
// ../lib/tessarin/plugins, in the build tree as installed), else in the folder the install puts
// it in, fixed at build time. Never a name relative to the working folder; none when neither
// holds it.
std::optional<std::filesystem::path> SvgModulePath(const std::filesystem::path& program);

// The entry point of the module SvgModulePath finds for the running program, loaded the first
// time; throws std::runtime_error saying why it cannot be loaded.
WriteSvgFunction SvgWriter();

} // namespace tessarin
