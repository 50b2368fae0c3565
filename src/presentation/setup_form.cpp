// SPDX-License-Identifier: GPL-3.0-or-later
#include "presentation/setup_form.h"

#include <utility>

namespace tessarin {

EntrantHeader HeaderForBegin(HeaderFields typed) {
    return EntrantHeader{std::move(typed)};
}

} // namespace tessarin
