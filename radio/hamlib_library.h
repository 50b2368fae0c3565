// SPDX-License-Identifier: GPL-3.0-or-later
// Hamlib, loaded only once a radio is named: the program is not linked with it, since the
// library and what it links (USB, telescope and device-manager libraries among them) would
// weigh on every start-up, with a radio or without. Its own header gives the types.
#pragma once

#include <hamlib/rig.h>
#include <optional>
#include <string>

namespace tessarin {

// The Hamlib functions the radio code calls.
struct HamlibFunctions {
    decltype(&rig_set_debug) setDebug = nullptr;
    decltype(&rig_check_backend) checkBackend = nullptr;
    decltype(&rig_get_caps) getCaps = nullptr;
    decltype(&rig_init) init = nullptr;
    decltype(&rig_token_lookup) tokenLookup = nullptr;
    decltype(&rig_get_conf2) getConf = nullptr;
    decltype(&rig_set_conf) setConf = nullptr;
    decltype(&rig_open) open = nullptr;
    decltype(&rig_set_cache_timeout_ms) setCacheTimeoutMs = nullptr;
    decltype(&rig_get_freq) getFreq = nullptr;
    decltype(&rig_get_mode) getMode = nullptr;
    decltype(&rig_close) close = nullptr;
    decltype(&rig_cleanup) cleanup = nullptr;
    decltype(&rigerror) errorText = nullptr;
};

struct HamlibLibrary {
    // None when the library could not be loaded or lacks one of the functions.
    std::optional<HamlibFunctions> functions;
    // Why not, in an operator's words.
    std::string problem;
};

// Hamlib as the program loads it: the library the program was built against, by its shared
// object name, searched for as the dynamic linker searches. Loaded by the first call, from any
// thread, and kept to the end of the program; every later call gives the same answer.
const HamlibLibrary& Hamlib();

// The library in `file` (a shared object name or a path), loaded afresh; what Hamlib() does
// once.
HamlibLibrary LoadHamlib(const char* file);

} // namespace tessarin
