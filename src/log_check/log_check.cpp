// SPDX-License-Identifier: GPL-3.0-or-later
#include "log_check/log_check.h"

#include "core/text_pieces.h"
#include "formats/band.h"
#include "formats/band_duplicates.h"
#include "formats/call_sign.h"
#include "formats/exchange.h"
#include "formats/locator.h"
#include "formats/prepared_log.h"
#include "formats/seven_bit.h"
#include "formats/typed_square.h"

#include <algorithm>

namespace tessarin {

namespace {

constexpr std::size_t kFullLocatorLength = 6;

std::string joined(const std::vector<std::string>& parts) {
    std::string text;
    for (const std::string& part : parts)
        text += (text.empty() ? "" : ", ") + part;
    return text;
}

// Problems are gathered for one place at a time, header value or contact. A contact's place
// is only written out when it has a problem: most contacts have none.
class ProblemList {
public:
    explicit ProblemList(std::vector<LogProblem>& problems) : problems_(problems) {}

    void atHeaderValue(std::size_t index) {
        place_ = {index, std::nullopt, {}, "header: " + std::string(HeaderValueName(index))};
        contactSerial_ = {};
    }

    void atContact(std::size_t index, std::string_view serial, std::string_view station) {
        place_ = {std::nullopt, index, {}, {}};
        contactSerial_ = serial;
        contactStation_ = station;
    }

    void add(CheckRule rule, std::string field, std::string text) {
        if (place_.label.empty())
            place_.label = contactStation_.empty()
                               ? std::string(contactSerial_)
                               : std::string(contactSerial_) + " " + ShownValue(contactStation_);
        CheckPlace place = place_;
        place.field = std::move(field);
        problems_.push_back({rule, std::move(place), std::move(text)});
    }

private:
    std::vector<LogProblem>& problems_;
    CheckPlace place_;
    std::string_view contactSerial_;
    std::string_view contactStation_;
};

// Printable ASCII, which every file takes as it stands: most values are, and skip the rest.
bool isPlainAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c < 0x7F; });
}

// The text a file gets: spaces around it left out, in 7-bit ASCII. `converted` holds it where
// it differs from the value.
std::string_view fileText(std::string_view value, std::string& converted) {
    const std::string_view typed = WithoutOuterSpaces(value);
    if (isPlainAscii(typed))
        return typed;
    converted = SevenBit(typed).text;
    return converted;
}

// `prefix` names the field where the place does not: "SQUARE " for a contact, "" for the header.
void checkSevenBit(ProblemList& list, const std::string& field, const std::string& prefix,
                   std::string_view value) {
    const std::string_view typed = WithoutOuterSpaces(value);
    std::string converted;
    const std::string_view written = fileText(typed, converted);
    if (written != typed)
        list.add(CheckRule::SevenBitText, field,
                 prefix + QuotedValue(typed) + " is written " + QuotedValue(written) +
                     " in the files' 7-bit ASCII");
}

void checkCallSign(ProblemList& list, CheckRule rule, const std::string& field,
                   const std::string& prefix, std::string_view value) {
    const std::string_view typed = WithoutOuterSpaces(value);
    if (typed.empty()) {
        list.add(rule, field, prefix + (prefix.empty() ? "empty" : "is empty"));
        return;
    }
    std::string converted;
    const std::vector<std::string> faults = CallSignFaults(fileText(typed, converted));
    if (!faults.empty())
        list.add(rule, field,
                 prefix + QuotedValue(typed) + " cannot be a call sign: " + joined(faults));
}

void checkLocator(ProblemList& list, CheckRule rule, const std::string& field,
                  const std::string& prefix, std::string_view value) {
    const std::string_view typed = WithoutOuterSpaces(value);
    const std::string locator = SquareAsFiled(typed);
    if (typed.empty())
        list.add(rule, field, prefix + (prefix.empty() ? "empty" : "is empty"));
    else if (!IsLocator(locator))
        list.add(rule, field, prefix + QuotedValue(typed) + " is not a locator");
    else if (locator.size() != kFullLocatorLength)
        list.add(rule, field,
                 prefix + QuotedValue(typed) +
                     " is a square of four characters, not a locator of six (" +
                     LocatorText(locator) + "AA to " + LocatorText(locator) + "XX)");
}

void checkHeader(ProblemList& list, const EntrantHeader& header) {
    for (std::size_t i = 0; i < EntrantHeader::kValueCount; ++i) {
        const std::string name(HeaderValueName(i));
        list.atHeaderValue(i);
        const std::string& value = header.values[i];
        if (i == EntrantHeader::kCallSignSent)
            checkCallSign(list, CheckRule::OwnCall, name, "", value);
        else if (i == EntrantHeader::kGridSquareSent)
            checkLocator(list, CheckRule::OwnLocator, name, "", value);
        else if ((i == EntrantHeader::kContestTitle || i == EntrantHeader::kCategory ||
                  i == EntrantHeader::kDate) &&
                 WithoutOuterSpaces(value).empty())
            list.add(CheckRule::EmptyHeaderValue, name, "empty");
        // The header's date goes into no file: the files take the contacts' dates.
        if (i != EntrantHeader::kDate)
            checkSevenBit(list, name, "", value);
    }
}

