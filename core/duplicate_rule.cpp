#include "duplicate_rule.h"

namespace tessarin {

namespace {
constexpr std::size_t kStationKeyWidth = 8;
} // namespace

std::string StationKey(std::string_view station) {
    std::string key(station);
    if (key.size() < kStationKeyWidth)
        key.append(kStationKeyWidth - key.size(), ' ');
    return key;
}

} // namespace tessarin
