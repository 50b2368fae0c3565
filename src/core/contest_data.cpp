// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/contest_data.h"

#include <algorithm>

namespace tessarin {

namespace {
constexpr std::size_t kSerialDigits = 3;
// 10000-01-01 00:00 UTC in seconds since 1970.
constexpr std::int64_t kEndOfYear9999 = 253402300800;
} // namespace

bool IsPlausibleInstant(std::int64_t utcSeconds) {
    return utcSeconds >= 0 && utcSeconds < kEndOfYear9999;
}

std::string SerialText(std::size_t number) {
    std::string digits = std::to_string(number);
    if (digits.size() < kSerialDigits)
        digits.insert(0, kSerialDigits - digits.size(), '0');
    return digits;
}

std::optional<std::size_t> SerialNumber(std::string_view text) {
    if (text.size() < kSerialDigits || text.size() > 18)
        return std::nullopt;
    std::size_t number = 0;
    for (const char digit : text) {
        if (digit < '0' || digit > '9')
            return std::nullopt;
        number = number * 10 + static_cast<std::size_t>(digit - '0');
    }
    if (number == 0 || SerialText(number) != text)
        return std::nullopt;
    return number;
}

void ContactStore::setRules(EntryRules rules) {
    rules_ = std::move(rules);
    std::vector<Contact> entries = std::move(entries_);
    clear();
    reserve(entries.size());
    for (Contact& contact : entries)
        commit(std::move(contact));
}

std::string ContactStore::nextSerial(std::string_view frequency) const {
    const auto found = highestOn_.find(rules_.bandOf(frequency).value_or(std::string()));
    return SerialText((found == highestOn_.end() ? 0 : found->second) + 1);
}

std::size_t ContactStore::firstOnBand(std::string_view station, std::string_view frequency,
                                      std::size_t except) const {
    const std::optional<std::string> band = rules_.bandOf(frequency);
    if (!band)
        return kNoPlace;
    const std::string key = rules_.stationKeyOf(station);
    if (key.empty())
        return kNoPlace; // no station: nothing it could duplicate
    const auto found = placesOf_.find(key);
    if (found == placesOf_.end())
        return kNoPlace;
    for (const std::size_t place : found->second) {
        if (place != except && BlocksItsStation(entries_[place].state) && bands_[place] == band)
            return place;
    }
    return kNoPlace;
}

bool ContactStore::isDuplicateAt(std::size_t place) const {
    const Contact& contact = entries_.at(place);
    const std::size_t first = firstOnBand(contact.station, contact.frequency);
    return first != kNoPlace && first < place && BlocksItsStation(contact.state);
}

std::vector<std::size_t> ContactStore::placesOf(std::string_view station) const {
    const auto found = placesOf_.find(rules_.stationKeyOf(station));
    return found == placesOf_.end() ? std::vector<std::size_t>() : found->second;
}

std::vector<WorkedBand> ContactStore::bandsOf(std::string_view station) const {
    std::vector<WorkedBand> worked;
    const auto found = placesOf_.find(rules_.stationKeyOf(station));
    if (found == placesOf_.end())
        return worked;
    for (const std::size_t place : found->second) {
        if (!BlocksItsStation(entries_[place].state) || !bands_[place])
            continue;
        const std::string& band = *bands_[place];
        const bool listed = std::any_of(worked.begin(), worked.end(), [&](const WorkedBand& known) {
            return known.band == band;
        });
        if (!listed)
            worked.push_back({band, entries_[place].serial});
    }
    return worked;
}

void ContactStore::index(std::size_t place) {
    const Contact& contact = entries_[place];
    bands_[place] = rules_.bandOf(contact.frequency);
    std::vector<std::size_t>& places = placesOf_[rules_.stationKeyOf(contact.station)];
    places.insert(std::lower_bound(places.begin(), places.end(), place), place);
}

void ContactStore::unindex(std::size_t place) {
    const auto found = placesOf_.find(rules_.stationKeyOf(entries_[place].station));
    if (found == placesOf_.end())
        return;
    std::vector<std::size_t>& places = found->second;
    places.erase(std::remove(places.begin(), places.end(), place), places.end());
    if (places.empty())
        placesOf_.erase(found);
}

void ContactStore::commit(Contact contact) {
    if (const std::optional<std::size_t> serial = SerialNumber(contact.serial)) {
        std::size_t& highest = highestOn_[rules_.bandOf(contact.frequency).value_or(std::string())];
        highest = std::max(highest, *serial);
    }
    if (IsInSavedLog(contact.state)) {
        savedPlaces_.push_back(entries_.size());
        contacts_.push_back(contact);
    }
    entries_.push_back(std::move(contact));
    bands_.emplace_back();
    index(entries_.size() - 1);
}

std::optional<std::size_t> ContactStore::savedIndexOf(std::size_t place) const {
    const auto found = std::lower_bound(savedPlaces_.begin(), savedPlaces_.end(), place);
    if (found == savedPlaces_.end() || *found != place)
        return std::nullopt;
    return static_cast<std::size_t>(found - savedPlaces_.begin());
}

void ContactStore::replace(std::size_t place, Contact contact) {
    Contact& entry = entries_.at(place);
    contact.serial = entry.serial;
    contact.state = entry.state;
    unindex(place);
    // Moved onto another band, its serial stands there too: the next one there counts on.
    if (const std::optional<std::size_t> serial = SerialNumber(contact.serial)) {
        std::size_t& highest = highestOn_[rules_.bandOf(contact.frequency).value_or(std::string())];
        highest = std::max(highest, *serial);
    }
    if (const std::optional<std::size_t> saved = savedIndexOf(place))
        contacts_[*saved] = contact;
    entry = std::move(contact);
    index(place);
}

void ContactStore::setState(std::size_t place, ContactState state) {
    Contact& entry = entries_.at(place);
    if (entry.state == state)
        return;
    const std::optional<std::size_t> index = savedIndexOf(place);
    entry.state = state;
    if (index && !IsInSavedLog(state)) {
        contacts_.erase(contacts_.begin() + static_cast<std::ptrdiff_t>(*index));
        savedPlaces_.erase(savedPlaces_.begin() + static_cast<std::ptrdiff_t>(*index));
    } else if (index) {
        contacts_[*index].state = state;
    } else if (IsInSavedLog(state)) {
        const auto at = std::lower_bound(savedPlaces_.begin(), savedPlaces_.end(), place);
        const auto offset = at - savedPlaces_.begin();
        savedPlaces_.insert(at, place);
        contacts_.insert(contacts_.begin() + offset, entry);
    }
}

void ContactStore::clear() {
    entries_.clear();
    contacts_.clear();
    savedPlaces_.clear();
    bands_.clear();
    placesOf_.clear();
    highestOn_.clear();
}

void ContactStore::reserve(std::size_t contacts) {
    entries_.reserve(contacts);
    contacts_.reserve(contacts);
    savedPlaces_.reserve(contacts);
    bands_.reserve(contacts);
    placesOf_.reserve(contacts);
}

} // namespace tessarin
