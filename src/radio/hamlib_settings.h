// SPDX-License-Identifier: GPL-3.0-or-later
// Settings of a rig or a rotator through Hamlib's configuration tokens, its public way to them:
// both kinds have the same calls under their own names, so these take the kind's functions.
#pragma once

#include <charconv>
#include <cstring>
#include <hamlib/rig.h>
#include <optional>
#include <string>
#include <system_error>

namespace tessarin {

// Sets Hamlib's setting `name` where the driver has one by that name.
template <typename Functions, typename Handle>
void SetHamlibConf(const Functions& hamlib, Handle* handle, const char* name,
                   const std::string& value) {
    const auto token = hamlib.tokenLookup(handle, name);
    if (token != RIG_CONF_END)
        hamlib.setConf(handle, token, value.c_str());
}

// Hamlib's setting `name` as text; nothing where the driver has none or cannot give it.
template <typename Functions, typename Handle>
std::optional<std::string> HamlibConf(const Functions& hamlib, Handle* handle, const char* name) {
    const auto token = hamlib.tokenLookup(handle, name);
    if (token == RIG_CONF_END)
        return std::nullopt;
    char value[64] = {};
    if (hamlib.getConf(handle, token, value, sizeof value - 1) != RIG_OK)
        return std::nullopt;
    return std::string(value);
}

// Hamlib's setting `name`, lowered to `longest` where it is longer or cannot be read.
template <typename Functions, typename Handle>
void LimitHamlibConf(const Functions& hamlib, Handle* handle, const char* name, int longest) {
    if (hamlib.tokenLookup(handle, name) == RIG_CONF_END)
        return;
    if (const std::optional<std::string> value = HamlibConf(hamlib, handle, name)) {
        int current = 0;
        const char* end = value->data() + value->size();
        const std::from_chars_result read = std::from_chars(value->data(), end, current);
        if (read.ec == std::errc() && read.ptr == end && current <= longest)
            return;
    }
    hamlib.setConf(handle, hamlib.tokenLookup(handle, name), std::to_string(longest).c_str());
}

} // namespace tessarin
