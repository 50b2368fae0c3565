// SPDX-License-Identifier: GPL-3.0-or-later
// Hamlib, loaded only once a radio or a rotator is named: the program is not linked with it, since
// the library and what it links (USB, telescope and device-manager libraries among them) would
// weigh on every start-up, with a radio or without. Its own header gives the types.
#pragma once

#include <hamlib/rig.h>
#include <hamlib/rotator.h>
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
    // The radio's own keyer.
    decltype(&rig_send_morse) sendMorse = nullptr;
    decltype(&rig_stop_morse) stopMorse = nullptr;
    decltype(&rig_set_level) setLevel = nullptr;
};

// The Hamlib functions the rotator code calls.
struct HamlibRotatorFunctions {
    decltype(&rot_check_backend) checkBackend = nullptr;
    decltype(&rot_get_caps) getCaps = nullptr;
    decltype(&rot_init) init = nullptr;
    decltype(&rot_token_lookup) tokenLookup = nullptr;
    decltype(&rot_get_conf2) getConf = nullptr;
    decltype(&rot_set_conf) setConf = nullptr;
    decltype(&rot_open) open = nullptr;
    decltype(&rot_set_position) setPosition = nullptr;
    decltype(&rot_get_position) getPosition = nullptr;
    decltype(&rot_stop) stop = nullptr;
    decltype(&rot_close) close = nullptr;
    decltype(&rot_cleanup) cleanup = nullptr;
};

struct HamlibLibrary {
    // None when the library could not be loaded or lacks one of the functions.
    std::optional<HamlibFunctions> functions;
    // Present exactly when `functions` is.
    std::optional<HamlibRotatorFunctions> rotator;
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
