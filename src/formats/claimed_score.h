// SPDX-License-Identifier: GPL-3.0-or-later
// The claimed score of a VHF contest log, kept as running totals: adding a contact costs the
// same however long the log is.
#pragma once

#include "formats/locator.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace tessarin {

// What one contact scores.
struct ContactScore {
    bool locatorValid = false; // the square received is a locator
    double km = 0;             // 0 unless the locator and the own locator are valid
    long points = 0;           // whole km + 1; 0 without both locators
    bool newSquare = false;    // first contact in its four-character square
};

struct ScoredContact {
    std::string call;
    std::string locator; // in capitals when valid, as given otherwise
    ContactScore score;
};

class ClaimedScore {
public:
    // Distances count from the centre of the own locator; with no valid own locator every
    // contact scores 0 points (squares are still counted).
    explicit ClaimedScore(std::string_view ownLocator);

    bool hasOwnLocator() const { return own_.has_value(); }

    // Scores one contact and adds it to the totals.
    ContactScore add(std::string_view call, std::string_view locator);
    // What a contact scores, counting nothing (newSquare is whether it would be the first).
    ScoredContact scoreOf(std::string_view call, std::string_view locator) const;
    // Takes a contact added before out of the totals again (struck out, or edited and then added
    // as it now stands). Which contacts are the farthest and the last is the log's to say then.
    void remove(std::string_view call, std::string_view locator);
    void setBest(std::optional<ScoredContact> best) { best_ = std::move(best); }
    void setLast(std::optional<ScoredContact> last) { last_ = std::move(last); }
    // Takes a duplicate contact: it scores nothing, opens no square and is left out of the
    // totals, but it is the last contact.
    ContactScore addDuplicate(std::string_view call, std::string_view locator);

    // The contacts that count: duplicates left out.
    std::size_t contacts() const { return contacts_; }
    std::size_t duplicates() const { return duplicates_; }
    // Every contact taken, duplicates included: the records a file holds.
    std::size_t records() const { return contacts_ + duplicates_; }
    long long points() const { return points_; }
    std::size_t squares() const { return squares_.size(); }
    // Contacts whose square received is not a locator: they score 0.
    std::size_t unscored() const { return unscored_; }
    // The farthest contact (the first of equals); none before a contact scored. EDI's CODXC
    // claims its points (the whole kilometres plus one) as the distance.
    const std::optional<ScoredContact>& best() const { return best_; }
    const std::optional<ScoredContact>& last() const { return last_; }

private:
    std::optional<GeoPoint> own_;
    std::size_t contacts_ = 0;
    std::size_t duplicates_ = 0;
    long long points_ = 0;
    std::size_t unscored_ = 0;
    // Each square worked, with the number of contacts in it.
    std::unordered_map<std::string, std::size_t> squares_;
    std::optional<ScoredContact> best_;
    std::optional<ScoredContact> last_;
};

} // namespace tessarin
