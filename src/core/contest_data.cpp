// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/contest_data.h"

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

void ContactStore::commit(Contact contact) {
    worked_.add(contact.station);
    contacts_.push_back(std::move(contact));
}

void ContactStore::clear() {
    contacts_.clear();
    worked_.clear();
}

void ContactStore::reserve(std::size_t contacts) {
    contacts_.reserve(contacts);
    worked_.reserve(contacts);
}

} // namespace tessarin
