// Contest log core: the entry page's operations apart from its screen (start a log, choose the
// mode, enter a contact, test for a duplicate, leave), written against an abstract page so they
// run the same on the real window and on a fake page in tests.
#pragma once

#include "contest_data.h"

#include <string>
#include <string_view>

namespace tessarin {

// The controls of the entry page that the operations read or change, by their page names.
enum class Control {
    Edit1,        // SER NO of the next contact (written, never read)
    Edit2,        // previous contact: serial
    Edit3,        // FREQ
    Edit4,        // STATION
    Edit5,        // RPT sent
    Edit6,        // RCVD
    Edit7,        // SQUARE
    Edit8,        // NOTES
    Edit9,        // previous contact: date
    Edit10,       // previous contact: time
    Edit11,       // previous contact: frequency
    Edit12,       // previous contact: station as typed
    Edit13,       // previous contact: report
    Edit14,       // previous contact: received
    Edit15,       // previous contact: square
    Edit16,       // previous contact: notes
    Edit17,       // typed DATE (retrospective entry)
    Edit18,       // typed TIME (retrospective entry)
    RadioButton1, // "Real Time Entry"
    RadioButton2, // "Retrospective Entry"
    Label12,      // shows the mode
};

// Date and time of one instant as the operator's regional settings show them. Read once per
// contact, so a contact logged at midnight cannot get the previous day's date.
struct ClockReading {
    std::string shortDate; // the regional short date text
    int hour = 0;          // 0 to 23
    int minute = 0;        // 0 to 59
    std::string timeSeparator = ":";
};

// What the operations need from the page. Texts are bytes in the locale's encoding.
class PageServices {
public:
    virtual ~PageServices() = default;

    virtual std::string fieldText(Control control) const = 0;
    virtual void setFieldText(Control control, const std::string& text) = 0;
    virtual void setVisible(Control control, bool visible) = 0;
    virtual void setChecked(Control control, bool checked) = 0;
    // Keyboard focus to the field, with its whole text selected.
    virtual void focus(Control control) = 0;
    // Append at the end without scrolling the list to the new line.
    virtual void appendListLine(const std::string& line) = 0;
    virtual void clearList() = 0;
    // A modal message with one OK button; returns when it is closed.
    virtual void showMessage(const std::string& text) = 0;
    // A Yes/No question with a stop icon; true when the answer is Yes.
    virtual bool askYesNo(const std::string& text, const std::string& caption) = 0;
    virtual void switchToSetupPage() = 0;
    virtual ClockReading readClock() = 0;
};

// The system's own texts.
inline constexpr std::string_view kDuplicateMessage = "DUPLICATE CONTACT";
inline constexpr std::string_view kRealTimeHeading = "REAL TIME ENTRY";
inline constexpr std::string_view kRetrospectiveHeading = "RETROSPECTIVE ENTRY";
inline constexpr std::string_view kLeaveQuestion = "ARE YOU SURE, You will lose your contacts !!";
inline constexpr std::string_view kLeaveQuestionCaption = "morlent";
inline constexpr std::string_view kDefaultReport = "59";

// The contact's time text: the hour on a 24-hour clock in two digits, the regional time
// separator and the minutes in two digits ("14:07").
std::string ContactTimeText(const ClockReading& reading);

// The line the contacts list shows for a contact: time, station, report, serial, exchange and
// square, the stored trailing TABs kept.
std::string ContactListLine(const ContactSlot& contact);

class EntryOperations {
public:
    EntryOperations(ContestData& data, PageServices& page) : data_(data), page_(page) {}

    // Empties the store and the list and restores the whole mode choice to real-time entry.
    void startLog();
    void chooseRealTimeEntry();
    void chooseRetrospectiveEntry();
    // Stamps, numbers and lists the typed row; commits it unless the station was worked before.
    void enterContact();
    void testForDuplicate();
    // Returns to the set-up page, asking first while a contact is not in the saved file.
    void leavePage();

private:
    ContactSlot contactFromPage() const;
    void moveOnAfterCommit(const ContactSlot& committed);

    ContestData& data_;
    PageServices& page_;
};

} // namespace tessarin
