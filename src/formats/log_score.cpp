// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/log_score.h"

namespace tessarin {

namespace {

constexpr std::string_view kDot = " \u00b7 ";

std::string counted(std::size_t count, std::string_view one, std::string_view many) {
    return GroupedNumber(static_cast<long long>(count)) + " " +
           std::string(count == 1 ? one : many);
}

} // namespace

// Squares are read as the files take them (FieldTextOf), so the line claims what an export would.
void LogScore::restart(const EntrantHeader& header, std::span<const Contact> contacts) {
    score_ = ClaimedScore(FieldTextOf(header.values[EntrantHeader::kGridSquareSent]).text);
    byDistance_.clear();
    nextPlace_ = 0;
    const Contact* newest = nullptr;
    for (const Contact& contact : contacts) {
        if (IsInSavedLog(contact.state)) {
            count(nextPlace_, contact);
            newest = &contact;
        }
        ++nextPlace_;
    }
    showLast(newest);
}

ContactScore LogScore::count(std::size_t place, const Contact& contact) {
    const std::string locator = FieldTextOf(contact.square).text;
    const ContactScore score = score_.add(contact.station, locator);
    if (score.points > 0)
        byDistance_.emplace(std::pair(score.km, place), score_.scoreOf(contact.station, locator));
    return score;
}

void LogScore::showBest() {
    score_.setBest(byDistance_.empty() ? std::nullopt
                                       : std::optional<ScoredContact>(byDistance_.begin()->second));
}

ContactScore LogScore::add(const Contact& contact) {
    const ContactScore score = count(nextPlace_++, contact);
    showBest();
    return score;
}

void LogScore::remove(std::size_t place, const Contact& contact) {
    const std::string locator = FieldTextOf(contact.square).text;
    const ScoredContact scored = score_.scoreOf(contact.station, locator);
    score_.remove(contact.station, locator);
    byDistance_.erase(std::pair(scored.score.km, place));
    showBest();
}

void LogScore::putBack(std::size_t place, const Contact& contact) {
    count(place, contact);
    showBest();
}

void LogScore::showLast(const Contact* newest) {
    score_.setLast(newest ? std::optional<ScoredContact>(
                                score_.scoreOf(newest->station, FieldTextOf(newest->square).text))
                          : std::nullopt);
}

std::string GroupedNumber(long long value) {
    const std::string digits = std::to_string(value < 0 ? -value : value);
    std::string text;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            text += ',';
        text += digits[i];
    }
    return value < 0 ? "-" + text : text;
}

std::string ClaimedDistanceText(const ContactScore& score) {
    return score.points > 0 ? GroupedNumber(score.points) + " km" : std::string();
}

std::string ScoreLineText(const ClaimedScore& score) {
    std::string text = counted(score.contacts(), "contact", "contacts");
    text += kDot;
    text += score.hasOwnLocator()
                ? counted(static_cast<std::size_t>(score.points()), "point", "points")
                : "points need your grid square on the set-up page";
    text += kDot;
    text += counted(score.squares(), "square", "squares");
    if (score.unscored() > 0)
        text += std::string(kDot) + GroupedNumber(static_cast<long long>(score.unscored())) +
                " not a locator";
    if (const std::optional<ScoredContact>& best = score.best())
        text += std::string(kDot) + "best " + best->call + " " + best->locator + " " +
                ClaimedDistanceText(best->score);
    if (const std::optional<ScoredContact>& last = score.last()) {
        const std::string distance = ClaimedDistanceText(last->score);
        text += std::string(kDot) + "last " + last->call +
                (distance.empty() ? std::string(" no distance") : " " + distance);
    }
    return text;
}

std::vector<std::string> ClaimedScoreLines(const PreparedLog& log) {
    std::vector<std::string> lines;
    for (const BandScore& band : log.bands) {
        const ClaimedScore& score = band.score;
        std::string line = "Claimed score, " + std::string(band.band->adif) + ": " +
                           std::to_string(score.contacts()) + " contacts, " +
                           std::to_string(score.points()) + " points, " +
                           std::to_string(score.squares()) + " locator squares";
        if (const std::optional<ScoredContact>& best = score.best())
            line += ", best DX " + best->call + " " + best->locator + " " +
                    std::to_string(best->score.points) + " km";
        lines.push_back(std::move(line));
    }
    if (log.bands.size() > 1)
        lines.push_back("Claimed points, all bands: " + std::to_string(log.points()));
    if (log.contacts.empty())
        lines.push_back("Claimed score: no contacts");
    return lines;
}

} // namespace tessarin
