// SPDX-License-Identifier: GPL-3.0-or-later
// What the entry row shows of the known stations and of the typed square, without a widget: the
// known locator beside the row while STATION is typed, SQUARE filled when the operator leaves
// STATION with SQUARE empty, and the distance-and-bearing line while SQUARE is typed. It only
// offers: a typed SQUARE is never overwritten, and nothing is ever refused.
#pragma once

#include "known_stations/distance_and_bearing.h"
#include "known_stations/known_stations.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessarin {

// The line beside the row that says where the station is from the own square. One piece, so
// that what else concerns pointing the antenna (a rotator's heading) joins it here and every
// page that shows the line shows it.
struct BearingLine {
    // When SQUARE and the own grid square are both locators; the locator is SQUARE's.
    std::optional<DistanceAndBearing> toStation;
    // What the line shows and a screen reader reads: "KN05FJ  233 km  127°"; what is missing
    // without a valid own square; empty while SQUARE holds no locator.
    std::string text;
};

struct StationHintsView {
    // Beside the row: "KN05FJ" or "KN05FJ, also KN05FK" for a known call, "known as KN05FJ"
    // when SQUARE holds another square; empty for a call not known.
    std::string knownLocator;
    // SQUARE takes this text, selected, so that typing replaces it.
    std::optional<std::string> fillSquare;
    BearingLine line;
};

class StationHints {
public:
    // Until known stations arrive (and for an operator who names none) nothing is known.
    void useKnownStations(std::shared_ptr<const KnownStations> known) { known_ = std::move(known); }
    bool knowsStations() const { return known_ != nullptr; }

    // While STATION or SQUARE is typed (every key), with the header's grid square.
    StationHintsView whileTyping(std::string_view station, std::string_view square,
                                 std::string_view ownSquare) const;
    // The operator leaves STATION for another field: an empty SQUARE takes the known locator.
    StationHintsView stationLeft(std::string_view station, std::string_view square,
                                 std::string_view ownSquare);
    // STATION changed (a key, a paste, a call typed over a refused one): a SQUARE still as it was
    // filled for another call takes this call's known locator, or is emptied when this call is
    // not known. A SQUARE the operator typed or changed is the operator's and stays.
    StationHintsView stationChanged(std::string_view station, std::string_view square,
                                    std::string_view ownSquare);
    // The row was made ready for the next contact: no square on it was filled for a call.
    void rowCleared() { filled_.reset(); }

private:
    std::optional<KnownLocator> known(std::string_view station) const;

    // The square filled and the call it was filled for, as STATION held it.
    struct FilledSquare {
        std::string station;
        std::string square;
    };

    std::shared_ptr<const KnownStations> known_;
    std::optional<FilledSquare> filled_;
};

BearingLine BearingLineFor(std::string_view ownSquare, std::string_view square);

// What the entry page tells of files of known stations that were refused, one line: the first
// three reasons and how many more were refused; empty when none was.
std::string RefusedKnownStationsText(const std::vector<std::string>& refused);

} // namespace tessarin
