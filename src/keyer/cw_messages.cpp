// SPDX-License-Identifier: GPL-3.0-or-later
#include "keyer/cw_messages.h"

#include "core/text_pieces.h"

#include <algorithm>
#include <utility>

namespace tessarin {

namespace {

constexpr std::string_view kMorsePunctuation = ".,?/=()':\"@";
constexpr std::string_view kMorseSetWords =
    "letters, digits, spaces and . , ? / = ( ) ' : \" @ can be sent";

char Upper(char character) {
    return character >= 'a' && character <= 'z' ? static_cast<char>(character - 'a' + 'A')
                                                : character;
}

bool IsAsciiLetterOrDigit(char character) {
    return (character >= 'A' && character <= 'Z') || (character >= '0' && character <= '9');
}

// The whole UTF-8 character that starts at `at`, for naming it in a refusal.
std::string_view CharacterAt(std::string_view text, std::size_t at) {
    std::size_t end = at + 1;
    while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        ++end;
    return text.substr(at, end - at);
}

// The macro's value, or nothing when `name` is no macro; "{mycall}" is "{MYCALL}", as the text
// is sent in upper case.
std::optional<std::string> MacroValue(std::string_view typed, const CwValues& values,
                                      bool cutNumbers) {
    std::string name(typed);
    for (char& character : name)
        character = Upper(character);
    if (name == "MYCALL")
        return values.myCall;
    if (name == "MYLOC")
        return values.myLocator;
    if (name == "CALL")
        return values.call;
    if (name == "LOC")
        return values.locator;
    if (name == "RPT")
        return cutNumbers ? CutNumbers(values.report) : values.report;
    if (name == "NR")
        return cutNumbers ? CutNumbers(values.serial) : values.serial;
    return std::nullopt;
}

// Morse's elements of one character, dits and dahs; empty for one it has not.
std::string_view MorseCode(char character) {
    static constexpr std::array<std::pair<char, std::string_view>, 47> kCodes{{
        {'A', ".-"},     {'B', "-..."},   {'C', "-.-."},   {'D', "-.."},     {'E', "."},
        {'F', "..-."},   {'G', "--."},    {'H', "...."},   {'I', ".."},      {'J', ".---"},
        {'K', "-.-"},    {'L', ".-.."},   {'M', "--"},     {'N', "-."},      {'O', "---"},
        {'P', ".--."},   {'Q', "--.-"},   {'R', ".-."},    {'S', "..."},     {'T', "-"},
        {'U', "..-"},    {'V', "...-"},   {'W', ".--"},    {'X', "-..-"},    {'Y', "-.--"},
        {'Z', "--.."},   {'0', "-----"},  {'1', ".----"},  {'2', "..---"},   {'3', "...--"},
        {'4', "....-"},  {'5', "....."},  {'6', "-...."},  {'7', "--..."},   {'8', "---.."},
        {'9', "----."},  {'.', ".-.-.-"}, {',', "--..--"}, {'?', "..--.."},  {'/', "-..-."},
        {'=', "-...-"},  {'(', "-.--."},  {')', "-.--.-"}, {'\'', ".----."}, {':', "---..."},
        {'"', ".-..-."}, {'@', ".--.-."},
    }};
    for (const auto& [letter, code] : kCodes)
        if (letter == character)
            return code;
    return {};
}

} // namespace

const CwMessages& DefaultCwMessages() {
    static const CwMessages kDefaults{
        "CQ TEST {MYCALL}", "{CALL} {RPT} {NR} {MYLOC}", "TU {MYCALL}", "{MYCALL}",
        "{CALL}",           "{RPT} {NR} {MYLOC}",        "AGN?",        "QRZ?"};
    return kDefaults;
}

const std::array<CwMacro, 6>& CwMacros() {
    static const std::array<CwMacro, 6> kMacros{{
        {"{MYCALL}", "your call sign (set-up page)"},
        {"{MYLOC}", "your grid square (set-up page)"},
        {"{CALL}", "STATION as typed"},
        {"{RPT}", "RPT as it stands"},
        {"{NR}", "SER NO, the serial the contact will get"},
        {"{LOC}", "SQUARE as it stands"},
    }};
    return kMacros;
}

bool IsMorseCharacter(char character) {
    return character == ' ' || IsAsciiLetterOrDigit(character) ||
           kMorsePunctuation.find(character) != std::string_view::npos;
}

std::optional<std::string> CwMessageProblem(std::string_view message) {
    for (std::size_t at = 0; at < message.size(); ++at) {
        const char character = message[at];
        if (character == '\n' || character == '\r')
            return std::string("a message is one line");
        if (character == '{') {
            const std::size_t end = message.find('}', at);
            if (end == std::string_view::npos)
                return "the '{' at character " +
                       std::to_string(CharacterCount(message.substr(0, at)) + 1) + " has no '}'";
            const std::string_view name = message.substr(at + 1, end - at - 1);
            if (!MacroValue(name, {}, false))
                return QuotedValue(message.substr(at, end - at + 1)) +
                       " is no macro; the macros are {MYCALL} {MYLOC} {CALL} {RPT} {NR} {LOC}";
            at = end;
            continue;
        }
        if (!IsMorseCharacter(Upper(character)))
            return QuotedValue(CharacterAt(message, at)) + " cannot be sent in Morse; only " +
                   std::string(kMorseSetWords);
    }
    if (const std::size_t length = CharacterCount(message); length > kLongestCwMessage)
        return "it is " + std::to_string(length) + " characters long; a message holds at most " +
               std::to_string(kLongestCwMessage);
    return std::nullopt;
}

std::string CutNumbers(std::string_view digits) {
    std::string cut(digits);
    for (char& character : cut) {
        if (character == '9')
            character = 'N';
        else if (character == '0')
            character = 'T';
    }
    return cut;
}

std::string CwText(std::string_view message, const CwValues& values, bool cutNumbers) {
    std::string text;
    const auto put = [&text](std::string_view piece) {
        for (const char character : piece)
            if (IsMorseCharacter(Upper(character)))
                text += Upper(character);
    };
    for (std::size_t at = 0; at < message.size(); ++at) {
        const std::size_t end = message[at] == '{' ? message.find('}', at) : std::string_view::npos;
        const std::optional<std::string> value =
            end == std::string_view::npos
                ? std::nullopt
                : MacroValue(message.substr(at + 1, end - at - 1), values, cutNumbers);
        if (!value) {
            put(message.substr(at, 1));
            continue;
        }
        const std::size_t before = text.size();
        put(*value);
        at = end;
        // Nothing put in: the space that parted it from the next word goes too.
        if (text.size() == before && (text.empty() || text.back() == ' ') &&
            at + 1 < message.size() && message[at + 1] == ' ')
            ++at;
    }
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    const std::size_t start = text.find_first_not_of(' ');
    return start == std::string::npos ? std::string() : text.substr(start);
}

std::chrono::milliseconds MorseDuration(std::string_view text, int wpm) {
    // PARIS: a dit is 1200 / wpm ms; a dah three dits; one dit between elements, three between
    // characters and seven between words.
    long long dits = 0;
    bool afterCharacter = false;
    for (const char character : text) {
        if (character == ' ') {
            dits += 7;
            afterCharacter = false;
            continue;
        }
        const std::string_view code = MorseCode(Upper(character));
        if (code.empty())
            continue;
        if (afterCharacter)
            dits += 3;
        for (const char element : code)
            dits += element == '-' ? 3 : 1;
        dits += static_cast<long long>(code.size()) - 1;
        afterCharacter = true;
    }
    return std::chrono::milliseconds(dits * 1200 / std::max(wpm, 1));
}

} // namespace tessarin
