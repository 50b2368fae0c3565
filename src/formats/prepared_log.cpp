// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/prepared_log.h"

#include "core/text_pieces.h"
#include "formats/locator.h"
#include "formats/seven_bit.h"

#include <array>

namespace tessarin {

namespace {

// EDI's field separator, Cabrillo's column separator, and a TAB, which counts as a space.
constexpr std::string_view kFieldSplitters = " ;\t";

constexpr std::array<std::string_view, EntrantHeader::kValueCount> kHeaderNames{
    "contest title",  "call sign sent", "category of entry", "name or group", "address",
    "e-mail address", "date",           "grid square sent"};

std::string describe(const ProblemPlace& place) {
    return PlaceText(place, {}, [](std::size_t, std::string_view name) {
        return "header, " + std::string(name);
    });
}

// Text for the files, with a warning where a character had to become "?".
class SevenBitFields {
public:
    explicit SevenBitFields(std::vector<ExportWarning>& warnings) : warnings_(warnings) {}

    std::string operator()(std::string_view text, ProblemPlace place) {
        SevenBitText plain = SevenBit(WithoutOuterSpaces(text));
        if (plain.changed)
            warnings_.push_back({std::move(place), "characters beyond ASCII written as '?': " +
                                                       QuotedValue(plain.text)});
        return std::move(plain.text);
    }

