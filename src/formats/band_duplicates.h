// SPDX-License-Identifier: GPL-3.0-or-later
// The duplicate rule of the contest files: a station counts once on each band. A contact with a
// station already worked on its band is a duplicate of that first contact, logged without points.
// The files, the check and the score line decide it here, so they always agree.
#pragma once

#include "formats/band.h"

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tessarin {

// The station as the log robots compare it: without the white space around it, in 7-bit
// ASCII, letters in capitals ("hg1z " and "HG1Z" are one station), and without the parts a
// prefix or suffix adds, which make no other call sign (HG1Z/P and HA/HG1Z are HG1Z).
std::string ContestCallKey(std::string_view station);

// A band a station was worked on, and the serial sent in that first contact.
struct WorkedOnBand {
    const Band* band = nullptr;
    std::string serial;
};

class BandDuplicates {
public:
    // Takes the log's next contact. Returns the first contact on the same band with the same
    // station when this one is a duplicate of it; none when it is the station's first on the
    // band (and from now on the one later contacts are duplicates of). A contact on no band,
    // or with no station, is never a duplicate and is not taken.
    std::optional<WorkedOnBand> add(const Band* band, std::string_view station,
                                    std::string_view serial);

    // The contact that was the station's first on `band` is gone from the log (struck out):
    // the station is no longer worked there. Nothing changes unless it was the first.
    void forget(const Band* band, std::string_view station, std::string_view serial);

    // The first contact with the station on `band`, if it was worked there.
    std::optional<WorkedOnBand> firstOn(const Band* band, std::string_view station) const;

    // Every band the station was worked on, in the order the log first used each band.
    std::vector<WorkedOnBand> bandsOf(std::string_view station) const;

    void reserve(std::size_t contacts) { first_.reserve(contacts); }
    void clear() {
        first_.clear();
        bands_.clear();
    }

private:
    // The serial of the first contact, by the call's key and the band: one entry a contact,
    // its key short enough to need no allocation of its own for most calls.
    std::unordered_map<std::string, std::string> first_;
    std::vector<const Band*> bands_; // in the order the log first used them
};

// "144 MHz", "1,3 GHz" as the EDI files name a band; "20m" for a band EDI does not take.
std::string BandName(const Band& band);

} // namespace tessarin
