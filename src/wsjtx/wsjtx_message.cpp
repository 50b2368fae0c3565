// SPDX-License-Identifier: GPL-3.0-or-later
#include "wsjtx/wsjtx_message.h"

#include "core/contest_data.h"

#include <ctime>

namespace tessarin::wsjtx {

namespace {

constexpr std::uint32_t kNullLength = 0xffffffff;
constexpr std::int64_t kUnixEpochJulianDay = 2440588;
constexpr std::uint32_t kMillisecondsADay = 86'400'000;

// Qt's time specs in a QDateTime.
constexpr std::int8_t kLocalTime = 0;
constexpr std::int8_t kUtc = 1;
constexpr std::int8_t kOffsetFromUtc = 2;

bool IsContinuation(std::uint8_t byte) {
    return (byte & 0xc0) == 0x80;
}

// Well-formed UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF.
bool IsValidUtf8(std::span<const std::uint8_t> text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const std::uint8_t lead = text[i];
        std::size_t length = 0;
        std::uint32_t point = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        }
        if (lead >= 0xc2 && lead <= 0xdf) {
            length = 2;
            point = lead & 0x1f;
        } else if (lead >= 0xe0 && lead <= 0xef) {
            length = 3;
            point = lead & 0x0f;
        } else if (lead >= 0xf0 && lead <= 0xf4) {
            length = 4;
            point = lead & 0x07;
        } else {
            return false;
        }
        if (i + length > text.size())
            return false;
        for (std::size_t k = 1; k < length; ++k) {
            if (!IsContinuation(text[i + k]))
                return false;
            point = (point << 6) | (text[i + k] & 0x3f);
        }
        const std::uint32_t smallest = length == 3 ? 0x800 : length == 4 ? 0x10000 : 0x80;
        if (point < smallest || point > 0x10ffff || (point >= 0xd800 && point <= 0xdfff))
            return false;
        i += length;
    }
    return true;
}

// Reads Qt data stream values in order; the first failure sticks, so a message is read field
// after field and judged once at its end.
class StreamReader {
public:
    explicit StreamReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    bool ok() const { return ok_; }

    std::uint64_t unsignedOf(std::size_t size) {
        if (!take(size))
            return 0;
        std::uint64_t value = 0;
        for (std::size_t k = 0; k < size; ++k)
            value = (value << 8) | bytes_[position_ - size + k];
        return value;
    }
    std::uint8_t u8() { return static_cast<std::uint8_t>(unsignedOf(1)); }
    std::uint32_t u32() { return static_cast<std::uint32_t>(unsignedOf(4)); }
    std::uint64_t u64() { return unsignedOf(8); }
    std::int32_t i32() { return static_cast<std::int32_t>(u32()); }
    std::int64_t i64() { return static_cast<std::int64_t>(u64()); }

    bool boolean() {
        const std::uint8_t value = u8();
        if (value > 1)
            ok_ = false;
        return value == 1;
    }

    // A QByteArray holding UTF-8: its length, then its bytes; a null one reads as empty.
    std::string utf8() {
        const std::uint32_t length = u32();
        if (!ok_ || length == kNullLength)
            return {};
        if (!take(length))
            return {};
        const std::span<const std::uint8_t> text = bytes_.subspan(position_ - length, length);
        if (!IsValidUtf8(text)) {
            ok_ = false;
            return {};
        }
        return std::string(text.begin(), text.end());
    }

    // A QDateTime as seconds since 1970-01-01 00:00 UTC: its Julian day, milliseconds since
    // midnight and time spec (with the offset at OffsetFromUTC). Local time is this computer's;
    // a time zone, a null date or time, or an instant outside the years a log can hold fails.
    std::int64_t dateTime() {
        const std::int64_t julianDay = i64();
        const std::uint32_t milliseconds = u32();
        const auto spec = static_cast<std::int8_t>(u8());
        std::int32_t offset = 0;
        if (spec == kOffsetFromUtc)
            offset = i32();
        if (!ok_)
            return 0;
        // The null date is the smallest Julian day; a null time has all bits set.
        if (milliseconds >= kMillisecondsADay || julianDay < kUnixEpochJulianDay ||
            julianDay > kUnixEpochJulianDay + 3'000'000) {
            ok_ = false;
            return 0;
        }
        const std::int64_t seconds =
            (julianDay - kUnixEpochJulianDay) * 86'400 + milliseconds / 1000;
        std::optional<std::int64_t> utc;
        if (spec == kUtc)
            utc = seconds;
        else if (spec == kOffsetFromUtc && offset > -86'400 && offset < 86'400)
            utc = seconds - offset;
        else if (spec == kLocalTime)
            utc = LocalToUtc(seconds);
        if (!utc || !IsPlausibleInstant(*utc)) {
            ok_ = false;
            return 0;
        }
        return *utc;
    }

    void skip(std::size_t size) { take(size); }
    void fail() { ok_ = false; }

private:
    static std::optional<std::int64_t> LocalToUtc(std::int64_t localSeconds) {
        const std::time_t asIfUtc = static_cast<std::time_t>(localSeconds);
        std::tm fields{};
        if (gmtime_r(&asIfUtc, &fields) == nullptr)
            return std::nullopt;
        fields.tm_isdst = -1;
        const std::time_t instant = std::mktime(&fields);
        if (instant == static_cast<std::time_t>(-1))
            return std::nullopt;
        return static_cast<std::int64_t>(instant);
    }

    bool take(std::size_t size) {
        if (!ok_ || size > bytes_.size() - position_) {
            ok_ = false;
            return false;
        }
        position_ += size;
        return true;
    }

