// SPDX-License-Identifier: GPL-3.0-or-later
// Contest formats: a log's header and contacts, with their instants already in UTC, made ready
// for the files a contest or a logbook takes (EDI, ADIF, Cabrillo), with the claimed distance
// score. Plain C++ with no Qt; the writers return text and never touch a file.
#pragma once

#include "core/contest_data.h"
#include "formats/band.h"
#include "formats/band_duplicates.h"
#include "formats/civil_time.h"
#include "formats/claimed_score.h"
#include "formats/edi_station.h"
#include "formats/exchange.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace tessarin {

// Where a problem lies: a contact ("line 12" or "contact 3", as the caller names it) or one of
// the header's eight values (0 title … 7 grid square).
struct ProblemPlace {
    std::string contact;
    std::optional<std::size_t> headerValue;
    std::string field; // "RCVD", "SQUARE", "grid square", …
};

// The name of the header value as the set-up page shows it.
std::string_view HeaderValueName(std::size_t index);

// Where a problem lies, in words, for every message that names one: "<contact>, <field>" for
// a contact, `whole` for the log as a whole, and a header value as `headerValue` words it from
// its index and its name ("header, grid square sent", "line 8 (grid square sent)").
using HeaderValuePlace = std::function<std::string(std::size_t index, std::string_view name)>;
std::string PlaceText(const ProblemPlace& place, const std::string& whole,
                      const HeaderValuePlace& headerValue);

class ExportError : public std::runtime_error {
public:
    ExportError(ProblemPlace place, const std::string& why);
    const ProblemPlace& place() const { return place_; }
    const std::string& why() const { return why_; }

private:
    ProblemPlace place_;
    std::string why_;
};

struct ExportWarning {
    ProblemPlace place;
    std::string message;
};

// One contact of the log as logged, with the instant it was made in UTC.
struct LoggedContact {
    std::string place; // how messages name it
    UtcMinute utc;
    Contact values;
};

// The contacts of a log with their instants in UTC: a contact that kept the instant it was
// stamped at is taken at it; the date and time texts of any other are read by `reading`.
// `placeOf` names contact i (from 0) in messages. Throws ExportError, with the field DATE or
// TIME, for the first stamp that cannot be read.
std::vector<LoggedContact> LoggedContactsOf(std::span<const Contact> contacts,
                                            const TimeReading& reading,
                                            const std::function<std::string(std::size_t)>& placeOf);

// The instant contact `contact` was made in UTC, as LoggedContactsOf takes it: the stamped
// instant where it kept one, else its date and time read by `reading`; the field and why where
// they cannot be read. Nothing is copied: for a caller that reads a large log's instants alone.
StampReading LoggedInstant(const Contact& contact, const TimeReading& reading);

// One contact after the shared rules: band, received exchange split, mode, distance and
// points, text in 7-bit ASCII.
struct ExportContact {
    std::string place;
    UtcMinute utc;
    const Band* band = nullptr;
    std::string mhz; // the frequency in MHz, "144.3"
    double mhzValue = 0;
    std::string call;
    std::string sentReport;
    std::string sentNumber;
    std::string receivedReport;
    std::string receivedNumber;
    std::string receivedExchange;
    std::string locator; // in capitals when valid
    std::string notes;
    Mode mode = Mode::None;
    ContactScore score; // `newSquare` counts within the contact's band
    // The first contact with the same station on the band, when this one is a duplicate of
    // it: then it scores nothing.
    std::optional<WorkedOnBand> duplicateOf;
};

// The header in 7-bit ASCII.
struct ExportHeader {
    std::string title;
    std::string call;
    std::string category;
    std::string name;
    std::string address;
    std::string email;
    std::string date;
    std::string locator; // in capitals when valid
    bool locatorValid = false;
};

struct BandScore {
    const Band* band = nullptr;
    ClaimedScore score;
    std::size_t firstContact = 0; // index into the prepared log's contacts
    std::size_t lastContact = 0;
};

struct PreparedLog {
    ExportHeader header;
    std::vector<ExportContact> contacts;
    std::vector<BandScore> bands; // in the order they first appear in the log
    std::vector<ExportWarning> warnings;
    EdiStation ediStation; // the EDI header's station details, none unless given

    long long points() const;
};

// Whether a value would split a field of the files it goes into: EDI separates a record's fields
// with ';', Cabrillo its columns with spaces (a TAB counts as one). The one rule for what may go
// into a field: a call sign that would is refused; a report or a square is written with '_' in
// place of each such character, and a warning says so.
bool SplitsAField(std::string_view value);

// A typed value as the files take it: without the white space around it, in 7-bit ASCII, and
// with '_' for each character that would split a field. The score line reads a square so too,
// so it claims what the files claim.
struct FieldText {
    std::string text;
    bool sevenBitChanged = false; // a character had to become '?'
    bool splitMended = false;     // a ';', space or TAB became '_'
};
FieldText FieldTextOf(std::string_view typed);

// "the reports '5NN' and '599' tell neither CW nor phone"
std::string ReportsTellNoMode(std::string_view sent, std::string_view received);

// Applies the shared rules to every contact. A contact whose frequency is on no band is left
// out, with a warning; one with a station already worked on its band is a duplicate
// (BandDuplicates): kept, scoring nothing. Throws ExportError for the first contact that cannot be
// exported (no call, a RCVD that cannot be split) and for a header without a call sign or with one
// that would split a field; a SQUARE that is not a locator, a report or square that would split a
// field, text that is not 7-bit and reports that tell no mode are warnings.
PreparedLog PrepareExport(const EntrantHeader& header, std::span<const LoggedContact> contacts);

// LoggedContactsOf and then PrepareExport, one contact at a time in the log's order, for a log
// read or walked a contact at a time: only the prepared contacts are held, never the stamped
// ones beside them. The outcome is the same, warnings and all, and so is the fault thrown when
// there are several: the first stamp that cannot be read, else the header's, else the first
// contact's that PrepareExport refuses. Once one is known, the rest is only stamped.
class ExportPreparation {
public:
    // `contacts`: how many are to come, so that the prepared ones are made room for once.
    ExportPreparation(const EntrantHeader& header, const TimeReading& reading,
                      std::size_t contacts);

    // The next contact, named `place` in messages, its instant read by LoggedInstant.
    void add(std::string place, const Contact& contact);
    // The next contact at an instant already read.
    void add(std::string place, const UtcMinute& utc, const Contact& contact);

    // The prepared log, or the fault (see above). Once.
    PreparedLog finish();

private:
    void refuse(std::optional<ExportError>& kept, const ExportError& fault);

    TimeReading reading_;
    PreparedLog log_;
    BandDuplicates duplicates_;
    std::optional<ExportError> stampFault_;
    std::optional<ExportError> fault_;
};

} // namespace tessarin