// A contact's instant in UTC, or the field that stops the export from reading it and why: read
// one contact at a time, so that the check holds no stamped copy of the log beside it.
using Instant = StampReading;

struct PreviousInstant {
    UtcMinute utc;
    std::string serial;   // three or four digits, kept without an allocation
    bool stamped = false; // taken from the clock, so never mistyped
};

class ContactChecker {
public:
    ContactChecker(ProblemList& list, const ContestPeriod& period) : list_(list), period_(period) {}

    void check(const Contact& contact, std::size_t index, const Instant& instant) {
        const std::string serial = contact.serial.empty() ? SerialText(index + 1) : std::string();
        const std::string_view shownSerial = contact.serial.empty() ? serial : contact.serial;
        list_.atContact(index, shownSerial, WithoutOuterSpaces(contact.station));
        checkTime(contact, instant, shownSerial);
        const Band* band = checkFrequency(contact.frequency);
        checkCallSign(list_, CheckRule::CallSign, "STATION", "STATION ", contact.station);
        checkSevenBit(list_, "STATION", "STATION ", contact.station);
        checkDuplicate(band, contact.station, shownSerial);
        checkSevenBit(list_, "RPT", "RPT ", contact.report);
        checkSerialNumber(contact);
        checkSevenBit(list_, "RCVD", "RCVD ", contact.received);
        checkLocator(list_, CheckRule::Locator, "SQUARE", "SQUARE ", contact.square);
        checkSevenBit(list_, "SQUARE", "SQUARE ", contact.square);
        checkSevenBit(list_, "NOTES", "NOTES ", contact.notes);
    }

private:
    void checkTime(const Contact& contact, const Instant& instant, std::string_view serial) {
        if (!instant.utc) {
            list_.add(CheckRule::UnreadableStamp, instant.field,
                      instant.field + " " + PrintableText(instant.problem));
            return;
        }
        const UtcMinute& utc = *instant.utc;
        if (period_.begins && utc < *period_.begins)
            list_.add(CheckRule::OutsidePeriod, {},
                      "logged " + UtcMinuteText(utc) + ", before the contest period begins (" +
                          UtcMinuteText(*period_.begins) + ")");
        if (period_.ends && utc >= *period_.ends)
            list_.add(CheckRule::OutsidePeriod, {},
                      "logged " + UtcMinuteText(utc) + ", once the contest period has ended (" +
                          UtcMinuteText(*period_.ends) + ")");
        const bool stamped = contact.utcSeconds.has_value();
        if (previous_ && utc < previous_->utc && !(stamped && previous_->stamped))
            list_.add(CheckRule::TimeGoesBackwards, {},
                      "logged " + UtcMinuteText(utc) + ", before " + previous_->serial +
                          " above it (" + UtcMinuteText(previous_->utc) +
                          "): the time goes backwards");
        previous_ = PreviousInstant{utc, std::string(serial), stamped};
    }

    // The contact's band, where its FREQ is on one.
    const Band* checkFrequency(const std::string& frequency) {
        if (WithoutOuterSpaces(frequency).empty()) {
            list_.add(CheckRule::Frequency, "FREQ", "FREQ is empty");
            return nullptr;
        }
        const FrequencyReading reading = ReadFrequency(frequency);
        if (!reading.band)
            list_.add(CheckRule::Frequency, "FREQ",
                      "FREQ " + QuotedValue(frequency) + " is " + reading.problem);
        return reading.band;
    }

    // By the files' rule: the band's file claims nothing for it.
    void checkDuplicate(const Band* band, std::string_view station, std::string_view serial) {
        if (const std::optional<WorkedOnBand> first = duplicates_.add(band, station, serial))
            list_.add(CheckRule::Duplicate, "STATION",
                      "duplicate of " + first->serial + " on " + BandName(*first->band));
    }

    void checkSerialNumber(const Contact& contact) {
        if (WithoutOuterSpaces(contact.received).empty()) {
            list_.add(CheckRule::SerialNumber, "RCVD",
                      "RCVD is empty: the report and serial number received are missing");
            return;
        }
        const ReceivedExchange received = SplitReceived(contact.received, contact.report);
        if (!received.problem.empty())
            list_.add(CheckRule::SerialNumber, "RCVD",
                      "RCVD " + QuotedValue(contact.received) +
                          " gives no serial number: " + received.problem);
    }

    ProblemList& list_;
    const ContestPeriod& period_;
    std::optional<PreviousInstant> previous_;
    BandDuplicates duplicates_;
};

} // namespace

