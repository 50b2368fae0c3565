// SPDX-License-Identifier: GPL-3.0-or-later
// The log checked before it is handed in, as a contest's log robot will check it: every problem
// at once, as data (what, where, wording), the header's first, then the contacts' in the log's
// order. Plain C++, no Qt; the log is only read.
#pragma once

#include "conlog/conlog_reader.h"
#include "core/contest_data.h"
#include "formats/civil_time.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tessarin {

// The contest period in UTC: a contact belongs to it from the minute it begins up to, and not
// including, the minute it ends (a contest from 14:00 to 14:00 ends before a contact at 14:00).
// An end not given is open.
struct ContestPeriod {
    std::optional<UtcMinute> begins;
    std::optional<UtcMinute> ends;
};

// What a problem is about; each contact can have one of each, several for text.
enum class CheckRule {
    EmptyHeaderValue,  // contest title, category of entry or date
    OwnCall,           // call sign sent that cannot be a call sign
    OwnLocator,        // grid square sent that is not a six-character locator
    UnreadableStamp,   // a date or time the export cannot turn into UTC
    OutsidePeriod,     // logged before the period begins or once it has ended
    TimeGoesBackwards, // before the contact above it, in a log whose times were typed
    Locator,           // SQUARE empty, not a locator, or not six characters
    SerialNumber,      // RCVD without a serial number received
    CallSign,          // STATION that cannot be a call sign
    SevenBitText,      // text the files get changed to 7-bit ASCII
    Frequency,         // FREQ on no amateur band
    UnreadLine,        // a line of the file that cannot be read back, so it is not checked
    Duplicate,         // a station already worked on the band: it scores nothing
};

struct CheckPlace {
    std::optional<std::size_t> headerValue; // 0 contest title … 7 grid square sent
    std::optional<std::size_t> contact;     // from 0, in the log's order
    std::string field; // "SQUARE", "call sign sent"; empty for a contact's time
    std::string label; // "header: grid square sent" or "012 LZ2HQ"
};

struct LogProblem {
    CheckRule rule = CheckRule::EmptyHeaderValue;
    CheckPlace place;
    std::string text; // for the operator, without the place: "SQUARE 'KN1' is not a locator"
};

struct LogCheck {
    std::vector<LogProblem> problems;
    std::size_t contacts = 0;
};

// Checks the header and the contacts. The contacts' instants are those of the export: a
// stamped UTC instant where the contact has one, else its date and time read by `reading`.
// Times going backwards count only where one of the two contacts had its time typed.
LogCheck CheckLog(const EntrantHeader& header, std::span<const Contact> contacts,
                  const ContestPeriod& period, const TimeReading& reading);

// Lists each line of the file that could not be read (ReadLogFileTextAround) as a problem, in
// its place among the contacts' problems, so that the rest of the log is still checked.
void ListUnreadLines(LogCheck& check, std::span<const UnreadLine> unread);

// The line the command prints: "header: contest title: empty", "012 LZ2HQ: SQUARE is empty".
std::string ProblemLine(const LogProblem& problem);

// "120 contacts checked: 3 problems found", "… no problems found".
std::string CheckSummary(const LogCheck& check);

// "2016-05-07 14:00 UTC".
std::string UtcMinuteText(const UtcMinute& minute);

// A period's end as typed: "2016-05-07T14:00", also with a space for the T or a closing Z.
std::optional<UtcMinute> ReadPeriodEnd(std::string_view text);
// "2016-05-07 14:00", as ReadPeriodEnd reads it back.
std::string PeriodEndText(const UtcMinute& minute);

// The period the export's check offers for a log: from the hour of its earliest contact, on the
// header's date where that reads as a date before the end, to the end of the hour of its latest
// contact (most contests begin and end on the hour), so it never ends before it begins, whatever
// the order of the contacts. Open where no contact's stamp can be read.
ContestPeriod OfferedPeriod(const EntrantHeader& header, std::span<const Contact> contacts,
                            const TimeReading& reading);

} // namespace tessarin
