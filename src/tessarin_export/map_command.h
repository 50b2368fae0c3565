// SPDX-License-Identifier: GPL-3.0-or-later
// tessarin-export map: the map of a saved conlog.txt's contacts drawn as a PNG or SVG picture,
// without a display (Qt's offscreen platform).
#pragma once

#include <ostream>

namespace tessarin {

inline constexpr int kMapNotDrawn = 2;

// Runs the whole command: 0 when the picture was written, 2 for a usage error, a log that
// cannot be read or a picture that cannot be written.
int RunMapCommand(int argc, char* argv[], std::ostream& out, std::ostream& err);

} // namespace tessarin
