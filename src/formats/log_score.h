// SPDX-License-Identifier: GPL-3.0-or-later
// The claimed score of the open log as it grows, and the texts that tell it: the one-line
// summary the entry page shows and the claim of an export, band by band.
#pragma once

#include "core/contest_data.h"
#include "formats/claimed_score.h"
#include "formats/prepared_log.h"

#include <cstddef>
#include <map>
#include <span>
#include <string>
#include <vector>

namespace tessarin {

// Running totals over every contact of the log, all bands together, by the rules of the
// export: adding a contact costs the same however long the log is.
// Correcting a contact costs about the same too: the contacts are known by their places in the
// log (the order they were given in, struck-out ones included), and the farthest one is kept in
// order of distance.
class LogScore {
public:
    // Counts afresh from the header's grid square and the contacts of the log in order, each at
    // its place; those not in the saved log (struck out) count nothing.
    void restart(const EntrantHeader& header, std::span<const Contact> contacts);
    // A contact logged after all the others.
    ContactScore add(const Contact& contact);
    // The contact at `place` leaves the totals (struck out, or before an edit) or comes into
    // them (restored, or as edited), as it stands in `contact`.
    void remove(std::size_t place, const Contact& contact);
    void putBack(std::size_t place, const Contact& contact);
    // The newest contact of the saved log, for the score line's "last", or none.
    void showLast(const Contact* newest);

    const ClaimedScore& score() const { return score_; }

private:
    struct Farthest {
        bool operator()(const std::pair<double, std::size_t>& a,
                        const std::pair<double, std::size_t>& b) const {
            return a.first != b.first ? a.first > b.first : a.second < b.second;
        }
    };
    ContactScore count(std::size_t place, const Contact& contact);
    void showBest();

    ClaimedScore score_{""};
    std::size_t nextPlace_ = 0;
    // The contacts that scored points, farthest first, the first of equals first.
    std::map<std::pair<double, std::size_t>, ScoredContact, Farthest> byDistance_;
};

// "63 contacts · 17,634 points · 52 squares · best UT5DV KN18DO 663 km · last LZ6Z 89 km";
// without a valid own locator the points give way to "points need your grid square on the
// set-up page", and contacts whose square is not a locator are counted ("2 not a locator").
// Distances are claimed as the files claim them: the whole kilometres plus one.
std::string ScoreLineText(const ClaimedScore& score);

// The distance a contact is claimed at, "89 km"; empty when it scored no points.
std::string ClaimedDistanceText(const ContactScore& score);

// What an export claims, one line per band, then the total over all bands when there are
// several: "Claimed score, 2m: 3 contacts, 520 points, 3 locator squares, best DX …".
std::vector<std::string> ClaimedScoreLines(const PreparedLog& log);

// 17634 as "17,634".
std::string GroupedNumber(long long value);

} // namespace tessarin
