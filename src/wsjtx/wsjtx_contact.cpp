// SPDX-License-Identifier: GPL-3.0-or-later
#include "wsjtx/wsjtx_contact.h"

#include "core/text_pieces.h"
#include "formats/exchange.h"
#include "radio/radio_rules.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <ctime>

namespace tessarin::wsjtx {

namespace {

// U+0085 (NEL) and the other C1 controls are 0xc2 0x80-0x9f; U+2028 and U+2029 are 0xe2 0x80
// 0xa8 and 0xa9.
std::size_t ControlLengthAt(std::string_view text, std::size_t i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x20 || byte == 0x7f)
        return 1;
    const auto next = [&](std::size_t k) {
        return i + k < text.size() ? static_cast<unsigned char>(text[i + k]) : 0;
    };
    if (byte == 0xc2 && next(1) >= 0x80 && next(1) <= 0x9f)
        return 2;
    if (byte == 0xe2 && next(1) == 0x80 && (next(2) == 0xa8 || next(2) == 0xa9))
        return 3;
    return 0;
}

bool IsLetter(char c) {
    return c >= 'A' && c <= 'Z';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// A Maidenhead locator of four or six characters ("JO62", "JO62QM"), as decodes carry them.
bool IsLocator(std::string_view word) {
    if (word.size() != 4 && word.size() != 6)
        return false;
    const auto field = [](char c) { return c >= 'A' && c <= 'R'; };
    const auto sub = [](char c) { return c >= 'A' && c <= 'X'; };
    return field(word[0]) && field(word[1]) && IsDigit(word[2]) && IsDigit(word[3]) &&
           (word.size() == 4 || (sub(word[4]) && sub(word[5])));
}

bool IsCall(std::string_view word) {
    if (word.size() < 3 || word.size() > 11 || IsLocator(word))
        return false;
    bool letter = false;
    bool digit = false;
    for (const char c : word) {
        if (!IsLetter(c) && !IsDigit(c) && c != '/')
            return false;
        letter = letter || IsLetter(c);
        digit = digit || IsDigit(c);
    }
    return letter && digit;
}

std::tm UtcFields(std::int64_t utcSeconds) {
    const auto instant = static_cast<std::time_t>(utcSeconds);
    std::tm fields{};
    gmtime_r(&instant, &fields);
    return fields;
}

// RCVD: the report received, then the exchange received, once each: an exchange that already
// begins with the report keeps it only there.
std::string ReceivedText(const std::string& report, const std::string& exchange) {
    if (report.empty())
        return exchange;
    if (exchange.empty())
        return report;
    if (exchange == report || exchange.starts_with(report + ' '))
        return exchange;
    return report + ' ' + exchange;
}

} // namespace

std::string OneLine(std::string_view text) {
    std::string line;
    line.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        if (const std::size_t control = ControlLengthAt(text, i)) {
            line += ' ';
            i += control;
        } else {
            line += text[i++];
        }
    }
    return std::string(WithoutOuterSpaces(line));
}

std::optional<TakenContact> ContactOf(const QsoLogged& qso) {
    TakenContact taken;
    TypedRow& row = taken.row;
    row.station = OneLine(qso.dxCall);
    if (row.station.empty())
        return std::nullopt;
    row.frequency = FrequencyText(static_cast<double>(qso.txHertz)).value_or(std::string());
    row.report = OneLine(qso.reportSent);
    row.received = ReceivedText(OneLine(qso.reportReceived), OneLine(qso.exchangeReceived));
    row.square = OneLine(qso.dxGrid);
    row.notes = OneLine(qso.mode);
    taken.timeOn = qso.timeOn;
    const ReceivedExchange sent = SplitReceived(OneLine(qso.exchangeSent), row.report);
    if (sent.problem.empty())
        taken.sentSerial = sent.number;
    return taken;
}

std::string UtcDateText(std::int64_t utcSeconds) {
    const std::tm fields = UtcFields(utcSeconds);
    const std::string year = std::to_string(fields.tm_year + 1900);
    return std::string(4 - std::min<std::size_t>(4, year.size()), '0') + year + '-' +
           TwoDigits(fields.tm_mon + 1) + '-' + TwoDigits(fields.tm_mday);
}

std::string UtcTimeText(std::int64_t utcSeconds) {
    const std::tm fields = UtcFields(utcSeconds);
    return TwoDigits(fields.tm_hour) + ':' + TwoDigits(fields.tm_min);
}

bool SerialsDiffer(std::string_view sentSerial, std::string_view loggedSerial) {
    if (sentSerial.empty())
        return false;
    const auto number = [](std::string_view digits) -> std::optional<unsigned long> {
        unsigned long value = 0;
        const auto [end, error] =
            std::from_chars(digits.data(), digits.data() + digits.size(), value);
        if (error != std::errc() || end != digits.data() + digits.size())
            return std::nullopt;
        return value;
    };
    const auto sent = number(sentSerial);
    return !sent || sent != number(loggedSerial);
}

std::vector<std::string> CallsInDecode(std::string_view text) {
    std::vector<std::string> calls;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && text[i] == ' ')
            ++i;
        std::size_t end = text.find(' ', i);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view word = text.substr(i, end - i);
        i = end;
        if (word.size() > 2 && word.front() == '<' && word.back() == '>')
            word = word.substr(1, word.size() - 2);
        if (IsCall(word) && std::find(calls.begin(), calls.end(), word) == calls.end())
            calls.emplace_back(word);
    }
    return calls;
}

std::vector<std::string> WorkedHighlights::seen(const std::vector<std::string>& calls,
                                                const IsWorked& isWorked) {
    std::vector<std::string> highlight;
    for (const std::string& call : calls) {
        Shown& shown = shown_[call];
        shown.lastSeen = ++clock_;
        if (!shown.highlighted && isWorked(call)) {
            shown.highlighted = true;
            highlight.push_back(call);
        }
    }
    keepWithinCapacity();
    return highlight;
}

WorkedHighlights::Changes WorkedHighlights::recheck(const IsWorked& isWorked) {
    Changes changes;
    for (auto& [call, shown] : shown_) {
        const bool worked = isWorked(call);
        if (worked == shown.highlighted)
            continue;
        shown.highlighted = worked;
        (worked ? changes.highlight : changes.clear).push_back(call);
    }
    return changes;
}

void WorkedHighlights::forget() {
    shown_.clear();
}

// The calls not highlighted go first, the longest unseen first, down to three quarters of the
// capacity, so that the sorting is paid once in many calls.
void WorkedHighlights::keepWithinCapacity() {
    if (shown_.size() <= capacity_)
        return;
    std::vector<std::pair<std::pair<bool, std::uint64_t>, std::string>> byAge;
    byAge.reserve(shown_.size());
    for (const auto& [call, shown] : shown_)
        byAge.push_back({{shown.highlighted, shown.lastSeen}, call});
    std::sort(byAge.begin(), byAge.end());
    const std::size_t keep = capacity_ * 3 / 4;
    for (std::size_t k = 0; k + keep < byAge.size(); ++k)
        shown_.erase(byAge[k].second);
}

} // namespace tessarin::wsjtx
