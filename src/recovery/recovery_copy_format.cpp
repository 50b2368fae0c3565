// SPDX-License-Identifier: GPL-3.0-or-later
#include "recovery/recovery_copy_format.h"

#include "conlog/conlog_reader.h"
#include "core/duplicate_rule.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>

namespace tessarin {

namespace {

constexpr char kSeparator = '\t';
constexpr char kRecordEnd = '\n';
constexpr char kEscape = '\\';
constexpr std::size_t kCheckDigits = 8;

constexpr std::string_view kStateKind = "state";
constexpr std::string_view kAllContacts = "all-contacts";
constexpr std::string_view kSomeMissing = "some-missing"; // as long as kAllContacts
constexpr std::string_view kClosed = "closed-clean";      // as long as kAllContacts
constexpr std::string_view kModeKind = "mode";
constexpr std::string_view kContactKind = "contact";
// The place of the contact (from 1), then its ten values as a contact record has them.
constexpr std::string_view kEditKind = "edit";
// The place of the contact (from 1), its serial and its new state.
constexpr std::string_view kContactStateKind = "contact-state";
constexpr std::size_t kContactStateFields = 3;
constexpr std::size_t kContactFieldsVersion1 = 9;
// Version 2: the nine values, then the UTC instant in seconds (empty for a typed stamp).
constexpr std::size_t kContactFields = 10;
constexpr std::array<std::string_view, EntrantHeader::kValueCount> kHeaderKinds = {
    "contest-title", "call-sign-sent", "category", "name",
    "address",       "e-mail",         "date",     "square-sent"};

constexpr std::array<std::pair<ContactState, std::string_view>, 2> kContactStateNames = {{
    {ContactState::Logged, "logged"},
    {ContactState::StruckOut, "struck-out"},
}};

std::string_view contactStateName(ContactState state) {
    for (const auto& [known, name] : kContactStateNames) {
        if (known == state)
            return name;
    }
    return "logged";
}

std::optional<ContactState> contactStateNamed(std::string_view name) {
    for (const auto& [state, known] : kContactStateNames) {
        if (known == name)
            return state;
    }
    return std::nullopt;
}

constexpr std::string_view modeName(EntryMode mode) {
    return mode == EntryMode::RealTime ? "real-time" : "retrospective";
}

std::optional<EntryMode> modeNamed(std::string_view name) {
    for (const EntryMode mode : {EntryMode::RealTime, EntryMode::Retrospective}) {
        if (name == modeName(mode))
            return mode;
    }
    return std::nullopt;
}

constexpr std::array<std::uint32_t, 256> crcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t byte = 0; byte < table.size(); ++byte) {
        std::uint32_t value = byte;
        for (int bit = 0; bit < 8; ++bit)
            value = (value & 1U) != 0 ? 0xEDB88320U ^ (value >> 1) : value >> 1;
        table[byte] = value;
    }
    return table;
}

// Every byte that would break a record (separator, record end, the escape itself) or is easy
// to mistake when read by eye (CR, NUL) stands as a backslash and a letter.
char escapeLetter(char byte) {
    switch (byte) {
    case '\t':
        return 't';
    case '\n':
        return 'n';
    case '\r':
        return 'r';
    case '\0':
        return '0';
    case kEscape:
        return kEscape;
    default:
        return 0;
    }
}

std::optional<char> unescapedByte(char letter) {
    switch (letter) {
    case 't':
        return '\t';
    case 'n':
        return '\n';
    case 'r':
        return '\r';
    case '0':
        return '\0';
    case kEscape:
        return kEscape;
    default:
        return std::nullopt;
    }
}

void appendEscaped(std::string& record, std::string_view value) {
    for (const char byte : value) {
        if (const char letter = escapeLetter(byte); letter != 0)
            record.append(1, kEscape).append(1, letter);
        else
            record.append(1, byte);
    }
}

