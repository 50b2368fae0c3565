// SPDX-License-Identifier: GPL-3.0-or-later
// Amateur bands and the band of a frequency as an operator types it.
#pragma once

#include <string>
#include <string_view>

namespace tessarin {

// One amateur band with its names in the three contest formats. EDI covers 50 MHz and up
// only; its name is empty below.
struct Band {
    double lowMhz;
    double highMhz;
    std::string_view edi;      // REG1TEST PBand: "144 MHz", "1,3 GHz"
    std::string_view adif;     // ADIF BAND: "2m", "23cm"
    std::string_view cabrillo; // Cabrillo band designator from 50 MHz up: "144", "1.2G"
    // The part of an EDI file name: "144MHz", "1.3GHz".
    std::string_view fileTag;
};

// A frequency read: its band and the frequency in MHz as a decimal text with a dot.
struct FrequencyReading {
    const Band* band = nullptr;
    std::string mhzText;
    double mhz = 0;
    // Why there is no band: empty when `band` is set.
    std::string problem;
};

// Reads a frequency typed as MHz, kHz or Hz ("144.300", "144300", "145", "1296,2",
// "144300000"), or with its unit ("432.2 MHz"); the unit is whichever puts the number on an
// amateur band. A number on no band, or on a band in two units ("3500": 80 m in kHz or 9 cm
// in MHz), gives no band and a problem that says why.
FrequencyReading ReadFrequency(std::string_view text);

} // namespace tessarin
