// SPDX-License-Identifier: GPL-3.0-or-later
// The radio and the rotator the command line names, in Hamlib's own words: the model number as
// `rigctl -l` or `rotctl -l` lists it, the device (a serial port, or host:port for one behind
// rigctld or rotctld) and the serial speed.
#pragma once

#include <optional>
#include <string>

namespace tessarin {

struct RigOptions {
    int model = 0;
    // Empty: Hamlib's default for the model.
    std::string device;
    std::optional<int> speed;
};

// The rotator that turns the antenna; the same words as the radio's.
struct RotatorOptions {
    int model = 0;
    // Empty: Hamlib's default for the model.
    std::string device;
    std::optional<int> speed;
};

// What keeps any radio or rotator from being driven: Hamlib cannot be loaded, in an operator's
// words; nothing when it can. The first call loads it, so call this only once a radio or a rotator
// is named.
std::optional<std::string> HamlibProblem();

// Whether Hamlib has a driver for this model number; false as well when Hamlib cannot be loaded.
bool IsKnownRigModel(int model);

// Whether Hamlib has a rotator driver for this model number; false as well when Hamlib cannot
// be loaded.
bool IsKnownRotatorModel(int model);

} // namespace tessarin
