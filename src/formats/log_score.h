// SPDX-License-Identifier: GPL-3.0-or-later
// The claimed score of the open log as it grows, and the texts that tell it: the one-line
// summary the entry page shows and the claim of an export, band by band.
#pragma once

#include "core/contest_data.h"
#include "formats/claimed_score.h"
#include "formats/prepared_log.h"

#include <span>
#include <string>
#include <vector>

namespace tessarin {

// Running totals over every contact of the log, all bands together, by the rules of the
// export: adding a contact costs the same however long the log is.
class LogScore {
public:
    // Counts afresh from the header's grid square and the contacts already logged.
    void restart(const EntrantHeader& header, std::span<const Contact> contacts);
    ContactScore add(const Contact& contact);

    const ClaimedScore& score() const { return score_; }

private:
    ClaimedScore score_{""};
};

// "63 contacts · 17,634 points · 52 squares · best UT5DV KN18DO 662 km · last LZ6Z 88 km";
// without a valid own locator the points give way to "points need your grid square on the
// set-up page", and contacts whose square is not a locator are counted ("2 not a locator").
// Points are claimed as the files claim them (the whole kilometres plus one); distances are in
// whole km, as the distance-and-bearing line and the map give them.
std::string ScoreLineText(const ClaimedScore& score);

// The distance of a contact that scored, in whole km, "88 km"; empty when it scored no points.
std::string ContactDistanceText(const ContactScore& score);

// What an export claims, one line per band, then the total over all bands when there are
// several: "Claimed score, 2m: 3 contacts, 520 points, 3 locator squares, best DX UT5DV KN18DO
// 662 km (663 points)", the best contact's points being what EDI's CODXC claims.
std::vector<std::string> ClaimedScoreLines(const PreparedLog& log);

// 17634 as "17,634".
std::string GroupedNumber(long long value);

} // namespace tessarin
