// SPDX-License-Identifier: GPL-3.0-or-later
// WSJT-X's UDP messages to and from a logger, read and written byte by byte as its network
// protocol defines them (Qt's data stream, big endian, schemas 2 and 3), without Qt. A datagram
// that is not a well-formed message of a known schema reads as nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace tessarin::wsjtx {

inline constexpr std::uint32_t kMagic = 0xadbccbda;
// The schemas whose data stream this reader knows: Qt 5.2's and Qt 5.4's, alike in every type
// a logger reads.
inline constexpr std::uint32_t kOldestSchema = 2;
inline constexpr std::uint32_t kNewestSchema = 3;
// WSJT-X's messages are a few hundred bytes; anything far larger is not one of them.
inline constexpr std::size_t kLargestDatagram = 8192;

enum class MessageType : std::uint32_t {
    Heartbeat = 0,
    Status = 1,
    Decode = 2,
    Clear = 3,
    Reply = 4,
    QsoLogged = 5,
    Close = 6,
    Replay = 7,
    HaltTx = 8,
    FreeText = 9,
    WsprDecode = 10,
    Location = 11,
    LoggedAdif = 12,
    HighlightCallsign = 13,
    SwitchConfiguration = 14,
    Configure = 15,
};

struct Heartbeat {
    std::string id;
    std::uint32_t maximumSchema = kOldestSchema; // 2 when the message does not say
    std::string version;
    std::string revision;
};

// The fields of Status a logger follows.
struct Status {
    std::string id;
    std::uint64_t dialHertz = 0;
    std::string mode;
    std::string dxCall;
};

// The fields of Decode a logger follows.
struct Decode {
    std::string id;
    bool isNew = false;
    std::string mode;
    std::string text; // the decoded message, "CQ DL1ABC JO62"
};

// "QSO Logged": the contact WSJT-X's operator accepted in its "Log QSO" dialog. Times are in
// seconds since 1970-01-01 00:00 UTC.
struct QsoLogged {
    std::string id;
    std::int64_t timeOff = 0;
    std::string dxCall;
    std::string dxGrid;
    std::uint64_t txHertz = 0;
    std::string mode;
    std::string reportSent;
    std::string reportReceived;
    std::string txPower;
    std::string comments;
    std::string name;
    std::int64_t timeOn = 0;
    std::string operatorCall;
    std::string myCall;
    std::string myGrid;
    std::string exchangeSent;
    std::string exchangeReceived;
};

struct Close {
    std::string id;
};

// A well-formed message of a type the logger does not act on.
struct OtherMessage {
    MessageType type = MessageType::Clear;
    std::string id;
};

using Message = std::variant<Heartbeat, Status, Decode, QsoLogged, Close, OtherMessage>;

struct Datagram {
    std::uint32_t schema = kNewestSchema;
    Message message;
};

// The message a datagram holds, when it is a well-formed WSJT-X message of schema 2 or 3: the
// magic number, a known type, every field the type has up to the last one read here (later
// fields, which newer versions add, are left unread), texts of valid UTF-8, times valid dates
// and times of day in UTC or at an offset from it.
std::optional<Datagram> ReadDatagram(std::span<const std::uint8_t> bytes);

// A colour as Qt's data stream writes an RGB QColor; none is the invalid colour that clears.
struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
};

// "Highlight Callsign" to WSJT-X instance `id`: the call drawn in these colours in its band
// activity, or its highlight cleared when the colours are none.
std::vector<std::uint8_t> HighlightCallsignDatagram(std::uint32_t schema, const std::string& id,
                                                    const std::string& call,
                                                    const std::optional<Rgb>& background,
                                                    const std::optional<Rgb>& foreground,
                                                    bool lastOnly = false);

} // namespace tessarin::wsjtx
