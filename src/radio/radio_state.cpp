// SPDX-License-Identifier: GPL-3.0-or-later
#include "radio/radio_state.h"

namespace tessarin {

namespace {

// Nothing when both modes are offered the same report (an unknown mode and SSB both "59").
std::optional<RadioChange::ReportOffer> OfferChange(RadioMode before, RadioMode now) {
    const std::string_view replaced = OfferedReport(before);
    const std::string_view offered = OfferedReport(now);
    if (replaced == offered)
        return std::nullopt;
    return RadioChange::ReportOffer{replaced, offered};
}

RadioMode LastMode(const std::optional<RadioReading>& reading) {
    return reading ? reading->mode : RadioMode::Unknown;
}

} // namespace

RadioChange RadioState::hear(const RadioAnswer& answer) {
    RadioChange update;
    if (status_ != answer.status) {
        status_ = answer.status;
        update.status = answer.status;
    }
    if (!answer.status.answering)
        readSinceAnswering_ = false;
    if (!answer.reading)
        return update;
    const RadioReading& reading = *answer.reading;
    if (!readSinceAnswering_ || !reading_ || reading_->frequency != reading.frequency)
        update.frequency = reading.frequency;
    update.report = OfferChange(LastMode(reading_), reading.mode);
    reading_ = reading;
    readSinceAnswering_ = true;
    return update;
}

RadioChange RadioState::asChange() const {
    RadioChange update;
    update.status = status_;
    if (reading_) {
        update.frequency = reading_->frequency;
        update.report = OfferChange(RadioMode::Unknown, reading_->mode);
    }
    return update;
}

RadioChange RadioState::forNextContact() const {
    RadioChange update;
    if (!reading_)
        return update;
    update.report = {OfferedReport(RadioMode::Unknown), OfferedReport(reading_->mode)};
    if (status_ && status_->answering)
        update.frequency = reading_->frequency;
    return update;
}

} // namespace tessarin
