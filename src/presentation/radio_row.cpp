// SPDX-License-Identifier: GPL-3.0-or-later
#include "presentation/radio_row.h"

#include <utility>

namespace tessarin {

RadioRow::RadioRow(std::string frequencyDescription)
    : frequencyDescription_(std::move(frequencyDescription)) {}

void RadioRow::showStatus(RadioRowView& view, const RadioStatus& status) const {
    view.status = status.text;
    view.frequencyDescription = frequencyDescription_ + ", " + status.text;
}

RadioRowView RadioRow::hear(const RadioChange& change, std::string_view reportHeld) {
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

RadioRowView RadioRow::rowReady(const RadioChange& radioNow) {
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
