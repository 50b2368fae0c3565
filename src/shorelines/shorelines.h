// SPDX-License-Identifier: GPL-3.0-or-later
// Coastlines and national borders from GSHHG's binned netCDF files (Debian's gmt-gshhg-low):
// the world in bins of 10° whose segments store their points as 16-bit steps from the bin's
// south-west corner. The netCDF library is loaded on the first read, never at start-up.
#pragma once

#include "map/map_grid.h"

#include <filesystem>
#include <string>

namespace tessarin {

inline constexpr const char* kGshhgFolder = "/usr/share/gmt-gshhg";

struct Shorelines {
    GeoLines coasts;  // the shore of land and sea (GSHHG level 1)
    GeoLines borders; // national borders (level 1 of the border file)
    // Why there are none (data or library missing, a file that cannot be read); empty when
    // they were read.
    std::string problem;
};

// Reads binned_GSHHS_l.nc and binned_border_l.nc in `folder` (low resolution: about 100,000
// points, a few megabytes once read). A missing border file costs only the borders.
Shorelines ReadShorelines(const std::filesystem::path& folder = kGshhgFolder);

// The lines of one binned file at one level; throws std::runtime_error with the reason.
GeoLines ReadBinnedLines(const std::filesystem::path& file, int level);

} // namespace tessarin
