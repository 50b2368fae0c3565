// SPDX-License-Identifier: GPL-3.0-or-later
#include "keyer/cwdaemon_protocol.h"

namespace tessarin {

namespace {

constexpr char kEscape = '\x1b';

} // namespace

std::string CwdaemonSpeedRequest(int wpm) {
    return std::string{kEscape, '2'} + std::to_string(wpm);
}

std::string CwdaemonAbortRequest() {
    return std::string{kEscape, '4'};
}

std::string CwdaemonReplyRequest(std::string_view tag) {
    return std::string{kEscape, 'h'} + std::string(tag);
}

std::vector<std::string> CwdaemonTextDatagrams(std::string_view text) {
    std::vector<std::string> datagrams;
    while (text.size() > kLongestCwdaemonText) {
        std::size_t cut = text.rfind(' ', kLongestCwdaemonText - 1);
        cut = cut == std::string_view::npos || cut < kLongestCwdaemonText / 2 ? kLongestCwdaemonText
                                                                              : cut + 1;
        datagrams.emplace_back(text.substr(0, cut));
        text.remove_prefix(cut);
    }
    if (!text.empty())
        datagrams.emplace_back(text);
    return datagrams;
}

bool IsCwdaemonReply(std::string_view datagram, std::string_view tag) {
    while (!datagram.empty() && (datagram.back() == '\n' || datagram.back() == '\r'))
        datagram.remove_suffix(1);
    return !tag.empty() && datagram.size() == tag.size() + 1 && datagram.front() == 'h' &&
           datagram.substr(1) == tag;
}

} // namespace tessarin
