// SPDX-License-Identifier: GPL-3.0-or-later
// icon_compare EXPECTED ACTUAL: both files hold xprop's _NET_WM_ICON line. Exit 0 when the icons
// are alike (within another processor's rounding), 1 with the difference when not, 2 when a file
// cannot be read or is not such a property.
#include "icon_pixels.h"

#include <fstream>
#include <iostream>
#include <iterator>

namespace {

std::optional<std::vector<tessarin::testing::IconImage>> Read(const char* path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::cerr << path << ": cannot be read\n";
        return std::nullopt;
    }
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::string error;
    auto images = tessarin::testing::ParseIconProperty(text, &error);
    if (!images)
        std::cerr << path << ": " << error << "\n";
    return images;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: icon_compare EXPECTED ACTUAL\n";
        return 2;
    }
    const auto expected = Read(argv[1]);
    const auto actual = Read(argv[2]);
    if (!expected)
        return 2;
    if (!actual) {
        std::cout << "the window's icon cannot be read\n";
        return 1;
    }
    const std::string difference = tessarin::testing::IconDifference(*expected, *actual);
    if (!difference.empty()) {
        std::cout << difference << "\n";
        return 1;
    }
    return 0;
}
