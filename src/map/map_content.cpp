// SPDX-License-Identifier: GPL-3.0-or-later
#include "map/map_content.h"

#include "formats/band.h"
#include "formats/locator.h"
#include "formats/typed_square.h"
#include "known_stations/distance_and_bearing.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tessarin {

namespace {

// Kilometres and degrees as the entry row's distance-and-bearing line gives them.
std::string KmAndDegrees(std::string_view own, const std::string& locator,
                         std::string_view between) {
    const std::optional<DistanceAndBearing> line = DistanceAndBearingBetween(own, locator);
    if (!line)
        return {};
    return std::to_string(line->km) + " km" + std::string(between) + std::to_string(line->degrees) +
           "°";
}

std::string Counted(std::size_t count, std::string_view one, std::string_view many) {
    return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

// What tells the last contact taken from another log's contact of the same place.
std::string IdentityOf(const Contact& contact) {
    return contact.serial + '\t' + contact.station + '\t' + contact.date + '\t' + contact.time;
}

} // namespace

void MapContent::restart(std::string_view ownLocator, std::span<const Contact> contacts) {
    ownLocator_ = SquareAsFiled(ownLocator);
    projection_.reset();
    if (const std::optional<GeoPoint> centre = LocatorCentre(ownLocator_))
        projection_.emplace(*centre);
    dots_.clear();
    spots_.clear();
    spotOfLocator_.clear();
    bands_.clear();
    worked_.clear();
    withoutLocator_ = 0;
    farthest_.reset();
    lastIdentity_.clear();
    placeTypedLocator();
    dots_.reserve(contacts.size());
    for (const Contact& contact : contacts)
        add(contact);
}

bool MapContent::follow(std::string_view ownLocator, std::span<const Contact> contacts) {
    const std::size_t known = contactCount();
    const bool sameLog = SquareAsFiled(ownLocator) == ownLocator_ && contacts.size() >= known &&
                         (known == 0 || IdentityOf(contacts[known - 1]) == lastIdentity_);
    if (!sameLog) {
        restart(ownLocator, contacts);
        return true;
    }
    for (std::size_t index = known; index < contacts.size(); ++index)
        add(contacts[index]);
    return contacts.size() != known;
}

void MapContent::add(const Contact& contact) {
    lastIdentity_ = IdentityOf(contact);
    const std::string square = SquareAsFiled(contact.square);
    const std::optional<GeoPoint> where = LocatorCentre(square);
    if (!where || !projection_) {
        ++withoutLocator_;
        return;
    }
    const BearingDistance polar = projection_->polar(*where);
    const std::size_t band = bandOf(contact);
    dots_.push_back({contact.station, LocatorText(square), contact.date, contact.time, polar,
                     PlaneOf(polar), band});
    worked_.insert(SquareOf(square));
    const auto [spot, isNew] = spotOfLocator_.try_emplace(
        dots_.back().locator + '\t' + std::to_string(band), spots_.size());
    if (isNew)
        spots_.push_back({dots_.back().at, 0, 0, band});
    spots_[spot->second].newest = dots_.size() - 1;
    ++spots_[spot->second].count;
    if (!farthest_ || polar.km > dots_[*farthest_].polar.km)
        farthest_ = dots_.size() - 1;
}

std::size_t MapContent::bandOf(const Contact& contact) {
    const Band* band = ReadFrequency(contact.frequency).band;
    const std::string name = band ? std::string(band->adif) : std::string("no band");
    const auto known = std::find(bands_.begin(), bands_.end(), name);
    if (known != bands_.end())
        return static_cast<std::size_t>(known - bands_.begin());
    bands_.push_back(name);
    return bands_.size() - 1;
}

void MapContent::setTypedLocator(std::string_view text) {
    typedText_ = SquareAsFiled(text);
    placeTypedLocator();
}

void MapContent::placeTypedLocator() {
    typed_.reset();
    const std::optional<GeoPoint> where = LocatorCentre(typedText_);
    if (!where || !projection_)
        return;
    const BearingDistance polar = projection_->polar(*where);
    typed_ = TypedLocator{LocatorText(typedText_), polar, PlaneOf(polar)};
}

void MapContent::setAntennaHeading(std::optional<double> degrees) {
    if (degrees && !std::isfinite(*degrees))
        degrees.reset();
    if (degrees) {
        *degrees = std::fmod(*degrees, 360.0);
        if (*degrees < 0)
            *degrees += 360;
    }
    heading_ = degrees;
}

std::optional<std::size_t> DotNear(const MapContent& content, const MapView& view, PixelPoint pixel,
                                   double reachPixels) {
    std::optional<std::size_t> nearest;
    double best = reachPixels * reachPixels;
    const std::vector<MapDot>& dots = content.dots();
    for (std::size_t index = 0; index < dots.size(); ++index) {
        const PixelPoint at = view.toPixel(dots[index].at);
        const double dx = at.x - pixel.x;
        const double dy = at.y - pixel.y;
        const double squared = dx * dx + dy * dy;
        if (squared <= best) {
            best = squared;
            nearest = index;
        }
    }
    return nearest;
}

std::string DotText(const MapContent& content, const MapDot& dot) {
    std::string text = dot.station + " " + dot.locator + " · ";
    if (content.bands().size() > 1)
        text += content.bands()[dot.band] + " · ";
    text += KmAndDegrees(content.ownLocator(), dot.locator, " · ");
    const std::string when =
        dot.date.empty() || dot.time.empty() ? dot.date + dot.time : dot.date + " " + dot.time;
    if (!when.empty())
        text += " · " + when;
    return text;
}

int CompassEighth(double bearing) {
    const double turned = std::fmod(bearing + 22.5, 360.0);
    return static_cast<int>((turned < 0 ? turned + 360 : turned) / 45) % 8;
}

std::string_view CompassEighthName(int eighth) {
    static constexpr std::array<std::string_view, 8> kNames = {
        "north", "north-east", "east", "south-east", "south", "south-west", "west", "north-west"};
    return kNames[static_cast<std::size_t>(eighth) % kNames.size()];
}

std::string MapSummary(const MapContent& content) {
    if (!content.projection())
        return "The map needs your grid square on the set-up page. " +
               Counted(content.contactCount(), "contact", "contacts") + " logged.";
    std::string text = "Map centred on " + LocatorText(content.ownLocator()) + ". " +
                       Counted(content.dots().size(), "contact", "contacts") + " in " +
                       Counted(content.workedSquares().size(), "square", "squares");
    if (content.withoutLocator() > 0)
        text += ", " + std::to_string(content.withoutLocator()) + " not a locator";
    text += ".";
    if (content.dots().empty())
        return text;
    if (content.bands().size() > 1) {
        std::vector<std::size_t> perBand(content.bands().size());
        for (const MapDot& dot : content.dots())
            ++perBand[dot.band];
        for (std::size_t band = 0; band < perBand.size(); ++band)
            text += (band == 0 ? " By band: " : ", ") + content.bands()[band] + " " +
                    std::to_string(perBand[band]);
        text += ".";
    }
    std::array<std::size_t, 8> eighths{};
    for (const MapDot& dot : content.dots())
        ++eighths[static_cast<std::size_t>(CompassEighth(dot.polar.bearing))];
    for (int eighth = 0; eighth < 8; ++eighth) {
        std::string name(CompassEighthName(eighth));
        if (eighth == 0)
            name[0] = 'N';
        text += (eighth == 0 ? " " : ", ") + name + " " +
                std::to_string(eighths[static_cast<std::size_t>(eighth)]);
    }
    const MapDot& far = content.dots()[*content.farthest()];
    text += ". Farthest " + far.station + " " + far.locator + ", " +
            KmAndDegrees(content.ownLocator(), far.locator, " at ") + ".";
    return text;
}

} // namespace tessarin
