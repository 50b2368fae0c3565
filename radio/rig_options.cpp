// SPDX-License-Identifier: GPL-3.0-or-later
#include "rig_options.h"

#include <hamlib/rig.h>

namespace tessarin {

bool IsKnownRigModel(int model) {
    // Hamlib's own messages would go to the terminal while it looks the model up.
    rig_set_debug(RIG_DEBUG_NONE);
    if (model <= 0)
        return false;
    // Hamlib registers a model's driver only once something asks for that model.
    rig_check_backend(static_cast<rig_model_t>(model));
    return rig_get_caps(static_cast<rig_model_t>(model)) != nullptr;
}

} // namespace tessarin
