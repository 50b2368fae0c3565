// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/claimed_score.h"

namespace tessarin {

ClaimedScore::ClaimedScore(std::string_view ownLocator) : own_(LocatorCentre(ownLocator)) {}

ContactScore ClaimedScore::add(std::string_view call, std::string_view locator) {
    ContactScore score;
    ++contacts_;
    const std::optional<GeoPoint> centre = LocatorCentre(locator);
    ScoredContact scored{std::string(call), std::string(locator), {}};
    if (centre) {
        score.locatorValid = true;
        score.newSquare = squares_.insert(SquareOf(locator)).second;
        scored.locator = LocatorText(locator);
        if (own_) {
            score.km = DistanceKm(*own_, *centre);
            score.points = PointsForDistance(score.km);
            points_ += score.points;
        }
    } else {
        ++unscored_;
    }
    scored.score = score;
    if (score.points > 0 && (!best_ || score.km > best_->score.km))
        best_ = scored;
    last_ = std::move(scored);
    return score;
}

ContactScore ClaimedScore::addDuplicate(std::string_view call, std::string_view locator) {
    ++duplicates_;
    ContactScore score;
    ScoredContact scored{std::string(call), std::string(locator), {}};
    if (LocatorCentre(locator)) {
        score.locatorValid = true;
        scored.locator = LocatorText(locator);
    }
    scored.score = score;
    last_ = std::move(scored);
    return score;
}

} // namespace tessarin
