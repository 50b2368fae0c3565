// SPDX-License-Identifier: GPL-3.0-or-later
// What the log takes from WSJT-X: a "QSO Logged" message as the row of a contact, every text on
// one line, the calls a decoded message names, and the calls whose highlight in WSJT-X follows
// the log's worked calls. Plain C++, no Qt.
#pragma once

#include "core/open_log.h"
#include "wsjtx/wsjtx_message.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tessarin::wsjtx {

// A contact made in WSJT-X, as the log's row: FREQ (MHz, three decimals), STATION the DX call,
// RPT the report sent, RCVD the report received and the exchange received, SQUARE the DX grid,
// NOTES the mode. The date and time are the log's to write, from `timeOn`.
struct TakenContact {
    TypedRow row;
    std::int64_t timeOn = 0;
    // The serial number WSJT-X's exchange sent named ("0012"), empty when it named none.
    std::string sentSerial;
};

// The contact of a QSO Logged message; none without a DX call.
std::optional<TakenContact> ContactOf(const QsoLogged& qso);

// The text on one line: each control character (line breaks and TABs included, C1 controls
// and the Unicode line and paragraph separators too) becomes a space, and the white space
// around the text goes.
std::string OneLine(std::string_view text);

// The UTC date and time of an instant as a contact typed from a UTC paper log holds them:
// "2027-01-03" and "14:07".
std::string UtcDateText(std::int64_t utcSeconds);
std::string UtcTimeText(std::int64_t utcSeconds);

// Whether the serial WSJT-X sent differs from the one the log gave ("0012" and "012" agree).
bool SerialsDiffer(std::string_view sentSerial, std::string_view loggedSerial);

// The calls a decoded message names ("PA3XYZ DL1ABC R 570012 JO62QM": PA3XYZ and DL1ABC),
// without words, reports and locators; a hashed call "<PA3XYZ>" as PA3XYZ.
std::vector<std::string> CallsInDecode(std::string_view text);

// The calls WSJT-X has shown, and which of them it draws highlighted as worked before; kept to
// the newest `capacity` calls, so a long night's decodes hold a bounded memory.
class WorkedHighlights {
public:
    using IsWorked = std::function<bool(const std::string& call)>;
    struct Changes {
        std::vector<std::string> highlight;
        std::vector<std::string> clear;
    };

    explicit WorkedHighlights(std::size_t capacity = 4096) : capacity_(capacity) {}

    // Calls WSJT-X showed: those worked and not highlighted yet are to be highlighted.
    std::vector<std::string> seen(const std::vector<std::string>& calls, const IsWorked& isWorked);
    // The log's worked calls changed (a contact logged or struck out): the calls shown whose
    // highlight no longer says what the log says.
    Changes recheck(const IsWorked& isWorked);
    // A new log, or WSJT-X started again: nothing is highlighted there any more.
    void forget();

private:
    struct Shown {
        bool highlighted = false;
        std::uint64_t lastSeen = 0;
    };
    void keepWithinCapacity();

    std::size_t capacity_;
    std::uint64_t clock_ = 0;
    std::unordered_map<std::string, Shown> shown_;
};

} // namespace tessarin::wsjtx