    std::span<const std::uint8_t> bytes_;
    std::size_t position_ = 0;
    bool ok_ = true;
};

Heartbeat ReadHeartbeat(StreamReader& in, std::string id, std::size_t remaining) {
    Heartbeat beat;
    beat.id = std::move(id);
    // The maximum schema came with schema 3; an older sender's heartbeat ends after the id.
    if (remaining == 0)
        return beat;
    beat.maximumSchema = in.u32();
    beat.version = in.utf8();
    beat.revision = in.utf8();
    return beat;
}

Status ReadStatus(StreamReader& in, std::string id) {
    Status status;
    status.id = std::move(id);
    status.dialHertz = in.u64();
    status.mode = in.utf8();
    status.dxCall = in.utf8();
    return status;
}

Decode ReadDecode(StreamReader& in, std::string id) {
    Decode decode;
    decode.id = std::move(id);
    decode.isNew = in.boolean();
    const std::uint32_t time = in.u32();
    if (time >= kMillisecondsADay)
        in.fail();
    in.i32();   // snr
    in.skip(8); // delta time, a double
    in.u32();   // delta frequency
    decode.mode = in.utf8();
    decode.text = in.utf8();
    return decode;
}

QsoLogged ReadQsoLogged(StreamReader& in, std::string id) {
    QsoLogged qso;
    qso.id = std::move(id);
    qso.timeOff = in.dateTime();
    qso.dxCall = in.utf8();
    qso.dxGrid = in.utf8();
    qso.txHertz = in.u64();
    qso.mode = in.utf8();
    qso.reportSent = in.utf8();
    qso.reportReceived = in.utf8();
    qso.txPower = in.utf8();
    qso.comments = in.utf8();
    qso.name = in.utf8();
    qso.timeOn = in.dateTime();
    qso.operatorCall = in.utf8();
    qso.myCall = in.utf8();
    qso.myGrid = in.utf8();
    qso.exchangeSent = in.utf8();
    qso.exchangeReceived = in.utf8();
    return qso;
}

// Appends Qt data stream values.
class StreamWriter {
public:
    void unsignedOf(std::uint64_t value, std::size_t size) {
        for (std::size_t k = size; k-- > 0;)
            bytes_.push_back(static_cast<std::uint8_t>(value >> (8 * k)));
    }
    void u8(std::uint8_t value) { unsignedOf(value, 1); }
    void u16(std::uint16_t value) { unsignedOf(value, 2); }
    void u32(std::uint32_t value) { unsignedOf(value, 4); }
    void utf8(const std::string& text) {
        u32(static_cast<std::uint32_t>(text.size()));
        bytes_.insert(bytes_.end(), text.begin(), text.end());
    }
    // A QColor: its spec (1, RGB; 0, invalid), then alpha, red, green, blue and padding, each
    // 16 bits, a channel of 8 bits repeated in both bytes as Qt widens it.
    void color(const std::optional<Rgb>& rgb) {
        u8(rgb ? 1 : 0);
        u16(0xffff);
        for (const std::uint8_t channel :
             {rgb ? rgb->red : std::uint8_t{0}, rgb ? rgb->green : std::uint8_t{0},
              rgb ? rgb->blue : std::uint8_t{0}})
            u16(static_cast<std::uint16_t>(channel * 0x101));
        u16(0);
    }
    std::vector<std::uint8_t> take() { return std::move(bytes_); }

private:
    std::vector<std::uint8_t> bytes_;
};

} // namespace

std::optional<Datagram> ReadDatagram(std::span<const std::uint8_t> bytes) {
    if (bytes.size() > kLargestDatagram)
        return std::nullopt;
    StreamReader in(bytes);
    const std::uint32_t magic = in.u32();
    const std::uint32_t schema = in.u32();
    const std::uint32_t type = in.u32();
    std::string id = in.utf8();
    if (!in.ok() || magic != kMagic || schema < kOldestSchema || schema > kNewestSchema ||
        type > static_cast<std::uint32_t>(MessageType::Configure))
        return std::nullopt;
    // The header's length, known now that it has been read whole.
    const std::size_t headerSize = 16 + id.size();
    Datagram datagram;
    datagram.schema = schema;
    switch (static_cast<MessageType>(type)) {
    case MessageType::Heartbeat:
        datagram.message = ReadHeartbeat(in, std::move(id), bytes.size() - headerSize);
        break;
    case MessageType::Status:
        datagram.message = ReadStatus(in, std::move(id));
        break;
    case MessageType::Decode:
        datagram.message = ReadDecode(in, std::move(id));
        break;
    case MessageType::QsoLogged:
        datagram.message = ReadQsoLogged(in, std::move(id));
        break;
    case MessageType::Close:
        datagram.message = Close{std::move(id)};
        break;
    default:
        datagram.message = OtherMessage{static_cast<MessageType>(type), std::move(id)};
        break;
    }
    if (!in.ok())
        return std::nullopt;
    return datagram;
}

std::vector<std::uint8_t> HighlightCallsignDatagram(std::uint32_t schema, const std::string& id,
                                                    const std::string& call,
                                                    const std::optional<Rgb>& background,
                                                    const std::optional<Rgb>& foreground,
                                                    bool lastOnly) {
    StreamWriter out;
    out.u32(kMagic);
    out.u32(schema);
    out.u32(static_cast<std::uint32_t>(MessageType::HighlightCallsign));
    out.utf8(id);
    out.utf8(call);
    out.color(background);
    out.color(foreground);
    out.u8(lastOnly ? 1 : 0);
    return out.take();
}

} // namespace tessarin::wsjtx