std::optional<std::string> unescaped(std::string_view field) {
    std::string value;
    value.reserve(field.size());
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] != kEscape) {
            value += field[i];
            continue;
        }
        if (++i == field.size())
            return std::nullopt;
        const std::optional<char> byte = unescapedByte(field[i]);
        if (!byte)
            return std::nullopt;
        value += *byte;
    }
    return value;
}

void appendCheck(std::string& record, std::size_t recordStart) {
    static constexpr std::string_view kHexDigits = "0123456789abcdef";
    const std::uint32_t check = Crc32(std::string_view(record).substr(recordStart));
    for (int shift = 28; shift >= 0; shift -= 4)
        record.append(1, kHexDigits[(check >> shift) & 0xFU]);
    record.append(1, kRecordEnd);
}

// Appends one record: its kind and values, each followed by a separator, then the check value
// of all of that and the record end.
void appendRecord(std::string& text, std::string_view kind,
                  std::initializer_list<std::string_view> values) {
    const std::size_t start = text.size();
    text.append(kind).append(1, kSeparator);
    for (const std::string_view value : values) {
        appendEscaped(text, value);
        text.append(1, kSeparator);
    }
    appendCheck(text, start);
}

std::optional<std::uint32_t> checkValue(std::string_view digits) {
    if (digits.size() != kCheckDigits)
        return std::nullopt;
    std::uint32_t value = 0;
    for (const char digit : digits) {
        value <<= 4;
        if (digit >= '0' && digit <= '9')
            value |= static_cast<std::uint32_t>(digit - '0');
        else if (digit >= 'a' && digit <= 'f')
            value |= static_cast<std::uint32_t>(digit - 'a' + 10);
        else
            return std::nullopt;
    }
    return value;
}

struct Record {
    std::string kind;
    std::vector<std::string> values;
};

// A line (without its record end) whose check value matches, split and unescaped.
std::optional<Record> parsedRecord(std::string_view line) {
    const std::size_t checkStart = line.rfind(kSeparator) + 1; // npos + 1 == 0: no separator
    if (checkStart == 0)
        return std::nullopt;
    const std::optional<std::uint32_t> check = checkValue(line.substr(checkStart));
    const std::string_view checked = line.substr(0, checkStart);
    if (!check || *check != Crc32(checked))
        return std::nullopt;

    Record record;
    std::string_view rest = checked.substr(0, checked.size() - 1);
    const std::size_t kindEnd = rest.find(kSeparator);
    if (kindEnd == std::string_view::npos)
        return std::nullopt;
    record.kind = rest.substr(0, kindEnd);
    rest.remove_prefix(kindEnd + 1);
    for (;;) {
        const std::size_t end = rest.find(kSeparator);
        std::optional<std::string> value = unescaped(rest.substr(0, end));
        if (!value)
            return std::nullopt;
        record.values.push_back(std::move(*value));
        if (end == std::string_view::npos)
            return record;
        rest.remove_prefix(end + 1);
    }
}

// Walks the copy one complete line at a time; a last line without its record end is not one.
class LineReader {
public:
    explicit LineReader(std::string_view text, std::size_t start) : text_(text), position_(start) {}

    std::optional<std::string_view> next() {
        const std::size_t end = text_.find(kRecordEnd, position_);
        if (end == std::string_view::npos)
            return std::nullopt;
        const std::string_view line = text_.substr(position_, end - position_);
        position_ = end + 1;
        return line;
    }
    std::optional<Record> nextRecord() {
        const std::optional<std::string_view> line = next();
        return line ? parsedRecord(*line) : std::nullopt;
    }
    std::size_t position() const { return position_; }

private:
    std::string_view text_;
    std::size_t position_;
};

bool isRecord(const std::optional<Record>& record, std::string_view kind, std::size_t values) {
    return record && record->kind == kind && record->values.size() == values;
}

