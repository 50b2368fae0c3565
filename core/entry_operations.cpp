#include "entry_operations.h"

#include <string>

namespace tessarin {

namespace {

std::string twoDigits(int value) {
    std::string text = std::to_string(value);
    return text.size() < 2 ? "0" + text : text;
}

std::string withSeparator(std::string text) {
    text += kFieldSeparator;
    return text;
}

} // namespace

std::string ContactTimeText(const ClockReading& reading) {
    return twoDigits(reading.hour) + reading.timeSeparator + twoDigits(reading.minute);
}

std::string ContactListLine(const ContactSlot& contact) {
    return contact.Time + "  " + contact.Station + " " + contact.Rpt + contact.SerNo + "  " +
           contact.Rcvd + "  " + contact.Square;
}

void EntryOperations::startLog() {
    data_.state.RealTimeMode = true;
    data_.state.NextSlot = 1;
    data_.store.clear();
    page_.clearList();
    data_.state.LogSaved = false;
    page_.setFieldText(Control::Edit5, std::string(kDefaultReport));
    page_.setFieldText(Control::Edit1, SerialText(1));
    // A new log offers the mode choice afresh, whatever the last log left on the page.
    page_.setVisible(Control::RadioButton1, true);
    page_.setVisible(Control::RadioButton2, true);
    page_.setChecked(Control::RadioButton1, true);
    chooseRealTimeEntry();
}

void EntryOperations::chooseRealTimeEntry() {
    page_.setVisible(Control::Edit17, false);
    page_.setVisible(Control::Edit18, false);
    page_.setFieldText(Control::Label12, std::string(kRealTimeHeading));
    data_.state.RealTimeMode = true;
}

void EntryOperations::chooseRetrospectiveEntry() {
    page_.setVisible(Control::Edit17, true);
    page_.setVisible(Control::Edit18, true);
    page_.setFieldText(Control::Label12, std::string(kRetrospectiveHeading));
    data_.state.RealTimeMode = false;
}

ContactSlot EntryOperations::contactFromPage() const {
    ContactSlot contact;
    if (data_.state.RealTimeMode) {
        const ClockReading now = page_.readClock();
        contact.Date = withSeparator(now.shortDate);
        contact.Time = withSeparator(ContactTimeText(now));
    } else {
        contact.Date = withSeparator(page_.fieldText(Control::Edit17));
        contact.Time = withSeparator(page_.fieldText(Control::Edit18));
    }
    contact.Freq = withSeparator(page_.fieldText(Control::Edit3));
    contact.Station = StationKey(page_.fieldText(Control::Edit4));
    contact.Rpt = page_.fieldText(Control::Edit5);
    contact.SerNo = withSeparator(SerialText(data_.state.NextSlot));
    contact.Rcvd = withSeparator(page_.fieldText(Control::Edit6));
    contact.Square = withSeparator(page_.fieldText(Control::Edit7));
    contact.Notes = page_.fieldText(Control::Edit8);
    return contact;
}

void EntryOperations::enterContact() {
    page_.setVisible(Control::RadioButton1, false);
    page_.setVisible(Control::RadioButton2, false);

    ContactSlot contact = contactFromPage();
    const bool duplicate = data_.store.hasStationKey(contact.Station);
    page_.appendListLine(ContactListLine(contact));
    if (duplicate) {
        // The refused contact is shown in the list only; the row stays for the operator to mend.
        page_.showMessage(std::string(kDuplicateMessage));
        return;
    }
    data_.store.commit(contact);
    data_.state.NextSlot = data_.store.size() + 1;
    data_.state.LogSaved = false;
    moveOnAfterCommit(contact);
}

void EntryOperations::moveOnAfterCommit(const ContactSlot& committed) {
    const std::size_t number = data_.state.NextSlot - 1;
    page_.setFieldText(Control::Edit9, committed.Date);
    page_.setFieldText(Control::Edit10, committed.Time);
    page_.setFieldText(Control::Edit11, page_.fieldText(Control::Edit3));
    page_.setFieldText(Control::Edit12, page_.fieldText(Control::Edit4));
    page_.setFieldText(Control::Edit4, "");
    page_.setFieldText(Control::Edit2, SerialText(number));
    page_.setFieldText(Control::Edit1, SerialText(number + 1));
    page_.setFieldText(Control::Edit13, page_.fieldText(Control::Edit5));
    page_.setFieldText(Control::Edit5, std::string(kDefaultReport));
    page_.setFieldText(Control::Edit14, page_.fieldText(Control::Edit6));
    page_.setFieldText(Control::Edit6, "");
    page_.setFieldText(Control::Edit15, page_.fieldText(Control::Edit7));
    page_.setFieldText(Control::Edit7, "");
    page_.setFieldText(Control::Edit16, page_.fieldText(Control::Edit8));
    page_.setFieldText(Control::Edit8, "");
    page_.setFieldText(Control::Edit18, "");
    page_.focus(data_.state.RealTimeMode ? Control::Edit4 : Control::Edit18);
}

void EntryOperations::testForDuplicate() {
    if (IsDuplicate(data_.store, page_.fieldText(Control::Edit4)))
        page_.showMessage(std::string(kDuplicateMessage));
}

void EntryOperations::leavePage() {
    if (!data_.state.LogSaved &&
        !page_.askYesNo(std::string(kLeaveQuestion), std::string(kLeaveQuestionCaption)))
        return;
    page_.switchToSetupPage();
}

} // namespace tessarin
