// SPDX-License-Identifier: GPL-3.0-or-later
#include "presentation/station_hints.h"

#include "core/text_pieces.h"
#include "formats/locator.h"
#include "formats/log_score.h"
#include "formats/typed_square.h"

#include <algorithm>

namespace tessarin {

namespace {

// Read as the line reads it, in capitals as the directory holds it.
bool sameSquare(std::string_view typed, std::string_view known) {
    return LocatorText(SquareAsFiled(typed)) == known;
}

} // namespace

// Both squares are read as the score line and the files read them (SquareAsFiled: blanks around
// dropped, accents too), so the line measures the distance the score counts.
BearingLine BearingLineFor(std::string_view ownSquare, std::string_view square) {
    const std::string own = SquareAsFiled(ownSquare);
    const std::string station = SquareAsFiled(square);
    return {DistanceAndBearingBetween(own, station), DistanceAndBearingText(own, station)};
}

std::optional<KnownLocator> StationHints::known(std::string_view station) const {
    station = WithoutOuterSpaces(station);
    if (!known_ || station.empty())
        return std::nullopt;
    return known_->find(station);
}

StationHintsView StationHints::whileTyping(std::string_view station, std::string_view square,
                                           std::string_view ownSquare) const {
    StationHintsView view;
    view.line = BearingLineFor(ownSquare, square);
    if (const std::optional<KnownLocator> found = known(station)) {
        const bool differs =
            !WithoutOuterSpaces(square).empty() && !sameSquare(square, found->locator);
        view.knownLocator = (differs ? "known as " : "") + KnownLocatorText(*found);
    }
    return view;
}

StationHintsView StationHints::stationLeft(std::string_view station, std::string_view square,
                                           std::string_view ownSquare) {
    const std::optional<KnownLocator> found =
        WithoutOuterSpaces(square).empty() ? known(station) : std::nullopt;
    if (!found)
        return whileTyping(station, square, ownSquare);
    StationHintsView view = whileTyping(station, found->locator, ownSquare);
    view.fillSquare = found->locator;
    filled_ = FilledSquare{std::string(WithoutOuterSpaces(station)), found->locator};
    return view;
}

StationHintsView StationHints::stationChanged(std::string_view station, std::string_view square,
                                              std::string_view ownSquare) {
    if (filled_ && square != filled_->square)
        filled_.reset();
    station = WithoutOuterSpaces(station);
    if (!filled_ || station == filled_->station)
        return whileTyping(station, square, ownSquare);
    // Emptied for a call not known, the square still is the program's, not the operator's: the
    // next call it is corrected to fills it again.
    const std::optional<KnownLocator> found = known(station);
    filled_ = FilledSquare{std::string(station), found ? found->locator : std::string()};
    StationHintsView view = whileTyping(station, filled_->square, ownSquare);
    view.fillSquare = filled_->square;
    return view;
}

// The first few reasons, each as a terminal or a label can show it, and how many more: a folder
// of thousands of files of another kind must not make a line, a tooltip and a screen reader's
// news of megabytes, and a line break in a file's name must not break the line.
std::string RefusedKnownStationsText(const std::vector<std::string>& refused) {
    constexpr std::size_t kReasonsTold = 3;
    if (refused.empty())
        return {};
    std::string text = "Known stations: ";
    const std::size_t told = std::min(refused.size(), kReasonsTold);
    for (std::size_t i = 0; i < told; ++i)
        text += (i == 0 ? "" : "; ") + PrintableText(refused[i]);
    const std::size_t more = refused.size() - told;
    if (more > 0)
        text += "; and " + GroupedNumber(static_cast<long long>(more)) +
                (more == 1 ? " more file refused" : " more files refused");
    return text;
}

} // namespace tessarin
