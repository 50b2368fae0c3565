// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/exchange.h"

#include "core/text_pieces.h"

#include <algorithm>

namespace tessarin {

namespace {

bool isSeparator(char c) {
    return c == ' ' || c == '/' || c == '-' || c == ',' || c == '.' || c == '\t';
}

bool allDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), IsAsciiDigit);
}

// Without the separators before it and the white space after it.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isSeparator(text.front()))
        text.remove_prefix(1);
    return WithoutOuterSpaces(text);
}

std::size_t digitRun(std::string_view text) {
    std::size_t length = 0;
    while (length < text.size() && IsAsciiDigit(text[length]))
        ++length;
    return length;
}

// Readability 1-5, strength 1-9 and, for three digits, tone 1-9.
bool isRst(std::string_view report) {
    if (report.size() < 2 || report[0] < '1' || report[0] > '5' || report[1] < '1')
        return false;
    return report.size() == 2 || report[2] >= '1';
}

ReceivedExchange failed(std::string why) {
    ReceivedExchange exchange;
    exchange.problem = std::move(why);
    return exchange;
}

// The report's length in a joined run of digits, or 0 when it cannot be told.
std::size_t joinedReportLength(std::string_view digits, std::string_view sentReport) {
    if (digits.size() == 5)
        return 2;
    if (digits.size() == 7)
        return 3;
    if (digits.size() != 6)
        return 0;
    const bool two = isRst(digits.substr(0, 2));
    const bool three = isRst(digits.substr(0, 3));
    if (two != three)
        return two ? 2 : 3;
    if (two && allDigits(sentReport) && (sentReport.size() == 2 || sentReport.size() == 3))
        return sentReport.size();
    return 0;
}

} // namespace

ReceivedExchange SplitReceived(std::string_view received, std::string_view sentReport) {
    const std::string_view text = trimmed(received);
    if (text.empty())
        return failed("empty: a report and a number are needed");
    const std::size_t first = digitRun(text);
    if (first == 0)
        return failed("does not start with a report");
    if (first == text.size() && (first == 2 || first == 3))
        return failed("no number after the report");
    ReceivedExchange exchange;
    if (first < text.size() && isSeparator(text[first]) && (first == 2 || first == 3)) {
        exchange.report = text.substr(0, first);
        std::string_view after = text.substr(first);
        while (!after.empty() && isSeparator(after.front()))
            after.remove_prefix(1);
        const std::size_t number = digitRun(after);
        if (number == 0)
            return failed("no number after the report");
        exchange.number = after.substr(0, number);
        exchange.rest = trimmed(after.substr(number));
        return exchange;
    }
    const std::size_t report = joinedReportLength(text.substr(0, first), sentReport);
    if (report == 0) {
        return failed(first < 5 || first > 7
                          ? "the report and the number cannot be told apart"
                          : "the report may have two or three digits; put a space after it");
    }
    exchange.report = text.substr(0, report);
    exchange.number = text.substr(report, first - report);
    exchange.rest = trimmed(text.substr(first));
    return exchange;
}

Mode ModeFromReports(std::string_view sent, std::string_view received) {
    if (!allDigits(sent) || !allDigits(received))
        return Mode::None;
    const std::size_t s = sent.size();
    const std::size_t r = received.size();
    if (s == 2 && r == 2)
        return Mode::Ssb;
    if (s == 3 && r == 3)
        return Mode::Cw;
    if (s == 3 && r == 2)
        return Mode::SsbCw;
    if (s == 2 && r == 3)
        return Mode::CwSsb;
    return Mode::None;
}

int EdiModeCode(Mode mode) {
    return static_cast<int>(mode);
}

std::string_view AdifMode(Mode mode) {
    switch (mode) {
    case Mode::Ssb:
    case Mode::SsbCw:
        return "SSB";
    case Mode::Cw:
    case Mode::CwSsb:
        return "CW";
    case Mode::None:
        break;
    }
    return "";
}

std::string_view CabrilloMode(Mode mode) {
    const std::string_view adif = AdifMode(mode);
    return adif == "SSB" ? "PH" : adif;
}

} // namespace tessarin
