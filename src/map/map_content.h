// SPDX-License-Identifier: GPL-3.0-or-later
// What the map shows of the log, as data: each contact with a locator as a dot at its square's
// centre, the squares worked, the farthest contact, the locator being typed with its bearing
// and the antenna's heading, and the summary a screen reader is told.
#pragma once

#include "core/contest_data.h"
#include "map/map_projection.h"

#include <cstddef>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tessarin {

struct MapDot {
    std::string station;
    std::string locator; // in capitals, as logged
    std::string date;
    std::string time;
    BearingDistance polar;
    PlanePoint at;
    std::size_t band = 0; // its index in MapContent::bands()
};

// One place on the map where contacts lie: every contact of the same locator and band is drawn
// there.
struct MapSpot {
    PlanePoint at;
    std::size_t newest = 0; // the index of its newest dot
    std::size_t count = 0;
    std::size_t band = 0;
};

// The locator being typed on the entry row, where it is one.
struct TypedLocator {
    std::string locator;
    BearingDistance polar;
    PlanePoint at;
};

class MapContent {
public:
    // The log's own locator (the set-up page's grid square) and the contacts logged so far; each
    // square is read as the score line and the files read it (SquareAsFiled).
    void restart(std::string_view ownLocator, std::span<const Contact> contacts);
    // Takes the contacts the log gained since the last call; starts afresh when the log is
    // another one (another own locator, fewer contacts, or another contact where the last one
    // taken stood). Returns whether anything changed.
    bool follow(std::string_view ownLocator, std::span<const Contact> contacts);

    // Without a valid own locator there is no centre and nothing can be placed.
    const std::optional<AzimuthalProjection>& projection() const { return projection_; }
    const std::string& ownLocator() const { return ownLocator_; }
    const std::vector<MapDot>& dots() const { return dots_; }
    const std::vector<MapSpot>& spots() const { return spots_; }
    const std::set<std::string>& workedSquares() const { return worked_; }
    // The bands of the dots, in the order they were first worked: "2m", "70cm", and "no band"
    // for a FREQ on none. Each is drawn in a colour of its own.
    const std::vector<std::string>& bands() const { return bands_; }
    // Contacts whose SQUARE is not a locator: logged, but not on the map.
    std::size_t withoutLocator() const { return withoutLocator_; }
    std::size_t contactCount() const { return dots_.size() + withoutLocator_; }
    // The dot farthest from the centre (the first of equals); none without dots.
    std::optional<std::size_t> farthest() const { return farthest_; }
    double farthestKm() const { return farthest_ ? dots_[*farthest_].polar.km : 0; }

    // The entry row's SQUARE as typed: marked with its bearing line while it is a locator (and
    // from the moment the log gives the map its centre).
    void setTypedLocator(std::string_view text);
    const std::optional<TypedLocator>& typedLocator() const { return typed_; }
    // The antenna's heading in degrees, where a rotator tells it.
    void setAntennaHeading(std::optional<double> degrees);
    const std::optional<double>& antennaHeading() const { return heading_; }

private:
    void add(const Contact& contact);
    std::size_t bandOf(const Contact& contact);
    void placeTypedLocator();

    std::string ownLocator_;
    std::optional<AzimuthalProjection> projection_;
    std::vector<MapDot> dots_;
    std::vector<MapSpot> spots_;
    std::unordered_map<std::string, std::size_t> spotOfLocator_; // by locator and band
    std::vector<std::string> bands_;
    std::set<std::string> worked_;
    std::size_t withoutLocator_ = 0;
    std::optional<std::size_t> farthest_;
    // As typed, kept while there is no centre to place it from.
    std::string typedText_;
    std::optional<TypedLocator> typed_;
    std::optional<double> heading_;
    std::string lastIdentity_;
};

// The dot nearest to a pixel of the view, within `reachPixels`; the newest of dots that lie
// on the same spot.
std::optional<std::size_t> DotNear(const MapContent& content, const MapView& view, PixelPoint pixel,
                                   double reachPixels);

// "LZ6Z KN12PQ · 89 km · 123° · 12/05/2016 14:07": what pointing at a dot names, in whole km
// and degrees as the entry row's distance-and-bearing line tells them; on a map of several
// bands its band follows the locator ("LZ6Z KN12PQ · 70cm · 89 km …").
std::string DotText(const MapContent& content, const MapDot& dot);

// The eighth of the compass a bearing lies in, 0 north, 1 north-east, ... 7 north-west, each
// centred on its direction.
int CompassEighth(double bearing);
std::string_view CompassEighthName(int eighth);

// What a sighted operator sees, for a screen reader: "Map centred on KN22ID. 63 contacts in
// 52 squares. North 4, north-east 12, ... north-west 3. Farthest UT5DV KN18DO, 663 km at 76°."
// On several bands the contacts of each follow the count: "By band: 2m 50, 70cm 13."
std::string MapSummary(const MapContent& content);

} // namespace tessarin
