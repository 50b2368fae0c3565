// SPDX-License-Identifier: GPL-3.0-or-later
#include "conlog/log_file_format.h"

namespace tessarin {

namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr char kSeparator = '\t';

std::size_t contactLineLength(const Contact& contact) {
    // An estimate for reserving: the padding adds at most eight bytes.
    constexpr std::size_t kSeparatorsAndPadding = 6 + 8;
    return contact.date.size() + contact.time.size() + contact.frequency.size() +
           contact.station.size() + contact.report.size() + contact.serial.size() +
           contact.received.size() + contact.square.size() + contact.notes.size() +
           kSeparatorsAndPadding;
}

} // namespace

void AppendContactLine(std::string& text, const Contact& contact) {
    text.append(contact.date).append(1, kSeparator);
    text.append(contact.time).append(1, kSeparator);
    text.append(contact.frequency).append(1, kSeparator);
    text.append(StationKey(contact.station)).append(contact.report).append(contact.serial);
    text.append(1, kSeparator);
    text.append(contact.received).append(1, kSeparator);
    text.append(contact.square).append(1, kSeparator);
    text.append(contact.notes);
}

std::string LogFileText(const EntrantHeader& header, const ContactStore& contacts) {
    std::size_t size = kLineEnd.size() * (header.values.size() + contacts.size() + 2);
    for (const std::string& value : header.values)
        size += value.size();
    for (const Contact& contact : contacts.contacts())
        size += contactLineLength(contact);

    std::string text;
    text.reserve(size);
    for (const std::string& value : header.values)
        text.append(value).append(kLineEnd);
    text += kLineEnd;
    for (const Contact& contact : contacts.contacts()) {
        AppendContactLine(text, contact);
        text += kLineEnd;
    }
    text += kLineEnd;
    return text;
}

} // namespace tessarin
