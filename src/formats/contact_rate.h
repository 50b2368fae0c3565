// SPDX-License-Identifier: GPL-3.0-or-later
// The rate on the score line: the contacts of the last 10 and the last 60 minutes, each as an
// hourly rate, from the contacts' stamps: the instants of real-time contacts against the clock,
// the typed times of retrospective ones against the newest typed time.
#pragma once

#include "core/contest_data.h"

#include <cstdint>
#include <span>
#include <string>

namespace tessarin {

struct ContactRate {
    int lastTenMinutesPerHour = 0; // six times the contacts of the last 10 minutes
    int lastHourPerHour = 0;       // the contacts of the last 60 minutes
    bool operator==(const ContactRate&) const = default;
};

// Real time: a contact counts while less than 10 (60) minutes have passed since its stamp's
// instant; a stamp ahead of the clock (the clock was set back) counts as just now. Contacts
// without an instant are left out. The log is read from its end until a contact an hour old.
ContactRate RealTimeRate(std::span<const Contact> contacts, std::int64_t nowUtcSeconds);

// Retrospective: minutes counted back from the newest contact's typed time, that minute
// included, so a contact logged 9 minutes before it counts in the last 10 minutes. A typed time
// later in the day than the contact after it lies on the day before (a log typed across
// midnight); times that are not a time of day are left out.
ContactRate TypedTimeRate(std::span<const Contact> contacts);

// "rate 48/h last 10 min · 35/h last hour".
std::string RateText(const ContactRate& rate);

} // namespace tessarin
