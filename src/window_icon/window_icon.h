// SPDX-License-Identifier: GPL-3.0-or-later
// The program's window icon as ready pixels, drawn from packaging/tessarin.svg when the program
// is built, so that showing the icon needs no icon theme, no SVG engine and no image decoder.
#pragma once

#include <cstdint>
#include <span>

namespace tessarin {

// One drawn size of the icon: premultiplied ARGB, one 32-bit 0xAARRGGBB word a pixel, rows top
// to bottom with no padding (what QImage::Format_ARGB32_Premultiplied holds).
struct WindowIconImage {
    int width;
    int height;
    const std::uint32_t* pixels;
};

// Smallest first: the sizes a window manager is handed for a scalable icon.
std::span<const WindowIconImage> WindowIconImages();

} // namespace tessarin
