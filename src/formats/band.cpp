// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/band.h"

#include "core/text_pieces.h"

#include <array>
#include <charconv>
#include <cmath>
#include <vector>

namespace tessarin {

namespace {

// IARU and ADIF 3.1 band edges in MHz.
constexpr std::array kBands{
    Band{1.8, 2.0, "", "160m", "", ""},
    Band{3.5, 4.0, "", "80m", "", ""},
    Band{5.06, 5.45, "", "60m", "", ""},
    Band{7.0, 7.3, "", "40m", "", ""},
    Band{10.1, 10.15, "", "30m", "", ""},
    Band{14.0, 14.35, "", "20m", "", ""},
    Band{18.068, 18.168, "", "17m", "", ""},
    Band{21.0, 21.45, "", "15m", "", ""},
    Band{24.890, 24.99, "", "12m", "", ""},
    Band{28.0, 29.7, "", "10m", "", ""},
    Band{50.0, 54.0, "50 MHz", "6m", "50", "50MHz"},
    Band{70.0, 71.0, "70 MHz", "4m", "70", "70MHz"},
    Band{144.0, 148.0, "144 MHz", "2m", "144", "144MHz"},
    Band{222.0, 225.0, "", "1.25m", "222", "222MHz"},
    Band{420.0, 450.0, "432 MHz", "70cm", "432", "432MHz"},
    Band{902.0, 928.0, "", "33cm", "902", "902MHz"},
    Band{1240.0, 1300.0, "1,3 GHz", "23cm", "1.2G", "1.3GHz"},
    Band{2300.0, 2450.0, "2,3 GHz", "13cm", "2.3G", "2.3GHz"},
    Band{3300.0, 3500.0, "3,4 GHz", "9cm", "3.4G", "3.4GHz"},
    Band{5650.0, 5925.0, "5,7 GHz", "6cm", "5.7G", "5.7GHz"},
    Band{10000.0, 10500.0, "10 GHz", "3cm", "10G", "10GHz"},
    Band{24000.0, 24250.0, "24 GHz", "1.25cm", "24G", "24GHz"},
    Band{47000.0, 47200.0, "47 GHz", "6mm", "47G", "47GHz"},
    Band{75500.0, 81000.0, "76 GHz", "4mm", "75G", "76GHz"},
    Band{119980.0, 123000.0, "122 GHz", "2.5mm", "119G", "122GHz"},
    // 134-141 GHz only: the upper part of ADIF's 2 mm band would make "144300", 2 m in kHz,
    // a 2 mm frequency in MHz as well.
    Band{134000.0, 141000.0, "134 GHz", "2mm", "134G", "134GHz"},
    Band{241000.0, 250000.0, "241 GHz", "1mm", "241G", "241GHz"},
};

struct Unit {
    std::string_view name;
    int shift; // decimal places from the unit to MHz
};
constexpr std::array kUnits{Unit{"MHz", 0}, Unit{"kHz", 3}, Unit{"Hz", 6}};

const Band* bandOf(double mhz) {
    for (const Band& band : kBands) {
        if (mhz >= band.lowMhz && mhz <= band.highMhz)
            return &band;
    }
    return nullptr;
}

bool sameLetters(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if ((a[i] | 0x20) != (b[i] | 0x20))
            return false;
    }
    return true;
}

// A number's digits before and after its decimal point (a dot or a comma).
struct Decimal {
    std::string whole;
    std::string fraction;
};

bool readDecimal(std::string_view text, Decimal& number) {
    bool point = false;
    for (const char c : text) {
        if (c >= '0' && c <= '9') {
            (point ? number.fraction : number.whole) += c;
        } else if ((c == '.' || c == ',') && !point) {
            point = true;
        } else {
            return false;
        }
    }
    return !number.whole.empty() || !number.fraction.empty();
}

// The number moved `shift` places to the right of its point, as "144.3": no leading or
// trailing zeros beyond what the value needs.
std::string shiftedText(const Decimal& number, int shift) {
    std::string digits = number.whole + number.fraction;
    std::ptrdiff_t point = static_cast<std::ptrdiff_t>(number.whole.size()) - shift;
    while (point <= 0) {
        digits.insert(0, 1, '0');
        ++point;
    }
    std::string whole = digits.substr(0, static_cast<std::size_t>(point));
    std::string fraction = digits.substr(static_cast<std::size_t>(point));
    whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size() - 1));
    while (!fraction.empty() && fraction.back() == '0')
        fraction.pop_back();
    return fraction.empty() ? whole : whole + "." + fraction;
}

double valueOf(const std::string& text) {
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

std::string mhzName(const FrequencyReading& reading) {
    return std::string(reading.band->adif) + " (" + reading.mhzText + " MHz)";
}

} // namespace

FrequencyReading ReadFrequency(std::string_view text) {
    std::string_view number = WithoutOuterSpaces(text);
    std::vector<Unit> units(kUnits.begin(), kUnits.end());
    for (const Unit& unit : kUnits) {
        if (number.size() > unit.name.size() &&
            sameLetters(number.substr(number.size() - unit.name.size()), unit.name)) {
            units = {unit};
            number = WithoutOuterSpaces(number.substr(0, number.size() - unit.name.size()));
            break;
        }
    }
    FrequencyReading found;
    Decimal decimal;
    if (number.empty() || !readDecimal(number, decimal)) {
        found.problem = number.empty() ? "no frequency" : "not a number";
        return found;
    }
    for (const Unit& unit : units) {
        FrequencyReading reading;
        reading.mhzText = shiftedText(decimal, unit.shift);
        reading.mhz = valueOf(reading.mhzText);
        reading.band = bandOf(reading.mhz);
        if (!reading.band)
            continue;
        if (found.band) {
            FrequencyReading ambiguous;
            ambiguous.problem = "on two bands: " + mhzName(found) + " or " + mhzName(reading);
            return ambiguous;
        }
        found = reading;
    }
    if (!found.band)
        found.problem = "on no amateur band, read as MHz, kHz or Hz";
    return found;
}

} // namespace tessarin
