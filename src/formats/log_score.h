// SPDX-License-Identifier: GPL-3.0-or-later
// The claimed score of the open log as it grows, and the texts that tell it: the one-line
// summary the entry page shows and the claim of an export, band by band.
#pragma once

#include "core/contest_data.h"
#include "formats/band_duplicates.h"
#include "formats/claimed_score.h"
#include "formats/prepared_log.h"

#include <cstddef>
#include <map>
#include <span>
#include <string>
#include <vector>

namespace tessarin {

// What the contacts of one band claim.
struct BandTally {
    const Band* band = nullptr;
    ClaimedScore score;
};

// Running totals over every contact of the log, all bands together and band by band, by the
// rules of the export (a duplicate on its band scores nothing): adding a contact costs the same
// however long the log is. Correcting one costs about the same too: contacts are known by their
// places in the log (the order given, struck-out ones included), and the farthest is kept in
// order of distance; only a log holding duplicates is counted afresh, since taking out a first
// contact makes its duplicate count.
class LogScore {
public:
    // Counts afresh from the header's grid square and the contacts of the log in order, each at
    // its place; those not in the saved log (struck out) count nothing.
    void restart(const EntrantHeader& header, std::span<const Contact> contacts);
    // A contact logged after all the others.
    ContactScore add(const Contact& contact);
    // The contact at `place` changed from `before` to `after` (an edit, a strike-out or a
    // restore); `log` is every contact after the change, as restart takes them.
    void change(std::size_t place, const Contact& before, const Contact& after,
                std::span<const Contact> log);

    // All bands together; a contact whose FREQ is on no band counts here only.
    const ClaimedScore& score() const { return score_; }
    // Each band's claim, as its EDI file makes it, in the order the bands were first worked.
    const std::vector<BandTally>& bands() const { return bands_; }

private:
    struct Farthest {
        bool operator()(const std::pair<double, std::size_t>& a,
                        const std::pair<double, std::size_t>& b) const {
            return a.first != b.first ? a.first > b.first : a.second < b.second;
        }
    };
    BandTally& tallyOf(const Band* band);
    ContactScore count(std::size_t place, const Contact& contact);
    // The contact leaves the totals; false, with nothing changed, when it is a duplicate or may
    // have duplicates, whose part would change with it.
    bool removed(std::size_t place, const Contact& contact);
    bool mayBeCountedAlone(const Contact& contact) const;
    void showBest();
    void showLast(const Contact* newest);

    std::string ownLocator_;
    EntrantHeader header_;
    ClaimedScore score_{""};
    std::vector<BandTally> bands_;
    BandDuplicates duplicates_;
    std::size_t nextPlace_ = 0;
    // The contacts that scored points, farthest first, the first of equals first.
    std::map<std::pair<double, std::size_t>, ScoredContact, Farthest> byDistance_;
};

// "63 contacts · 17,634 points · 52 squares · best UT5DV KN18DO 662 km · last LZ6Z 88 km";
// without a valid own locator the points give way to "points need your grid square on the
// set-up page", and contacts whose square is not a locator are counted ("2 not a locator"), as
// are duplicates, which the contacts and points leave out ("1 duplicate"). Points are claimed as
// the files claim them (the whole kilometres plus one); distances are in whole km, as the
// distance-and-bearing line and the map give them.
std::string ScoreLineText(const ClaimedScore& score);

// The score line of a log: as above for a log on one band; on several, each band's contacts
// and points as its EDI file claims them, "2m 62 · 17,633 pts — 70cm 12 · 2,101 pts", then what
// the points need and the contacts that score nothing for want of a locator, as duplicates or
// for want of a band.
std::string ScoreLineText(const LogScore& score);

// The distance of a contact that scored, in whole km, "88 km"; empty when it scored no points.
std::string ContactDistanceText(const ContactScore& score);

// What an export claims, one line per band, then the total over all bands when there are
// several: "Claimed score, 2m: 3 contacts, 520 points, 3 locator squares, best DX UT5DV KN18DO
// 662 km (663 points)", the best contact's points being what EDI's CODXC claims.
std::vector<std::string> ClaimedScoreLines(const PreparedLog& log);

// 17634 as "17,634".
std::string GroupedNumber(long long value);

} // namespace tessarin
