// SPDX-License-Identifier: GPL-3.0-or-later
#include "keyer/keyer_options.h"

#include <algorithm>
#include <charconv>

namespace tessarin {

namespace {

std::optional<int> NumberIn(std::string_view text, int lowest, int highest) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < lowest ||
        value > highest)
        return std::nullopt;
    return value;
}

} // namespace

std::variant<KeyerOptions, std::string> ReadKeyerOption(std::string_view value) {
    if (value == "rig")
        return KeyerOptions{KeyerOptions::Kind::Rig, {}, kDefaultWpm};
    if (value == "cwdaemon")
        return KeyerOptions{};
    constexpr std::string_view kCwdaemon = "cwdaemon:";
    if (!value.starts_with(kCwdaemon))
        return std::string("option '--cw' needs 'cwdaemon', 'cwdaemon:HOST:PORT' or 'rig'");
    const std::string_view address = value.substr(kCwdaemon.size());
    const std::size_t colon = address.rfind(':');
    const std::string_view host =
        colon == std::string_view::npos ? std::string_view() : address.substr(0, colon);
    const std::optional<int> port = colon == std::string_view::npos
                                        ? std::nullopt
                                        : NumberIn(address.substr(colon + 1), 1, 65535);
    if (host.empty() || !port)
        return "option '--cw' needs cwdaemon's address as HOST:PORT with a port from 1 to 65535, "
               "such as 'cwdaemon:127.0.0.1:6789' (not '" +
               std::string(value) + "')";
    // "[::1]" as an address is written in URLs.
    std::string bareHost(host);
    if (bareHost.size() > 2 && bareHost.front() == '[' && bareHost.back() == ']')
        bareHost = bareHost.substr(1, bareHost.size() - 2);
    return KeyerOptions{KeyerOptions::Kind::Cwdaemon, {bareHost, *port}, kDefaultWpm};
}

std::optional<int> ReadKeyerSpeed(std::string_view value) {
    return NumberIn(value, kSlowestWpm, kFastestWpm);
}

int SteppedWpm(int wpm, int steps) {
    return std::clamp(wpm + steps * kWpmStep, kSlowestWpm, kFastestWpm);
}

std::string KeyerName(const KeyerOptions& options) {
    if (options.kind == KeyerOptions::Kind::Rig)
        return "the radio's keyer";
    const std::string& host = options.cwdaemon.host;
    const bool ipv6 = host.find(':') != std::string::npos;
    return "cwdaemon at " + (ipv6 ? "[" + host + "]" : host) + ":" +
           std::to_string(options.cwdaemon.port);
}

} // namespace tessarin
