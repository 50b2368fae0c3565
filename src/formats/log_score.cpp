// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/log_score.h"

#include "formats/typed_square.h"

namespace tessarin {

namespace {

constexpr std::string_view kDot = " \u00b7 ";

std::string counted(std::size_t count, std::string_view one, std::string_view many) {
    return GroupedNumber(static_cast<long long>(count)) + " " +
           std::string(count == 1 ? one : many);
}

} // namespace

// Squares are read as the files take them (SquareAsFiled), so the line claims what an export would.
void LogScore::restart(const EntrantHeader& header, std::span<const Contact> contacts) {
    header_ = header;
    ownLocator_ = SquareAsFiled(header.values[EntrantHeader::kGridSquareSent]);
    score_ = ClaimedScore(ownLocator_);
    bands_.clear();
    duplicates_.clear();
    duplicates_.reserve(contacts.size());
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
    showBest();
    showLast(newest);
}

BandTally& LogScore::tallyOf(const Band* band) {
    for (BandTally& tally : bands_) {
        if (tally.band == band)
            return tally;
    }
    bands_.push_back({band, ClaimedScore(ownLocator_)});
    return bands_.back();
}

ContactScore LogScore::count(std::size_t place, const Contact& contact) {
    const std::string locator = SquareAsFiled(contact.square);
    const Band* band = ReadFrequency(contact.frequency).band;
    ContactScore score;
    if (!band) {
        score = score_.add(contact.station, locator);
    } else {
        BandTally& tally = tallyOf(band);
        if (duplicates_.add(band, contact.station, contact.serial)) {
            tally.score.addDuplicate(contact.station, locator);
            return score_.addDuplicate(contact.station, locator);
        }
        tally.score.add(contact.station, locator);
        score = score_.add(contact.station, locator);
    }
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

bool LogScore::mayBeCountedAlone(const Contact& contact) const {
    if (score_.duplicates() > 0)
        return false;
    const Band* band = ReadFrequency(contact.frequency).band;
    const std::optional<WorkedOnBand> first = duplicates_.firstOn(band, contact.station);
    return !band || !first || first->serial == contact.serial;
}

bool LogScore::removed(std::size_t place, const Contact& contact) {
    const Band* band = ReadFrequency(contact.frequency).band;
    if (!mayBeCountedAlone(contact) || (band && !duplicates_.firstOn(band, contact.station)))
        return false;
    const std::string locator = SquareAsFiled(contact.square);
    if (band) {
        duplicates_.forget(band, contact.station, contact.serial);
        BandTally& tally = tallyOf(band);
        tally.score.remove(contact.station, locator);
        if (tally.score.records() == 0)
            std::erase_if(bands_, [band](const BandTally& each) { return each.band == band; });
    }
    const ScoredContact scored = score_.scoreOf(contact.station, locator);
    score_.remove(contact.station, locator);
    byDistance_.erase(std::pair(scored.score.km, place));
    return true;
}

void LogScore::change(std::size_t place, const Contact& before, const Contact& after,
                      std::span<const Contact> log) {
    const bool out = !IsInSavedLog(before.state) || removed(place, before);
    const bool in = !IsInSavedLog(after.state) || mayBeCountedAlone(after);
    if (!out || !in) {
        restart(header_, log);
        return;
    }
    if (IsInSavedLog(after.state))
        count(place, after);
    showBest();
    const Contact* newest = nullptr;
    for (auto contact = log.rbegin(); contact != log.rend() && !newest; ++contact) {
        if (IsInSavedLog(contact->state))
            newest = &*contact;
    }
    showLast(newest);
}

void LogScore::showLast(const Contact* newest) {
    if (!newest) {
        score_.setLast(std::nullopt);
        return;
    }
    ScoredContact last = score_.scoreOf(newest->station, SquareAsFiled(newest->square));
    score_.setLast(std::move(last));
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

std::string ContactDistanceText(const ContactScore& score) {
    return score.points > 0 ? GroupedNumber(WholeKm(score.km)) + " km" : std::string();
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
    if (score.duplicates() > 0)
        text += std::string(kDot) + counted(score.duplicates(), "duplicate", "duplicates");
    if (const std::optional<ScoredContact>& best = score.best())
        text += std::string(kDot) + "best " + best->call + " " + best->locator + " " +
                ContactDistanceText(best->score);
    if (const std::optional<ScoredContact>& last = score.last()) {
        const std::string distance = ContactDistanceText(last->score);
        text += std::string(kDot) + "last " + last->call +
                (distance.empty() ? std::string(" no distance") : " " + distance);
    }
    return text;
}

std::string ScoreLineText(const LogScore& score) {
    const std::vector<BandTally>& bands = score.bands();
    const ClaimedScore& all = score.score();
    if (bands.size() <= 1)
        return ScoreLineText(all);
    std::string text;
    std::size_t onBands = 0;
    for (const BandTally& band : bands) {
        if (!text.empty())
            text += " \u2014 ";
        text += std::string(band.band->adif) + " " +
                GroupedNumber(static_cast<long long>(band.score.contacts()));
        if (all.hasOwnLocator())
            text += std::string(kDot) + GroupedNumber(band.score.points()) + " pts";
        onBands += band.score.contacts();
    }
    if (!all.hasOwnLocator())
        text += std::string(kDot) + "points need your grid square on the set-up page";
    if (all.unscored() > 0)
        text += std::string(kDot) + GroupedNumber(static_cast<long long>(all.unscored())) +
                " not a locator";
    if (all.duplicates() > 0)
        text += std::string(kDot) + counted(all.duplicates(), "duplicate", "duplicates");
    if (all.contacts() > onBands)
        text += std::string(kDot) +
                GroupedNumber(static_cast<long long>(all.contacts() - onBands)) + " on no band";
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
                    std::to_string(WholeKm(best->score.km)) + " km (" +
                    std::to_string(best->score.points) + " points)";
        if (score.duplicates() > 0)
            line += ", " + std::to_string(score.duplicates()) +
                    (score.duplicates() == 1 ? " duplicate" : " duplicates") + " without points";
        lines.push_back(std::move(line));
    }
    if (log.bands.size() > 1)
        lines.push_back("Claimed points, all bands: " + std::to_string(log.points()));
    if (log.contacts.empty())
        lines.push_back("Claimed score: no contacts");
    return lines;
}

} // namespace tessarin
