// SPDX-License-Identifier: GPL-3.0-or-later
#include "radio/hamlib_library.h"

#include <dlfcn.h>
#include <utility>

namespace tessarin {
namespace {

std::string LoadProblem() {
    const char* error = dlerror();
    return std::string("Hamlib, the library that drives radios and rotators, cannot be loaded: ") +
           (error != nullptr ? error : "unknown error");
}

template <typename Function> bool Find(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

bool FindAll(void* library, HamlibFunctions& hamlib) {
    return Find(library, "rig_set_debug", hamlib.setDebug) &&
           Find(library, "rig_check_backend", hamlib.checkBackend) &&
           Find(library, "rig_get_caps", hamlib.getCaps) &&
           Find(library, "rig_init", hamlib.init) &&
           Find(library, "rig_token_lookup", hamlib.tokenLookup) &&
           Find(library, "rig_get_conf2", hamlib.getConf) &&
           Find(library, "rig_set_conf", hamlib.setConf) &&
           Find(library, "rig_open", hamlib.open) &&
           Find(library, "rig_set_cache_timeout_ms", hamlib.setCacheTimeoutMs) &&
           Find(library, "rig_get_freq", hamlib.getFreq) &&
           Find(library, "rig_get_mode", hamlib.getMode) &&
           Find(library, "rig_close", hamlib.close) &&
           Find(library, "rig_cleanup", hamlib.cleanup) &&
           Find(library, "rigerror", hamlib.errorText) &&
           Find(library, "rig_send_morse", hamlib.sendMorse) &&
           Find(library, "rig_stop_morse", hamlib.stopMorse) &&
           Find(library, "rig_set_level", hamlib.setLevel);
}

bool FindAll(void* library, HamlibRotatorFunctions& rotator) {
    return Find(library, "rot_check_backend", rotator.checkBackend) &&
           Find(library, "rot_get_caps", rotator.getCaps) &&
           Find(library, "rot_init", rotator.init) &&
           Find(library, "rot_token_lookup", rotator.tokenLookup) &&
           Find(library, "rot_get_conf2", rotator.getConf) &&
           Find(library, "rot_set_conf", rotator.setConf) &&
           Find(library, "rot_open", rotator.open) &&
           Find(library, "rot_set_position", rotator.setPosition) &&
           Find(library, "rot_get_position", rotator.getPosition) &&
           Find(library, "rot_stop", rotator.stop) && Find(library, "rot_close", rotator.close) &&
           Find(library, "rot_cleanup", rotator.cleanup);
}

} // namespace

HamlibLibrary LoadHamlib(const char* file) {
    // Every symbol bound now, so a library that lacks one fails here and not in the middle of a
    // read; kept to itself, so that none of its names stands in for one of the program's.
    void* library = dlopen(file, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr)
        return {std::nullopt, std::nullopt, LoadProblem()};
    HamlibFunctions hamlib;
    HamlibRotatorFunctions rotator;
    if (!FindAll(library, hamlib) || !FindAll(library, rotator)) {
        std::string problem = LoadProblem();
        dlclose(library);
        return {std::nullopt, std::nullopt, std::move(problem)};
    }
    // Never closed: its threads and its rigs may outlive any one caller.
    return {hamlib, rotator, {}};
}

const HamlibLibrary& Hamlib() {
    // A function-local static: loaded once, whichever thread asks first.
    static const HamlibLibrary library = LoadHamlib(TESSARIN_HAMLIB_SONAME);
    return library;
}

} // namespace tessarin