LogCheck CheckLog(const EntrantHeader& header, std::span<const Contact> contacts,
                  const ContestPeriod& period, const TimeReading& reading) {
    LogCheck check;
    check.contacts = contacts.size();
    ProblemList list(check.problems);
    checkHeader(list, header);
    ContactChecker checker(list, period);
    for (std::size_t i = 0; i < contacts.size(); ++i)
        checker.check(contacts[i], i, LoggedInstant(contacts[i], reading));
    return check;
}

void ListUnreadLines(LogCheck& check, std::span<const UnreadLine> unread) {
    if (unread.empty())
        return;
    std::vector<LogProblem> problems;
    problems.reserve(check.problems.size() + unread.size());
    auto next = unread.begin();
    const auto listUpTo = [&](std::size_t contact) {
        for (; next != unread.end() && next->contactsAbove <= contact; ++next) {
            const LogReadError& error = next->error;
            CheckPlace place{std::nullopt, std::nullopt, error.field(),
                             "line " + std::to_string(error.line())};
            const std::string field = error.field().empty() ? "" : error.field() + " ";
            problems.push_back({CheckRule::UnreadLine, std::move(place),
                                field + PrintableText(error.why()) + "; the line is not checked"});
        }
    };
    for (LogProblem& problem : check.problems) {
        if (problem.place.contact)
            listUpTo(*problem.place.contact);
        problems.push_back(std::move(problem));
    }
    listUpTo(check.contacts);
    check.problems = std::move(problems);
}

std::string ProblemLine(const LogProblem& problem) {
    return problem.place.label + ": " + problem.text;
}

std::string CheckSummary(const LogCheck& check) {
    const auto counted = [](std::size_t count, const std::string& one, const std::string& many) {
        return std::to_string(count) + " " + (count == 1 ? one : many);
    };
    const std::string found =
        check.problems.empty() ? std::string("no problems found")
                               : counted(check.problems.size(), "problem", "problems") + " found";
    return counted(check.contacts, "contact", "contacts") + " checked: " + found;
}

std::string UtcMinuteText(const UtcMinute& minute) {
    const std::string time = CompactTimeText(minute.time);
    return IsoDateText(minute.date) + " " + time.substr(0, 2) + ":" + time.substr(2) + " UTC";
}

std::optional<UtcMinute> ReadPeriodEnd(std::string_view text) {
    if (text.ends_with('Z') || text.ends_with('z'))
        text.remove_suffix(1);
    constexpr std::size_t kDateLength = 10;
    if (text.size() <= kDateLength || (text[kDateLength] != 'T' && text[kDateLength] != ' '))
        return std::nullopt;
    const std::string_view date = text.substr(0, kDateLength);
    if (date[4] != '-' || date[7] != '-')
        return std::nullopt;
    const std::optional<CivilDate> day = ReadTypedDate(date, DateOrder::YearMonthDay);
    const std::string_view clock = text.substr(kDateLength + 1);
    const std::optional<ClockTime> time =
        clock.size() == 5 && clock[2] == ':' ? ReadClockTime(clock) : std::nullopt;
    if (!day || !time)
        return std::nullopt;
    return UtcMinute{*day, *time};
}

std::string PeriodEndText(const UtcMinute& minute) {
    std::string text = UtcMinuteText(minute);
    return text.substr(0, text.size() - std::string_view(" UTC").size());
}

namespace {

CivilDate nextDay(CivilDate date) {
    ++date.day;
    if (!IsRealDate(date)) {
        date.day = 1;
        if (++date.month > 12) {
            date.month = 1;
            ++date.year;
        }
    }
    return date;
}

} // namespace

ContestPeriod OfferedPeriod(const EntrantHeader& header, std::span<const Contact> contacts,
                            const TimeReading& reading) {
    // From the earliest contact to the latest, whatever their order: a time mistyped in the last
    // row (1252 for 1522) must not make a period that ends before it begins, which would put
    // every contact outside it and bury the one real fault among them.
    std::optional<UtcMinute> earliest;
    std::optional<UtcMinute> latest;
    const auto take = [&](const UtcMinute& at) {
        if (!earliest || at < *earliest)
            earliest = at;
        if (!latest || *latest < at)
            latest = at;
    };
    // Read as the export reads them; a stamp that cannot be read bounds nothing.
    for (const Contact& contact : contacts) {
        if (const std::optional<UtcMinute> at = LoggedInstant(contact, reading).utc)
            take(*at);
    }
    ContestPeriod period;
    if (!earliest)
        return period;
    UtcMinute end{latest->date, {latest->time.hour + 1, 0}};
    if (end.time.hour == 24)
        end = {nextDay(latest->date), {0, 0}};
    period.ends = end;
    period.begins = UtcMinute{earliest->date, {earliest->time.hour, 0}};
    const std::optional<CivilDate> day = ReadTypedDate(
        WithoutOuterSpaces(header.values[EntrantHeader::kDate]), reading.regionalOrder);
    if (day && UtcMinute{*day, period.begins->time} < end)
        period.begins = UtcMinute{*day, period.begins->time};
    return period;
}

} // namespace tessarin
