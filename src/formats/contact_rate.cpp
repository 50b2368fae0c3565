// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/contact_rate.h"

#include "formats/civil_time.h"

#include <optional>

namespace tessarin {

namespace {

constexpr std::int64_t kTenMinutes = 10 * 60;
constexpr std::int64_t kHour = 60 * 60;
constexpr int kMinutesPerDay = 24 * 60;

ContactRate RateOf(int inTenMinutes, int inHour) {
    return {inTenMinutes * 6, inHour};
}

std::optional<int> MinuteOfDay(const Contact& contact) {
    const std::optional<ClockTime> time = ReadClockTime(contact.time);
    if (!time)
        return std::nullopt;
    return time->hour * 60 + time->minute;
}

} // namespace

ContactRate RealTimeRate(std::span<const Contact> contacts, std::int64_t nowUtcSeconds) {
    int inTen = 0;
    int inHour = 0;
    for (auto contact = contacts.rbegin(); contact != contacts.rend(); ++contact) {
        if (!contact->utcSeconds)
            continue;
        const std::int64_t age = nowUtcSeconds - *contact->utcSeconds;
        if (age >= kHour)
            break;
        ++inHour;
        if (age < kTenMinutes)
            ++inTen;
    }
    return RateOf(inTen, inHour);
}

ContactRate TypedTimeRate(std::span<const Contact> contacts) {
    int inTen = 0;
    int inHour = 0;
    int minutesBack = 0;
    std::optional<int> later; // the minute of day of the contact read before, going back
    for (auto contact = contacts.rbegin(); contact != contacts.rend(); ++contact) {
        const std::optional<int> minute = MinuteOfDay(*contact);
        if (!minute)
            continue;
        if (later) {
            int step = *later - *minute;
            if (step < 0)
                step += kMinutesPerDay; // it lies on the day before
            minutesBack += step;
        }
        later = minute;
        if (minutesBack >= 60)
            break;
        ++inHour;
        if (minutesBack < 10)
            ++inTen;
    }
    return RateOf(inTen, inHour);
}

std::string RateText(const ContactRate& rate) {
    return "rate " + std::to_string(rate.lastTenMinutesPerHour) + "/h last 10 min · " +
           std::to_string(rate.lastHourPerHour) + "/h last hour";
}

} // namespace tessarin
