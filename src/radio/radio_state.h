// SPDX-License-Identifier: GPL-3.0-or-later
// What the radio says at each try, and the radio's state: what of each answer changed it for the
// entry row, decided here once, for each answer as it comes, for a row that starts following the
// radio late and for a row made ready for the next contact. What a change writes into the row is
// RadioRow's (presentation/radio_row.h); the page only applies it.
#pragma once

#include "radio/radio_rules.h"

#include <optional>
#include <string>
#include <string_view>

namespace tessarin {

struct RadioReading {
    // As FREQ shows it, "144.300".
    std::string frequency;
    RadioMode mode = RadioMode::Unknown;

    bool operator==(const RadioReading&) const = default;
};

struct RadioStatus {
    bool answering = false;
    // In an operator's words: "radio answering", "radio not answering", with the reason
    // where one is known ("IO error", the device missing, no permission to use it).
    std::string text;

    bool operator==(const RadioStatus&) const = default;
};

// One try at the radio: whether it answered, and what it read when it did.
struct RadioAnswer {
    RadioStatus status;
    std::optional<RadioReading> reading;
};

// What the entry row is to change; a part left empty stays as it is.
struct RadioChange {
    struct ReportOffer {
        // The report offered until now, which RPT still holds unless the operator typed one.
        std::string_view replaced;
        std::string_view offered;

        bool operator==(const ReportOffer&) const = default;
    };

    // For FREQ, as FREQ shows it.
    std::optional<std::string> frequency = std::nullopt;
    std::optional<ReportOffer> report = std::nullopt;
    // To show and to tell: the radio started or stopped answering, or its reason changed.
    std::optional<RadioStatus> status = std::nullopt;

    bool operator==(const RadioChange&) const = default;
};

class RadioState {
public:
    // The change in this answer: a status unlike the last, a frequency unlike the last reading's
    // (or the first reading since the radio started answering again, which replaces what the
    // operator typed meanwhile), a mode whose report differs from the last one's.
    RadioChange hear(const RadioAnswer& answer);
    // Everything heard so far as one change, for a row that starts following the radio now:
    // it leaves the row as following every answer would have.
    RadioChange asChange() const;
    // What a row made ready for the next contact takes from the radio, over whatever the
    // operator typed: the report for the radio's mode, and its frequency while it answers.
    RadioChange forNextContact() const;
    // The radio's mode as last read; Unknown before the first reading.
    RadioMode mode() const { return reading_ ? reading_->mode : RadioMode::Unknown; }

private:
    std::optional<RadioStatus> status_;
    std::optional<RadioReading> reading_;
    // Since the radio last started answering; until then its frequency is a change even unchanged.
    bool readSinceAnswering_ = false;
};

} // namespace tessarin
