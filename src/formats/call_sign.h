// SPDX-License-Identifier: GPL-3.0-or-later
// What a call sign is, decided once: 3 to 15 characters, letters, digits and '/', with a letter
// and a digit, and no '/' at either end (LZ1JH, LZ1JH/P, SV9/LZ1JH). The check words every fault
// of a STATION or call sign sent, and the known-stations reader takes only calls.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tessarin {

// Why a text cannot be a call sign, each reason in a few words ("fewer than 3 characters",
// "no digit"); none when it can be one.
std::vector<std::string> CallSignFaults(std::string_view call);

bool IsCallSign(std::string_view call);

} // namespace tessarin
