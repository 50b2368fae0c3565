// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/typed_square.h"

#include "formats/prepared_log.h"

namespace tessarin {

std::string SquareAsFiled(std::string_view typed) {
    return FieldTextOf(typed).text;
}

} // namespace tessarin
