// SPDX-License-Identifier: GPL-3.0-or-later
// The entry row following the radio, without a widget: given each answer of the radio (read into
// the radio's state, which decides what changed), what the row holds and what the operator has
// typed, it returns what to write into FREQ and RPT and what FREQ's tooltip and a screen reader
// are told. The page applies it.
#pragma once

#include "radio/radio_state.h"

#include <optional>
#include <string>
#include <string_view>

namespace tessarin {

struct RadioRowView {
    // FREQ takes this text.
    std::optional<std::string> frequency;
    // RPT takes this text.
    std::optional<std::string> report;
    // FREQ's tooltip, announced as it changes: "radio answering", "radio not answering: …".
    std::optional<std::string> status;
    // FREQ's description for a screen reader, with the status: "frequency, radio answering".
    std::optional<std::string> frequencyDescription;

    bool operator==(const RadioRowView&) const = default;
};

// What of the row the radio writes, and when. FREQ takes the radio's frequency unless the
// operator is typing there: typed since the row was made ready or since last leaving FREQ, and
// not yet left for another field. RPT takes the report for the radio's mode while it still holds
// the report offered before and the operator has not typed in it since the row was made ready. A
// row made ready for the next contact takes the radio's again, over whatever the operator typed.
class RadioRow {
public:
    // FREQ's description without the radio's status ("frequency"); `radio` is the radio's state,
    // read since start-up and outliving the row.
    RadioRow(std::string frequencyDescription, RadioState& radio);

    // The operator typed in FREQ or RPT (the other fields are not the radio's).
    void typedFrequency() { frequencyTyping_ = true; }
    void typedReport() { reportTyped_ = true; }
    // The operator left FREQ for another field or button of the page; leaving the window, or
    // opening a menu, is no leaving.
    void leftFrequency() { frequencyTyping_ = false; }

    // An answer of the radio, read into its state; `reportHeld` is what RPT holds now.
    RadioRowView hear(const RadioAnswer& answer, std::string_view reportHeld);
    // The radio as read so far, for a row that starts following it now.
    RadioRowView readSoFar(std::string_view reportHeld) const;
    // The row is ready for the next contact (a log opened, a contact entered): the radio as it is
    // now (RadioState::forNextContact).
    RadioRowView rowReady();

private:
    RadioRowView write(const RadioChange& change, std::string_view reportHeld) const;
    void showStatus(RadioRowView& view, const RadioStatus& status) const;

    std::string frequencyDescription_;
    RadioState& radio_;
    bool frequencyTyping_ = false;
    bool reportTyped_ = false;
};

} // namespace tessarin
