// SPDX-License-Identifier: GPL-3.0-or-later
// WSJT-X's datagrams as its network protocol describes them, written field by field for the
// tests (Qt's data stream, big endian: the magic 0xadbccbda, the schema, the type, the id as a
// byte array, then the fields of the type), and the answer the program sends read back.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tessarin::testing {

using Bytes = std::vector<std::uint8_t>;

// A QDateTime: a date as its Julian day, the milliseconds since midnight, the time spec (0 local,
// 1 UTC, 2 offset from UTC, 3 time zone) and, for spec 2, the offset in seconds.
struct WireDateTime {
    std::int64_t julianDay = 0;
    std::uint32_t milliseconds = 0;
    std::uint8_t spec = 1;
    std::int32_t offset = 0;
};

// The Julian day of a Gregorian date (2000-01-01 is 2451545).
inline std::int64_t JulianDay(int year, int month, int day) {
    const int a = (14 - month) / 12;
    const std::int64_t y = year + 4800 - a;
    const int m = month + 12 * a - 3;
    return day + (153 * m + 2) / 5 + 365 * y + y / 4 - y / 100 + y / 400 - 32045;
}

inline WireDateTime UtcAt(int year, int month, int day, int hour, int minute, int second = 0) {
    return {JulianDay(year, month, day),
            static_cast<std::uint32_t>(((hour * 60 + minute) * 60 + second) * 1000), 1, 0};
}

class WireWriter {
public:
    WireWriter& number(std::uint64_t value, int bytes) {
        for (int k = bytes - 1; k >= 0; --k)
            bytes_.push_back(static_cast<std::uint8_t>(value >> (8 * k)));
        return *this;
    }
    WireWriter& u8(std::uint8_t value) { return number(value, 1); }
    WireWriter& u32(std::uint32_t value) { return number(value, 4); }
    WireWriter& u64(std::uint64_t value) { return number(value, 8); }
    WireWriter& boolean(bool value) { return u8(value ? 1 : 0); }
    // A byte array: its length, then its bytes; null is the length 0xffffffff and no bytes.
    WireWriter& utf8(const std::optional<std::string>& text) {
        if (!text)
            return u32(0xffffffff);
        u32(static_cast<std::uint32_t>(text->size()));
        bytes_.insert(bytes_.end(), text->begin(), text->end());
        return *this;
    }
    WireWriter& dateTime(const WireDateTime& at) {
        number(static_cast<std::uint64_t>(at.julianDay), 8);
        u32(at.milliseconds);
        u8(at.spec);
        if (at.spec == 2)
            number(static_cast<std::uint32_t>(at.offset), 4);
        return *this;
    }
    WireWriter& header(std::uint32_t type, const std::optional<std::string>& id = "WSJT-X",
                       std::uint32_t schema = 3, std::uint32_t magic = 0xadbccbda) {
        return u32(magic).u32(schema).u32(type).utf8(id);
    }
    Bytes bytes() const { return bytes_; }

private:
    Bytes bytes_;
};

// The fields of "QSO Logged" (type 5), in the protocol's order.
struct WireQso {
    WireDateTime timeOff = UtcAt(2027, 1, 3, 14, 8);
    std::optional<std::string> dxCall = "DL1ABC";
    std::optional<std::string> dxGrid = "JO62QM";
    std::uint64_t txHertz = 144'174'000 + 1'200;
    std::optional<std::string> mode = "FT8";
    std::optional<std::string> reportSent = "57";
    std::optional<std::string> reportReceived = "55";
    std::optional<std::string> txPower = "100";
    std::optional<std::string> comments = "";
    std::optional<std::string> name = "";
    WireDateTime timeOn = UtcAt(2027, 1, 3, 14, 7);
    std::optional<std::string> operatorCall = "";
    std::optional<std::string> myCall = "E71W";
    std::optional<std::string> myGrid = "JN94US";
    std::optional<std::string> exchangeSent = "57 001 JN94US";
    std::optional<std::string> exchangeReceived = "012 JO62QM";
};

