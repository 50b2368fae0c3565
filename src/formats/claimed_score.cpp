// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/claimed_score.h"

namespace tessarin {

ClaimedScore::ClaimedScore(std::string_view ownLocator) : own_(LocatorCentre(ownLocator)) {}

ScoredContact ClaimedScore::scoreOf(std::string_view call, std::string_view locator) const {
    ScoredContact scored{std::string(call), std::string(locator), {}};
    ContactScore& score = scored.score;
    const std::optional<GeoPoint> centre = LocatorCentre(locator);
    if (!centre)
        return scored;
    score.locatorValid = true;
    score.newSquare = !squares_.contains(SquareOf(locator));
    scored.locator = LocatorText(locator);
    if (own_) {
        score.km = DistanceKm(*own_, *centre);
        score.points = PointsForDistance(score.km);
    }
    return scored;
}

ContactScore ClaimedScore::add(std::string_view call, std::string_view locator) {
    ScoredContact scored = scoreOf(call, locator);
    const ContactScore score = scored.score;
    ++contacts_;
    if (score.locatorValid)
        ++squares_[SquareOf(locator)];
    else
        ++unscored_;
    points_ += score.points;
    if (score.points > 0 && (!best_ || score.km > best_->score.km))
        best_ = scored;
    last_ = std::move(scored);
    return score;
}

void ClaimedScore::remove(std::string_view call, std::string_view locator) {
    const ContactScore score = scoreOf(call, locator).score;
    --contacts_;
    points_ -= score.points;
    if (!score.locatorValid) {
        --unscored_;
        return;
    }
    const auto square = squares_.find(SquareOf(locator));
    if (square != squares_.end() && --square->second == 0)
        squares_.erase(square);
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
