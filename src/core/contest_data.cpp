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

void ContactStore::commit(Contact contact) {
    if (const std::optional<std::size_t> serial = SerialNumber(contact.serial))
        highestSerial_ = std::max(highestSerial_, *serial);
    if (BlocksItsStation(contact.state))
        worked_.add(contact.station);
    if (IsInSavedLog(contact.state)) {
        savedPlaces_.push_back(entries_.size());
        contacts_.push_back(contact);
    }
    entries_.push_back(std::move(contact));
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
    if (BlocksItsStation(entry.state)) {
        worked_.remove(entry.station);
        worked_.add(contact.station);
    }
    if (const std::optional<std::size_t> index = savedIndexOf(place))
        contacts_[*index] = contact;
    entry = std::move(contact);
}

void ContactStore::setState(std::size_t place, ContactState state) {
    Contact& entry = entries_.at(place);
    if (entry.state == state)
        return;
    if (BlocksItsStation(entry.state) != BlocksItsStation(state)) {
        if (BlocksItsStation(state))
            worked_.add(entry.station);
        else
            worked_.remove(entry.station);
    }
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
    highestSerial_ = 0;
    worked_.clear();
}

void ContactStore::reserve(std::size_t contacts) {
    entries_.reserve(contacts);
    contacts_.reserve(contacts);
    savedPlaces_.reserve(contacts);
    worked_.reserve(contacts);
}

} // namespace tessarin