constexpr std::string_view stateName(CopyState state) {
    switch (state) {
    case CopyState::AllContacts:
        return kAllContacts;
    case CopyState::SomeMissing:
        return kSomeMissing;
    case CopyState::Closed:
        return kClosed;
    }
    return kSomeMissing;
}

// The state record, or, when it was cut short while being rewritten, a line of its length
// that starts like it: such a copy is taken as missing contacts, which offers it and loses
// nothing.
std::optional<CopyState> readState(LineReader& lines) {
    const std::optional<std::string_view> line = lines.next();
    if (!line)
        return std::nullopt;
    const std::optional<Record> record = parsedRecord(*line);
    if (isRecord(record, kStateKind, 1)) {
        for (const CopyState state :
             {CopyState::AllContacts, CopyState::SomeMissing, CopyState::Closed}) {
            if (record->values[0] == stateName(state))
                return state;
        }
        return std::nullopt;
    }
    const bool markCutShort =
        line->size() + 1 == RecoveryStateRecord(CopyState::AllContacts).size() &&
        line->starts_with(std::string(kStateKind) + kSeparator);
    return markCutShort ? std::optional<CopyState>(CopyState::SomeMissing) : std::nullopt;
}

// What a field of the program can never hold: a line break (CR, LF, VT, FF, NEL, the Unicode
// line and paragraph separators), another control character than TAB (C0, DEL, C1) or NUL.
bool holdsControlCharacter(std::string_view value) {
    for (std::size_t i = 0; i < value.size(); ++i) {
        const auto byte = static_cast<unsigned char>(value[i]);
        if ((byte < 0x20 && byte != '\t') || byte == 0x7F)
            return true;
        const auto next = [&](std::size_t ahead) {
            return i + ahead < value.size() ? static_cast<unsigned char>(value[i + ahead]) : 0;
        };
        if (byte == 0xC2 && next(1) >= 0x80 && next(1) <= 0x9F)
            return true;
        if (byte == 0xE2 && next(1) == 0x80 && (next(2) == 0xA8 || next(2) == 0xA9))
            return true;
    }
    return false;
}

bool anyHoldsControlCharacter(const auto& values) {
    return std::any_of(values.begin(), values.end(), holdsControlCharacter);
}

// Why the log read is not one this program wrote, or nothing.
std::optional<std::string> whyNotWrittenHere(const RecoveredLog& log) {
    if (anyHoldsControlCharacter(log.header.values))
        return "a value holds a line break or a control character";
    WorkedStations worked;
    SerialSequence serials;
    for (std::size_t i = 0; i < log.contacts.size(); ++i) {
        const Contact& contact = log.contacts[i];
        if (anyHoldsControlCharacter(std::array<std::string_view, kContactFields>{
                contact.date, contact.time, contact.frequency, contact.station, contact.report,
                contact.serial, contact.received, contact.square, contact.notes}))
            return "a value holds a line break or a control character";
        // Serials may skip numbers (a log reopened from a file with lines left out) but follow
        // the saved log's rule: on each band they only go up.
        const std::optional<std::size_t> serial = SerialNumber(contact.serial);
        if (!serial || !serials.take(contact.frequency, *serial, i + 1))
            return "its contacts are not numbered in order";
        if (contact.utcSeconds && !IsPlausibleInstant(*contact.utcSeconds))
            return "the contact " + contact.serial + " " + contact.station +
                   " was stamped at no real time (" + std::to_string(*contact.utcSeconds) +
                   " seconds since 1970)";
        if (!BlocksItsStation(contact.state))
            continue;
        if (worked.contains(contact.station))
            return "the station " + contact.station + " is in it twice";
        worked.add(contact.station);
    }
    return std::nullopt;
}

bool readHeader(LineReader& lines, EntrantHeader& header) {
    for (std::size_t i = 0; i < header.values.size(); ++i) {
        std::optional<Record> record = lines.nextRecord();
        if (!isRecord(record, kHeaderKinds[i], 1))
            return false;
        header.values[i] = std::move(record->values[0]);
    }
    return true;
}