inline WireWriter QsoFields(const WireQso& qso, std::uint32_t schema = 3,
                            const std::string& id = "WSJT-X") {
    WireWriter out;
    out.header(5, id, schema)
        .dateTime(qso.timeOff)
        .utf8(qso.dxCall)
        .utf8(qso.dxGrid)
        .u64(qso.txHertz)
        .utf8(qso.mode)
        .utf8(qso.reportSent)
        .utf8(qso.reportReceived)
        .utf8(qso.txPower)
        .utf8(qso.comments)
        .utf8(qso.name)
        .dateTime(qso.timeOn)
        .utf8(qso.operatorCall)
        .utf8(qso.myCall)
        .utf8(qso.myGrid)
        .utf8(qso.exchangeSent)
        .utf8(qso.exchangeReceived);
    return out;
}

inline Bytes QsoLoggedDatagram(const WireQso& qso, std::uint32_t schema = 3) {
    return QsoFields(qso, schema).bytes();
}

inline Bytes HeartbeatDatagram(std::uint32_t schema = 3, const std::string& id = "WSJT-X") {
    return WireWriter().header(0, id, schema).u32(3).utf8("2.6.1").utf8("").bytes();
}

// "Status" (type 1) with every field of schema 3.
inline Bytes StatusDatagram(const std::string& dxCall, std::uint32_t schema = 3) {
    return WireWriter()
        .header(1, "WSJT-X", schema)
        .u64(144'174'000)
        .utf8("FT8")
        .utf8(dxCall)
        .utf8("-07")
        .utf8("FT8")
        .boolean(false)
        .boolean(false)
        .boolean(false)
        .u32(1200)
        .u32(1200)
        .utf8("E71W")
        .utf8("JN94US")
        .utf8("")
        .boolean(false)
        .utf8("")
        .boolean(false)
        .u8(2)
        .u32(0xffffffff)
        .u32(15)
        .utf8("Default")
        .bytes();
}

// "Decode" (type 2): new, at 14:07:00, -7 dB, 0.1 s, 1200 Hz.
inline Bytes DecodeDatagram(const std::string& text, std::uint32_t schema = 3) {
    WireWriter out;
    out.header(2, "WSJT-X", schema)
        .boolean(true)
        .u32(14 * 3600'000 + 7 * 60'000)
        .u32(static_cast<std::uint32_t>(-7));
    out.u64(0x3fb999999999999a); // 0.1 as an IEEE double
    out.u32(1200).utf8("~").utf8(text).boolean(false).boolean(false);
    return out.bytes();
}

// A "Highlight Callsign" (type 13) as WSJT-X reads it: the id, the call, two QColors (spec,
// alpha, red, green, blue, padding) and "highlight last".
struct HeardHighlight {
    std::uint32_t schema = 0;
    std::string id;
    std::string call;
    bool backgroundValid = false;
    bool foregroundValid = false;
    std::uint16_t backgroundRed = 0, backgroundGreen = 0, backgroundBlue = 0;
    bool lastOnly = false;
};

inline std::optional<HeardHighlight> ReadHighlight(const Bytes& bytes) {
    std::size_t at = 0;
    bool ok = true;
    const auto number = [&](int size) -> std::uint64_t {
        if (at + static_cast<std::size_t>(size) > bytes.size()) {
            ok = false;
            return 0;
        }
        std::uint64_t value = 0;
        for (int k = 0; k < size; ++k)
            value = (value << 8) | bytes[at++];
        return value;
    };
    const auto text = [&]() -> std::string {
        const auto size = static_cast<std::uint32_t>(number(4));
        if (!ok || size == 0xffffffff || at + size > bytes.size())
            return {};
        std::string value(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                          bytes.begin() + static_cast<std::ptrdiff_t>(at + size));
        at += size;
        return value;
    };
    HeardHighlight heard;
    if (number(4) != 0xadbccbda)
        return std::nullopt;
    heard.schema = static_cast<std::uint32_t>(number(4));
    if (number(4) != 13)
        return std::nullopt;
    heard.id = text();
    heard.call = text();
    heard.backgroundValid = number(1) == 1;
    number(2);
    heard.backgroundRed = static_cast<std::uint16_t>(number(2));
    heard.backgroundGreen = static_cast<std::uint16_t>(number(2));
    heard.backgroundBlue = static_cast<std::uint16_t>(number(2));
    number(2);
    heard.foregroundValid = number(1) == 1;
    number(10);
    heard.lastOnly = number(1) == 1;
    if (!ok || at != bytes.size())
        return std::nullopt;
    return heard;
}

} // namespace tessarin::testing
