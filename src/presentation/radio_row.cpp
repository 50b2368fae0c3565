// SPDX-License-Identifier: GPL-3.0-or-later
#include "presentation/radio_row.h"

#include <utility>

namespace tessarin {

RadioRow::RadioRow(std::string frequencyDescription, RadioState& radio)
    : frequencyDescription_(std::move(frequencyDescription)), radio_(radio) {}

void RadioRow::showStatus(RadioRowView& view, const RadioStatus& status) const {
    view.status = status.text;
    view.frequencyDescription = frequencyDescription_ + ", " + status.text;
}

RadioRowView RadioRow::hear(const RadioAnswer& answer, std::string_view reportHeld) {
    return write(radio_.hear(answer), reportHeld);
}

RadioRowView RadioRow::readSoFar(std::string_view reportHeld) const {
    return write(radio_.asChange(), reportHeld);
}

RadioRowView RadioRow::write(const RadioChange& change, std::string_view reportHeld) const {
    RadioRowView view;
    if (change.status)
        showStatus(view, *change.status);
    if (change.frequency && !frequencyTyping_)
        view.frequency = *change.frequency;
    // Only the report on offer follows the mode; one the operator typed stays.
    if (change.report && !reportTyped_ && reportHeld == change.report->replaced)
        view.report = std::string(change.report->offered);
    return view;
}

RadioRowView RadioRow::rowReady() {
    const RadioChange radioNow = radio_.forNextContact();
    reportTyped_ = false;
    frequencyTyping_ = false;
    RadioRowView view;
    if (radioNow.report)
        view.report = std::string(radioNow.report->offered);
    if (radioNow.frequency)
        view.frequency = *radioNow.frequency;
    return view;
}

} // namespace tessarin
