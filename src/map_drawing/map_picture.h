// SPDX-License-Identifier: GPL-3.0-or-later
// The map saved as a picture: PNG or SVG by the file's name, of a chosen size, fitted to the
// log's farthest contact, written as the log is (the old file stays whole until the new one is).
#pragma once

#include "map/map_content.h"
#include "map_drawing/map_painter.h"

#include <QImage>
#include <QSize>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

namespace tessarin {

enum class PictureKind { Png, Svg };

// By the name's ending, in any letter case: ".png" or ".svg"; none for any other.
std::optional<PictureKind> PictureKindOf(const std::filesystem::path& path);

// "1600x1200" as a size of 16 to 10,000 pixels each way; none for anything else.
std::optional<QSize> ReadPictureSize(const std::string& text);

// The map fitted to the farthest contact (or to a view given) at that size.
QImage MapImage(MapPainter& painter, const MapContent& content, QSize size);

// The picture's bytes. The SVG carries the map's summary as its description.
std::string MapPictureBytes(MapPainter& painter, const MapContent& content, QSize size,
                            PictureKind kind);

// A picture that is not written: nothing was.
class MapRefusal : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Writes the picture safely; throws FileWriteError as a save does, std::invalid_argument for a
// name that is neither .png nor .svg, and MapRefusal, before anything is drawn, for a file the
// map may never replace: the log saved as `logFile` or a recovery copy, by the name given or
// the file a link leads to, as for an export.
void SaveMapPicture(MapPainter& painter, const MapContent& content, QSize size,
                    const std::filesystem::path& path, const std::filesystem::path& logFile);

} // namespace tessarin
