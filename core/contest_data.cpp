#include "contest_data.h"

namespace tessarin {

namespace {
constexpr std::size_t kStationKeyWidth = 8;
constexpr std::size_t kSerialDigits = 3;
} // namespace

std::size_t ContactSlot::lineLength() const {
    return Date.size() + Time.size() + Freq.size() + Station.size() + Rpt.size() + SerNo.size() +
           Rcvd.size() + Square.size() + Notes.size();
}

std::string ContactSlot::line() const {
    std::string joined;
    joined.reserve(lineLength());
    appendLineTo(joined);
    return joined;
}

void ContactSlot::appendLineTo(std::string& text) const {
    for (const std::string* field :
         {&Date, &Time, &Freq, &Station, &Rpt, &SerNo, &Rcvd, &Square, &Notes})
        text += *field;
}

std::string SerialText(std::size_t number) {
    std::string digits = std::to_string(number);
    if (digits.size() < kSerialDigits)
        digits.insert(0, kSerialDigits - digits.size(), '0');
    return digits;
}

std::string StationKey(std::string_view station) {
    std::string key(station);
    if (key.size() < kStationKeyWidth)
        key.append(kStationKeyWidth - key.size(), ' ');
    return key;
}

void ContactStore::commit(ContactSlot contact) {
    keys_.insert(contact.Station);
    slots_.push_back(std::move(contact));
}

void ContactStore::clear() {
    slots_.clear();
    keys_.clear();
}

void ContactStore::reserve(std::size_t contacts) {
    slots_.reserve(contacts);
    keys_.reserve(contacts);
}

bool IsDuplicate(const ContactStore& store, std::string_view station) {
    return store.hasStationKey(StationKey(station));
}

} // namespace tessarin
