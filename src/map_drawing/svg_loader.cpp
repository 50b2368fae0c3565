// SPDX-License-Identifier: GPL-3.0-or-later
#include "map_drawing/map_svg_module.h"

#include <dlfcn.h>
#include <filesystem>
#include <stdexcept>

namespace tessarin {

namespace {

struct LoadedWriter {
    WriteSvgFunction write = nullptr;
    std::string problem;
};

LoadedWriter Load() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    const std::filesystem::path module =
        program.parent_path() / ".." / "lib" / "tessarin" / "plugins" / "tessarin-map-svg.so";
    void* library = dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        const char* why = dlerror();
        return {nullptr, "SVG cannot be written: " + std::string(why ? why : module.string())};
    }
    auto write = reinterpret_cast<WriteSvgFunction>(dlsym(library, "TessarinWriteSvg"));
    if (write == nullptr)
        return {nullptr, "SVG cannot be written: " + module.string() + " is not Tessarin's"};
    return {write, {}};
}

} // namespace

WriteSvgFunction SvgWriter() {
    static const LoadedWriter loaded = Load();
    if (loaded.write == nullptr)
        throw std::runtime_error(loaded.problem);
    return loaded.write;
}

} // namespace tessarin