    // A value for a field of an EDI record or a Cabrillo column, where a ';' or a space inside
    // it would shift every field after it: each is written as '_', with a warning, so the
    // contact keeps its place in the file and the robot reads the rest of it right.
    std::string field(std::string_view text, const ProblemPlace& place) {
        const std::string plain = (*this)(text, place);
        FieldText written = FieldTextOf(text);
        if (written.splitMended)
            warnings_.push_back({place, QuotedValue(plain) +
                                            " holds a ';' or a space, which would split the "
                                            "file's field: written as " +
                                            QuotedValue(written.text)});
        return std::move(written.text);
    }

private:
    std::vector<ExportWarning>& warnings_;
};

ExportHeader exportHeader(const EntrantHeader& header, SevenBitFields& plain) {
    const auto value = [&](std::size_t index) {
        return plain(header.values[index], {{}, index, {}});
    };
    ExportHeader out{value(0), value(1), value(2), value(3), value(4), value(5), value(6), {}};
    out.locator = plain.field(header.values[EntrantHeader::kGridSquareSent],
                              {{}, EntrantHeader::kGridSquareSent, {}});
    out.locatorValid = IsLocator(out.locator);
    if (out.locatorValid)
        out.locator = LocatorText(out.locator);
    const ProblemPlace callPlace{{}, EntrantHeader::kCallSignSent, {}};
    if (out.call.empty())
        throw ExportError(callPlace, "the call sign is empty");
    if (SplitsAField(out.call))
        throw ExportError(callPlace,
                          QuotedValue(out.call) + " is not a call sign: it holds a space or a ';'");
    return out;
}

// A call sign is what the contest matches the contact by: one cannot be guessed, so a call
// that would split a field is refused rather than written otherwise.
void checkCall(const std::string& call, const std::string& place) {
    if (call.empty())
        throw ExportError({place, {}, "STATION"}, "no call sign");
    if (SplitsAField(call))
        throw ExportError({place, {}, "STATION"},
                          QuotedValue(call) + " is not a call sign: it holds a space or a ';'");
}

BandScore& bandScoreFor(PreparedLog& log, const Band* band, std::string_view ownLocator) {
    for (BandScore& score : log.bands) {
        if (score.band == band)
            return score;
    }
    log.bands.push_back({band, ClaimedScore(ownLocator), log.contacts.size(), 0});
    return log.bands.back();
}

ExportContact exportContact(const std::string& place, const UtcMinute& utc, const Contact& values,
                            const FrequencyReading& frequency, SevenBitFields& plain,
                            std::vector<ExportWarning>& warnings) {
    ExportContact contact;
    contact.place = place;
    contact.utc = utc;

    contact.band = frequency.band;
    contact.mhz = frequency.mhzText;
    contact.mhzValue = frequency.mhz;

    contact.call = plain(values.station, {place, {}, "STATION"});
    checkCall(contact.call, place);
    contact.sentReport = plain.field(values.report, {place, {}, "RPT"});
    contact.sentNumber = values.serial;

    const ReceivedExchange received = SplitReceived(values.received, values.report);
    if (!received.problem.empty())
        throw ExportError({place, {}, "RCVD"}, QuotedValue(values.received) +
                                                   " cannot be split into "
                                                   "a report and a number: " +
                                                   received.problem);
    contact.receivedReport = received.report;
    contact.receivedNumber = received.number;
    contact.receivedExchange = plain(received.rest, {place, {}, "RCVD"});
    for (char& c : contact.receivedExchange) {
        if (c == ';')
            c = ','; // the field separator of EDI records
    }
    contact.mode = ModeFromReports(contact.sentReport, contact.receivedReport);
    if (contact.mode == Mode::None)
        warnings.push_back(
            {{place, {}, "RPT"}, ReportsTellNoMode(contact.sentReport, contact.receivedReport)});
    contact.locator = plain.field(values.square, {place, {}, "SQUARE"});
    contact.notes = plain(values.notes, {place, {}, "NOTES"});
    return contact;
}

} // namespace

bool SplitsAField(std::string_view value) {
    return value.find_first_of(kFieldSplitters) != std::string_view::npos;
}

FieldText FieldTextOf(std::string_view typed) {
    SevenBitText plain = SevenBit(WithoutOuterSpaces(typed));
    FieldText field{std::move(plain.text), plain.changed, false};
    for (char& c : field.text) {
        if (SplitsAField(std::string_view(&c, 1))) {
            c = '_';
            field.splitMended = true;
        }
    }
    return field;
}

std::string ReportsTellNoMode(std::string_view sent, std::string_view received) {
    return "the reports " + QuotedValue(sent) + " and " + QuotedValue(received) +
           " tell neither CW nor phone";
}

std::string_view HeaderValueName(std::size_t index) {
    return index < kHeaderNames.size() ? kHeaderNames[index] : std::string_view{};
}

std::string PlaceText(const ProblemPlace& place, const std::string& whole,
                      const HeaderValuePlace& headerValue) {
    if (place.headerValue)
        return headerValue(*place.headerValue, HeaderValueName(*place.headerValue));
    if (place.contact.empty())
        return whole;
    return place.field.empty() ? place.contact : place.contact + ", " + place.field;
}

ExportError::ExportError(ProblemPlace place, const std::string& why)
    : std::runtime_error(describe(place) + ": " + why), place_(std::move(place)), why_(why) {}

long long PreparedLog::points() const {
    long long total = 0;
    for (const BandScore& band : bands)
        total += band.score.points();
    return total;
}

PreparedLog PrepareExport(const EntrantHeader& header, std::span<const LoggedContact> contacts) {
    ExportPreparation preparation(header, {}, contacts.size());
    for (const LoggedContact& logged : contacts)
        preparation.add(logged.place, logged.utc, logged.values);
    return preparation.finish();
}

StampReading LoggedInstant(const Contact& contact, const TimeReading& reading) {
    if (contact.utcSeconds)
        return {UtcMinuteOfSeconds(*contact.utcSeconds), {}, {}};
    return ReadStamp(contact.date, contact.time, reading);
}

std::vector<LoggedContact>
LoggedContactsOf(std::span<const Contact> contacts, const TimeReading& reading,
                 const std::function<std::string(std::size_t)>& placeOf) {
    std::vector<LoggedContact> logged;
    logged.reserve(contacts.size());
    for (std::size_t i = 0; i < contacts.size(); ++i) {
        std::string place = placeOf(i);
        const StampReading stamp = LoggedInstant(contacts[i], reading);
        if (!stamp.utc)
            throw ExportError({place, std::nullopt, stamp.field}, stamp.problem);
        logged.push_back({std::move(place), *stamp.utc, contacts[i]});
    }
    return logged;
}

ExportPreparation::ExportPreparation(const EntrantHeader& header, const TimeReading& reading,
                                     std::size_t contacts)
    : reading_(reading) {
    SevenBitFields plain(log_.warnings);
    try {
        log_.header = exportHeader(header, plain);
    } catch (const ExportError& fault) {
        refuse(fault_, fault);
        return;
    }
    if (!log_.header.locatorValid)
        log_.warnings.push_back({{{}, EntrantHeader::kGridSquareSent, {}},
                                 QuotedValue(log_.header.locator) +
                                     " is not a locator: every contact scores 0 points"});
    log_.contacts.reserve(contacts);
    duplicates_.reserve(contacts);
}

void ExportPreparation::refuse(std::optional<ExportError>& kept, const ExportError& fault) {
    if (!kept)
        kept = fault;
    // What was prepared goes out with nothing: let it go now, not when the whole log is read.
    std::vector<ExportContact>().swap(log_.contacts);
    duplicates_ = BandDuplicates();
}

void ExportPreparation::add(std::string place, const Contact& contact) {
    const StampReading stamp = LoggedInstant(contact, reading_);
    if (!stamp.utc) {
        refuse(stampFault_,
               ExportError({std::move(place), std::nullopt, stamp.field}, stamp.problem));
        return;
    }
    add(std::move(place), *stamp.utc, contact);
}

void ExportPreparation::add(std::string place, const UtcMinute& utc, const Contact& values) {
    if (stampFault_ || fault_)
        return;
    // A contact on no band has no place in a file: the files go out without it and the
    // warning names it, where one mistyped FREQ used to hold back the whole log.
    const FrequencyReading frequency = ReadFrequency(values.frequency);
    if (!frequency.band) {
        log_.warnings.push_back({{std::move(place), {}, "FREQ"},
                                 QuotedValue(values.frequency) + " is " + frequency.problem +
                                     ": the contact is left out of the files"});
        return;
    }
    SevenBitFields plain(log_.warnings);
    ExportContact contact;
    try {
        contact = exportContact(place, utc, values, frequency, plain, log_.warnings);
    } catch (const ExportError& fault) {
        refuse(fault_, fault);
        return;
    }
    BandScore& band = bandScoreFor(log_, contact.band, log_.header.locator);
    contact.duplicateOf = duplicates_.add(contact.band, contact.call, contact.sentNumber);
    contact.score = contact.duplicateOf ? band.score.addDuplicate(contact.call, contact.locator)
                                        : band.score.add(contact.call, contact.locator);
    band.lastContact = log_.contacts.size();
    if (contact.score.locatorValid)
        contact.locator = LocatorText(contact.locator);
    else
        log_.warnings.push_back({{contact.place, {}, "SQUARE"},
                                 QuotedValue(contact.locator) + " is not a locator: 0 points"});
    log_.contacts.push_back(std::move(contact));
}

PreparedLog ExportPreparation::finish() {
    if (stampFault_)
        throw *stampFault_;
    if (fault_)
        throw *fault_;
    return std::move(log_);
}

} // namespace tessarin
