// SPDX-License-Identifier: GPL-3.0-or-later
// cwdaemon's UDP requests as its manual gives them: a datagram of text is sent in Morse; an
// escaped request (ESC and a letter) sets the speed ("<ESC>2" and the WPM), aborts the text
// being sent ("<ESC>4"), or asks for a reply once the next text has been sent ("<ESC>h" and a
// tag, answered with "h", the tag and CR LF).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tessarin {

// cwdaemon reads one datagram into a buffer of 256 bytes; a text is sent in pieces well within.
inline constexpr std::size_t kLongestCwdaemonText = 200;

std::string CwdaemonSpeedRequest(int wpm);
std::string CwdaemonAbortRequest();
std::string CwdaemonReplyRequest(std::string_view tag);

// `text` in datagrams of at most kLongestCwdaemonText bytes, cut after a space where one is
// near, so that cwdaemon queues them as one text.
std::vector<std::string> CwdaemonTextDatagrams(std::string_view text);

// Whether `datagram` is cwdaemon's reply to the reply request with `tag` (never an empty one).
bool IsCwdaemonReply(std::string_view datagram, std::string_view tag);

} // namespace tessarin