std::optional<EntryMode> modeOf(const std::optional<Record>& record) {
    return isRecord(record, kModeKind, 1) ? modeNamed(record->values[0]) : std::nullopt;
}

std::string instantText(const std::optional<std::int64_t>& seconds) {
    return seconds ? std::to_string(*seconds) : std::string();
}

// Empty: no instant. Anything but an optional minus and digits that fit makes the record
// unreadable, as a failed check does.
std::optional<std::optional<std::int64_t>> instantOf(const std::string& text) {
    if (text.empty())
        return std::optional<std::int64_t>();
    std::int64_t seconds = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, seconds);
    if (error != std::errc() || stop != end)
        return std::nullopt;
    return std::optional<std::int64_t>(seconds);
}

bool isContactRecord(const std::optional<Record>& record) {
    return isRecord(record, kContactKind, kContactFields) ||
           isRecord(record, kContactKind, kContactFieldsVersion1);
}

std::optional<Contact> contactOf(Record& record) {
    std::vector<std::string>& v = record.values;
    std::optional<std::int64_t> instant;
    if (v.size() == kContactFields) {
        const std::optional<std::optional<std::int64_t>> read = instantOf(v[9]);
        if (!read)
            return std::nullopt;
        instant = *read;
    }
    return Contact{std::move(v[0]), std::move(v[1]), std::move(v[2]), std::move(v[3]),
                   std::move(v[4]), std::move(v[5]), std::move(v[6]), std::move(v[7]),
                   std::move(v[8]), instant};
}

// The contact a journal record names by its place (from 1) and serial, or none when the record
// names no contact read before it.
Contact* namedContact(RecoveredLog& log, std::string_view placeText, std::string_view serial) {
    std::size_t place = 0;
    const char* end = placeText.data() + placeText.size();
    const auto [stop, error] = std::from_chars(placeText.data(), end, place);
    if (error != std::errc() || stop != end || place == 0 || place > log.contacts.size())
        return nullptr;
    Contact& contact = log.contacts[place - 1];
    return contact.serial == serial ? &contact : nullptr;
}

// An edit record applied: the contact named takes its values, keeping its state.
bool appliedEdit(Record& record, RecoveredLog& log) {
    if (record.values.size() != kContactFields + 1)
        return false;
    const std::string place = record.values.front();
    record.values.erase(record.values.begin());
    std::optional<Contact> edited = contactOf(record);
    Contact* contact = edited ? namedContact(log, place, edited->serial) : nullptr;
    if (!contact)
        return false;
    edited->state = contact->state;
    *contact = std::move(*edited);
    return true;
}

bool appliedStateChange(const Record& record, RecoveredLog& log) {
    if (record.values.size() != kContactStateFields)
        return false;
    Contact* contact = namedContact(log, record.values[0], record.values[1]);
    const std::optional<ContactState> state = contactStateNamed(record.values[2]);
    if (!contact || !state)
        return false;
    contact->state = *state;
    return true;
}

// The contacts, their edits and changes of state, and mode changes after the beginning, up to
// the first record that is not whole or names no contact before it. Nothing is reserved from
// what the text claims: the vector grows with what is really read.
void readBody(LineReader& lines, RecoveredLog& log) {
    for (;;) {
        log.completeLength = lines.position();
        std::optional<Record> record = lines.nextRecord();
        if (!record)
            return;
        if (isContactRecord(record)) {
            std::optional<Contact> contact = contactOf(*record);
            if (!contact)
                return;
            log.contacts.push_back(std::move(*contact));
        } else if (record->kind == kEditKind) {
            if (!appliedEdit(*record, log))
                return;
        } else if (record->kind == kContactStateKind) {
            if (!appliedStateChange(*record, log))
                return;
        } else if (const std::optional<EntryMode> mode = modeOf(record)) {
            log.mode = *mode;
        } else {
            return;
        }
    }
}

