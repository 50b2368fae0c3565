// SPDX-License-Identifier: GPL-3.0-or-later
#include "map_drawing/map_picture.h"

#include "durable_files/safe_replace.h"
#include "export_plan/export_plan.h"
#include "map_drawing/map_svg_module.h"

#include <QBuffer>
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace tessarin {

namespace {

constexpr int kSmallestSide = 16;
constexpr int kLargestSide = 10000;

MapView FittedView(const MapContent& content, QSize size) {
    MapView view(size.width(), size.height());
    view.fit(content.farthestKm());
    return view;
}

std::optional<int> Side(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    if (value < kSmallestSide || value > kLargestSide)
        return std::nullopt;
    return value;
}

// Whether the memory left holds a copy of the pixels and the painter's own working room,
// asked of the allocator itself, which knows the process's limits.
bool RoomToDraw(std::size_t pixelBytes) {
    constexpr std::size_t kPainterRoom = 64 * 1024 * 1024;
    void* room = std::malloc(pixelBytes + kPainterRoom);
    std::free(room);
    return room != nullptr;
}

} // namespace

std::optional<PictureKind> PictureKindOf(const std::filesystem::path& path) {
    std::string ending = path.extension().string();
    std::transform(ending.begin(), ending.end(), ending.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (ending == ".png")
        return PictureKind::Png;
    if (ending == ".svg")
        return PictureKind::Svg;
    return std::nullopt;
}

std::optional<QSize> ReadPictureSize(const std::string& text) {
    const std::size_t by = text.find_first_of("xX");
    if (by == std::string::npos)
        return std::nullopt;
    const std::optional<int> width = Side(std::string_view(text).substr(0, by));
    const std::optional<int> height = Side(std::string_view(text).substr(by + 1));
    if (!width || !height)
        return std::nullopt;
    return QSize(*width, *height);
}

QImage MapImage(MapPainter& painter, const MapContent& content, QSize size) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // Qt's painter on an image that could not be allocated draws into nothing and crashes, and
    // with too little memory left it stalls; PNG's writing takes a second copy of the pixels.
    if (image.isNull() || !RoomToDraw(static_cast<std::size_t>(image.sizeInBytes())))
        throw MapRefusal("a picture of " + std::to_string(size.width()) + "x" +
                         std::to_string(size.height()) +
                         " pixels cannot be made: there is not enough memory for it; "
                         "choose a smaller size");
    QPainter onImage(&image);
    painter.paint(onImage, content, FittedView(content, size));
    return image;
}

std::string MapPictureBytes(MapPainter& painter, const MapContent& content, QSize size,
                            PictureKind kind) {
    QByteArray bytes;
    if (kind == PictureKind::Png) {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        MapImage(painter, content, size).save(&buffer, "PNG");
    } else {
        struct Drawing {
            MapPainter& painter;
            const MapContent& content;
            MapView view;
        } drawing{painter, content, FittedView(content, size)};
        SvgRequest request;
        request.size = size;
        request.title = QStringLiteral("Map of the contacts");
        request.description = QString::fromStdString(MapSummary(content));
        request.paint = [](QPainter& onSvg, void* context) {
            auto* what = static_cast<Drawing*>(context);
            what->painter.paint(onSvg, what->content, what->view);
        };
        request.context = &drawing;
        if (SvgWriter()(&request, &bytes) != 1)
            throw std::runtime_error("the SVG picture could not be drawn");
    }
    return bytes.toStdString();
}

void SaveMapPicture(MapPainter& painter, const MapContent& content, QSize size,
                    const std::filesystem::path& path, const std::filesystem::path& logFile) {
    const std::optional<PictureKind> kind = PictureKindOf(path);
    if (!kind)
        throw std::invalid_argument("the map is saved as .png or .svg");
    if (const std::optional<std::string> why = WhyNeverReplaced(path, logFile, "the map"))
        throw MapRefusal(*why);
    // Never written in place: a picture killed half-way would stay torn.
    ReplaceFileSafely(path, MapPictureBytes(painter, content, size, *kind), InPlace::Refused);
}

} // namespace tessarin
