// SPDX-License-Identifier: GPL-3.0-or-later
#include "icon_pixels.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace tessarin::testing {

namespace {

// The numbers after '=', separated by commas and blanks.
std::optional<std::vector<std::uint32_t>> Words(std::string_view text, std::string* error) {
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos) {
        *error = "no '=' after the property's name: the window has no icon";
        return std::nullopt;
    }
    std::vector<std::uint32_t> words;
    const char* at = text.data() + equals + 1;
    const char* end = text.data() + text.size();
    while (at < end) {
        if (*at == ' ' || *at == ',' || *at == '\n' || *at == '\t') {
            ++at;
            continue;
        }
        std::uint32_t word = 0;
        const auto [next, failure] = std::from_chars(at, end, word);
        if (failure != std::errc{}) {
            *error = "not a 32-bit number at character " + std::to_string(at - text.data());
            return std::nullopt;
        }
        words.push_back(word);
        at = next;
    }
    return words;
}

int Channel(std::uint32_t pixel, int shift) {
    return static_cast<int>((pixel >> shift) & 0xffU);
}

int LargestChannelStep(std::uint32_t a, std::uint32_t b) {
    int largest = 0;
    for (const int shift : {24, 16, 8, 0})
        largest = std::max(largest, std::abs(Channel(a, shift) - Channel(b, shift)));
    return largest;
}

std::string Size(const IconImage& image) {
    return std::to_string(image.width) + "x" + std::to_string(image.height);
}

std::string Sizes(const std::vector<IconImage>& images) {
    std::string sizes;
    for (const IconImage& image : images)
        sizes += (sizes.empty() ? "" : " ") + Size(image);
    return sizes.empty() ? "none" : sizes;
}

std::string ImageDifference(const IconImage& expected, const IconImage& actual,
                            PixelTolerance tolerance) {
    std::size_t differing = 0;
    for (std::size_t i = 0; i < expected.pixels.size(); ++i) {
        const int step = LargestChannelStep(expected.pixels[i], actual.pixels[i]);
        if (step > tolerance.stepsPerChannel)
            return "pixel (" + std::to_string(i % expected.width) + ", " +
                   std::to_string(i / expected.width) + ") differs by " + std::to_string(step) +
                   " steps in a channel, more than " + std::to_string(tolerance.stepsPerChannel);
        if (step > 0)
            ++differing;
    }
    const auto allowed = static_cast<std::size_t>(
        std::floor(tolerance.shareOfPixelsDiffering * static_cast<double>(expected.pixels.size())));
    if (differing > allowed)
        return std::to_string(differing) + " pixels differ, more than the " +
               std::to_string(allowed) + " that rounding may account for";
    return {};
}

} // namespace

std::optional<std::vector<IconImage>> ParseIconProperty(std::string_view text, std::string* error) {
    const auto words = Words(text, error);
    if (!words)
        return std::nullopt;
    std::vector<IconImage> images;
    std::size_t at = 0;
    while (at < words->size()) {
        if (words->size() - at < 2) {
            *error = "a width without its height at word " + std::to_string(at);
            return std::nullopt;
        }
        IconImage image{(*words)[at], (*words)[at + 1], {}};
        const std::uint64_t count = std::uint64_t{image.width} * image.height;
        if (count == 0 || count > words->size() - at - 2) {
            *error = "image " + Size(image) + " at word " + std::to_string(at) +
                     " is empty or longer than the property";
            return std::nullopt;
        }
        const auto first = words->begin() + static_cast<std::ptrdiff_t>(at + 2);
        image.pixels.assign(first, first + static_cast<std::ptrdiff_t>(count));
        images.push_back(std::move(image));
        at += 2 + count;
    }
    return images;
}

std::string IconDifference(const std::vector<IconImage>& expected,
                           const std::vector<IconImage>& actual, PixelTolerance tolerance) {
    if (Sizes(expected) != Sizes(actual))
        return "the sizes differ: expected " + Sizes(expected) + ", found " + Sizes(actual);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        if (std::string why = ImageDifference(expected[i], actual[i], tolerance); !why.empty())
            return "image " + Size(expected[i]) + ": " + why;
    }
    return {};
}

} // namespace tessarin::testing
