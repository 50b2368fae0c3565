// SPDX-License-Identifier: GPL-3.0-or-later
// A window icon as the window manager receives it (_NET_WM_ICON, as xprop prints it in 32c):
// images of width × height ARGB words. Two icons are alike when they carry the same sizes in the
// same order and each pixel differs at most by the rounding another processor's rasteriser
// makes, in a small share of the pixels; a wrong, shifted, scaled or missing image is not alike.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessarin::testing {

struct IconImage {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint32_t> pixels; // ARGB, row by row
};

// How far two renderings of the same icon may drift apart.
struct PixelTolerance {
    int stepsPerChannel = 2;              // in 0…255, on any of alpha, red, green, blue
    double shareOfPixelsDiffering = 0.02; // of each image's pixels, at any step
};

// The images of xprop's "_NET_WM_ICON = w, h, p, p, …" line; nullopt with *error when the text
// is not such a property (a size without its pixels included).
std::optional<std::vector<IconImage>> ParseIconProperty(std::string_view text, std::string* error);

// Empty when the icons are alike; otherwise what differs, in words.
std::string IconDifference(const std::vector<IconImage>& expected,
                           const std::vector<IconImage>& actual, PixelTolerance tolerance = {});

} // namespace tessarin::testing
