// SPDX-License-Identifier: GPL-3.0-or-later
#include "map_drawing/map_svg_module.h"

#include <dlfcn.h>
#include <filesystem>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace tessarin {

namespace {

constexpr std::string_view kModuleName = "tessarin-map-svg.so";

struct LoadedWriter {
    WriteSvgFunction write = nullptr;
    std::string problem;
};

LoadedWriter Load() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    const std::optional<std::filesystem::path> found = SvgModulePath(error ? "" : program);
    if (!found)
        return {nullptr, "SVG cannot be written: the SVG module " + std::string(kModuleName) +
                             " is neither beside the program nor in " +
                             std::string(TESSARIN_INSTALLED_PLUGINS)};
    const std::filesystem::path& module = *found;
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

std::optional<std::filesystem::path> SvgModulePath(const std::filesystem::path& program) {
    // Only an absolute name: a relative one would be looked for from the working folder, where
    // anyone may have put a library of that name.
    std::vector<std::filesystem::path> places;
    if (program.is_absolute())
        places.push_back(program.parent_path().parent_path() / "lib" / "tessarin" / "plugins");
    places.emplace_back(TESSARIN_INSTALLED_PLUGINS);
    for (const std::filesystem::path& place : places) {
        const std::filesystem::path module = (place / kModuleName).lexically_normal();
        std::error_code error;
        if (module.is_absolute() && std::filesystem::is_regular_file(module, error))
            return module;
    }
    return std::nullopt;
}

WriteSvgFunction SvgWriter() {
    static const LoadedWriter loaded = Load();
    if (loaded.write == nullptr)
        throw std::runtime_error(loaded.problem);
    return loaded.write;
}

} // namespace tessarin
