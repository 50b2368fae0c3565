// SPDX-License-Identifier: GPL-3.0-or-later
#include "radio/rig_options.h"

#include "radio/hamlib_library.h"

namespace tessarin {

std::optional<std::string> HamlibProblem() {
    const HamlibLibrary& hamlib = Hamlib();
    if (hamlib.functions)
        return std::nullopt;
    return hamlib.problem;
}

bool IsKnownRigModel(int model) {
    if (model <= 0)
        return false;
    const std::optional<HamlibFunctions>& hamlib = Hamlib().functions;
    if (!hamlib)
        return false;
    // Hamlib's own messages would go to the terminal while it looks the model up.
    hamlib->setDebug(RIG_DEBUG_NONE);
    // Hamlib registers a model's driver only once something asks for that model.
    hamlib->checkBackend(static_cast<rig_model_t>(model));
    return hamlib->getCaps(static_cast<rig_model_t>(model)) != nullptr;
}

bool IsKnownRotatorModel(int model) {
    if (model <= 0)
        return false;
    const HamlibLibrary& hamlib = Hamlib();
    if (!hamlib.functions || !hamlib.rotator)
        return false;
    hamlib.functions->setDebug(RIG_DEBUG_NONE);
    hamlib.rotator->checkBackend(static_cast<rot_model_t>(model));
    return hamlib.rotator->getCaps(static_cast<rot_model_t>(model)) != nullptr;
}

} // namespace tessarin
