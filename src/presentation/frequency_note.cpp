// SPDX-License-Identifier: GPL-3.0-or-later
#include "presentation/frequency_note.h"

#include "core/text_pieces.h"
#include "formats/band.h"

namespace tessarin {

namespace {

constexpr std::string_view kLeftOut = ": the contact would be left out of the contest files";

} // namespace

FrequencyNote FrequencyNoteFor(std::string_view frequency, std::string_view station) {
    if (WithoutOuterSpaces(frequency).empty()) {
        if (WithoutOuterSpaces(station).empty())
            return {};
        return {"no FREQ: not in the files", "FREQ is empty" + std::string(kLeftOut)};
    }
    const FrequencyReading reading = ReadFrequency(frequency);
    if (reading.band)
        return {};
    return {"FREQ on no band: not in the files",
            "FREQ " + QuotedValue(frequency) + " is " + reading.problem + std::string(kLeftOut)};
}

} // namespace tessarin
