// SPDX-License-Identifier: GPL-3.0-or-later
#include "station_hints.h"

#include "contest_export.h"
#include "locator.h"

namespace tessarin {

namespace {

std::string_view withoutOuterBlanks(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

bool sameSquare(std::string_view typed, std::string_view known) {
    typed = withoutOuterBlanks(typed);
    if (typed.size() != known.size())
        return false;
    for (std::size_t i = 0; i < typed.size(); ++i) {
        const char c = typed[i];
        const char upper = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
        if (upper != known[i])
            return false;
    }
    return true;
}

} // namespace

// Both squares are read as the score line and the files read them (FieldTextOf: blanks around
// dropped, accents too), so the line measures the distance the score counts.
BearingLine BearingLineFor(std::string_view ownSquare, std::string_view square) {
    const std::string own = FieldTextOf(ownSquare).text;
    const std::string station = FieldTextOf(square).text;
    return {DistanceAndBearingBetween(own, station), DistanceAndBearingText(own, station)};
}

std::optional<KnownLocator> StationHints::known(std::string_view station) const {
    station = withoutOuterBlanks(station);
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
            !withoutOuterBlanks(square).empty() && !sameSquare(square, found->locator);
        view.knownLocator = (differs ? "known as " : "") + KnownLocatorText(*found);
    }
    return view;
}

StationHintsView StationHints::stationLeft(std::string_view station, std::string_view square,
                                           std::string_view ownSquare) const {
    const std::optional<KnownLocator> found =
        withoutOuterBlanks(square).empty() ? known(station) : std::nullopt;
    if (!found)
        return whileTyping(station, square, ownSquare);
    StationHintsView view = whileTyping(station, found->locator, ownSquare);
    view.fillSquare = found->locator;
    return view;
}

std::string RefusedKnownStationsText(const std::vector<std::string>& refused) {
    if (refused.empty())
        return {};
    std::string text = "Known stations: ";
    for (std::size_t i = 0; i < refused.size(); ++i)
        text += (i == 0 ? "" : "; ") + refused[i];
    return text;
}

} // namespace tessarin
