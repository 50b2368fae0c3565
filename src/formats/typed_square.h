// SPDX-License-Identifier: GPL-3.0-or-later
// A typed square, SQUARE or the set-up page's grid square, read once for every rule that takes
// it: as the files carry it (FieldTextOf), so "KN04FL " is KN04FL and "KN05FÖ" is KN05FO.
#pragma once

#include <string>
#include <string_view>

namespace tessarin {

// The text FieldTextOf gives, which the export writes: the score line, the distance-and-bearing
// line, the check and the map read a typed square through this, so none of them takes as a
// locator what the files do not. IsLocator and LocatorCentre (locator.h) then read the result.
std::string SquareAsFiled(std::string_view typed);

} // namespace tessarin
