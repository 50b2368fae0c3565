// SPDX-License-Identifier: GPL-3.0-or-later
#include "durable_files/file_write_error.h"

#include <cstring>

namespace tessarin {

FileWriteError::FileWriteError(int systemError, SaveStep step)
    : std::runtime_error(std::strerror(systemError)), systemError_(systemError), step_(step) {}

} // namespace tessarin