CopyReading unreadable(std::string reason) {
    CopyReading reading;
    reading.whyUnreadable = std::move(reason);
    return reading;
}

} // namespace

std::uint32_t Crc32(std::string_view bytes) {
    static constexpr std::array<std::uint32_t, 256> kTable = crcTable();
    std::uint32_t crc = 0xFFFFFFFFU;
    for (const char byte : bytes)
        crc = kTable[(crc ^ static_cast<unsigned char>(byte)) & 0xFFU] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFU;
}

std::string RecoveryStartText(const EntrantHeader& header, EntryMode mode) {
    std::string text(kRecoveryFormatLine);
    text += RecoveryStateRecord(CopyState::AllContacts);
    for (std::size_t i = 0; i < header.values.size(); ++i)
        appendRecord(text, kHeaderKinds[i], {header.values[i]});
    text += RecoveryModeRecord(mode);
    return text;
}

std::size_t RecoveryStateOffset() {
    return kRecoveryFormatLine.size();
}

std::string RecoveryStateRecord(CopyState state) {
    std::string record;
    appendRecord(record, kStateKind, {stateName(state)});
    return record;
}

std::string RecoveryContactRecord(const Contact& contact) {
    std::string record;
    record.reserve(128);
    appendRecord(record, kContactKind,
                 {contact.date, contact.time, contact.frequency, contact.station, contact.report,
                  contact.serial, contact.received, contact.square, contact.notes,
                  instantText(contact.utcSeconds)});
    return record;
}

std::string RecoveryEditRecord(std::size_t place, const Contact& contact) {
    std::string record;
    record.reserve(128);
    appendRecord(record, kEditKind,
                 {std::to_string(place + 1), contact.date, contact.time, contact.frequency,
                  contact.station, contact.report, contact.serial, contact.received, contact.square,
                  contact.notes, instantText(contact.utcSeconds)});
    return record;
}

std::string RecoveryStateChangeRecord(std::size_t place, const Contact& contact) {
    std::string record;
    appendRecord(record, kContactStateKind,
                 {std::to_string(place + 1), contact.serial, contactStateName(contact.state)});
    return record;
}

std::string RecoveryModeRecord(EntryMode mode) {
    std::string record;
    appendRecord(record, kModeKind, {modeName(mode)});
    return record;
}

CopyReading ReadRecoveryText(std::string_view text) {
    if (text.empty())
        return unreadable("it is empty");
    if (text.size() > kRecoveryCopyLimit)
        return unreadable("it is far too large for a recovery copy");
    if (!text.starts_with(kRecoveryFormatLine) && !text.starts_with(kRecoveryFormatLineVersion2) &&
        !text.starts_with(kRecoveryFormatLineVersion1)) {
        const std::string_view formatName =
            kRecoveryFormatLine.substr(0, kRecoveryFormatLine.find(kSeparator) + 1);
        return unreadable(text.starts_with(formatName) ? "it was written in a newer format"
                                                       : "it is not a recovery copy");
    }

    CopyReading reading;
    RecoveredLog& log = reading.log;
    LineReader lines(text, kRecoveryFormatLine.size());
    const std::optional<CopyState> state = readState(lines);
    const bool headerRead = state && readHeader(lines, log.header);
    const std::optional<EntryMode> mode = headerRead ? modeOf(lines.nextRecord()) : std::nullopt;
    if (!mode)
        return unreadable("its beginning is damaged");
    log.someMissing = *state == CopyState::SomeMissing;
    log.closed = *state == CopyState::Closed;
    log.mode = *mode;
    readBody(lines, log);
    const std::string_view dropped = text.substr(log.completeLength);
    log.droppedBytes = dropped.size();
    log.unreadableRecords =
        static_cast<std::size_t>(std::count(dropped.begin(), dropped.end(), kRecordEnd));
    if (std::optional<std::string> why = whyNotWrittenHere(log))
        return unreadable("it is not one this program wrote: " + *why);
    return reading;
}

} // namespace tessarin
