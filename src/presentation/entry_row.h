// SPDX-License-Identifier: GPL-3.0-or-later
// The entry page's rules, without a widget: for each thing the operator does on the entry page
// (BEGIN, a reopened log, ENTER CONTACT, DUP TEST, FINISHED, EXIT, the mode chosen) it asks the
// log session and returns one complete view of what the page shows next: the texts to put into
// the row, SER NO, the previous contact, the list, the mode, the focus, the score line, what a
// screen reader is told and which messages to show. The page paints the view and decides nothing.
#pragma once

#include "core/open_log.h"
#include "radio/radio_state.h"
#include "session/log_session.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tessarin {

// The fields of the row the operator types in.
enum class RowField { Date, Time, Frequency, Station, Report, Received, Square, Notes };

// What the list of contacts does.
enum class ListChange {
    Keep,   // stays as it is
    Refill, // shows the log's contacts afresh
    Append, // adds `appended` at its end
};

struct ModeView {
    EntryMode mode = EntryMode::RealTime;
    // The mode's buttons are offered: the log's mode can still change.
    bool choosable = false;
};

// The previous-contact row as it shows a contact: the date and time as they stand in the file,
// each with the separator that follows it there, the other fields as logged.
struct PreviousRow {
    std::string date;
    std::string time;
    std::string frequency;
    std::string station;
    std::string serial;
    std::string report;
    std::string received;
    std::string square;
    std::string notes;
};
PreviousRow PreviousRowOf(const Contact& contact);

// The kinds of control that can hold the focus on the page.
enum class PageControl { Field, Button, Other };

struct RowView {
    // Fields given these texts, shown from their start; the others keep what they hold.
    std::vector<std::pair<RowField, std::string>> texts;
    std::optional<std::string> nextSerial;
    // The previous-contact row shows this contact.
    std::optional<PreviousRow> previous;
    ListChange list = ListChange::Keep;
    std::optional<Contact> appended;
    std::optional<ModeView> mode;
    // The field that takes the focus, its text selected...
    std::optional<RowField> focus;
    // ...unless a field of the page had the focus last: it takes it back (see takesFocusBack).
    bool focusReturnsToLastField = false;
    // Whether the control that had the focus last takes it back. A field does; a button never:
    // the next key meant for the row would press it (a Space on EXIT would ask to leave the log
    // just begun).
    bool takesFocusBack(PageControl last) const {
        return focusReturnsToLastField && last == PageControl::Field;
    }
    std::optional<std::string> scoreLine;
    // STATION's news for a screen reader: what was logged and the next serial; an empty text
    // when a log starts and nothing is logged yet.
    std::optional<std::string> loggedNews;
    // Messages to show, one after another, each waiting for the operator.
    std::vector<std::string> messages;
    // EXIT asks this question first, under this caption; the page calls leave(true) when the
    // operator agrees.
    std::optional<std::string> question;
    std::string questionCaption;
    // The row is ready for the next contact (a log opened, a contact committed): what followed
    // the operator's typing (the radio) takes over again.
    bool rowReady = false;
    // The log was left: the set-up page comes back.
    bool left = false;
};

class EntryRow {
public:
    // Real-time contacts are stamped from `clock`.
    EntryRow(LogSession& session, Clock clock);

    void setClock(Clock clock) { clock_ = std::move(clock); }
    // With a radio, RPT offers the report for the radio's mode as its state has it.
    void useRadio(const RadioState* radio) { radio_ = radio; }
    // With a keyer and no radio the contacts are in CW, and RPT offers its report.
    void sendsCw() { sendsCw_ = true; }
    const OpenLog& log() const { return session_.log(); }
    LogSession& session() { return session_; }

    // BEGIN with the header typed on the set-up page: a new, empty log, which holds the header
    // from now on. The focus goes back to the field that last had it, or to FREQ when none did,
    // so the operator's place on the page stays from log to log.
    RowView begin(EntrantHeader header);
    // The log of a found copy goes on, as that run left it: the last contact in the previous
    // row, FREQ and (retrospective) the date carried over, as after any commit.
    RowView reopen(FoundCopy&& copy);
    RowView chooseMode(EntryMode mode);
    RowView enter(const TypedRow& row);
    // A contact logged elsewhere (WSJT-X) at an instant, entered as ENTER CONTACT enters one,
    // by the same rules: in real-time entry stamped by `stampAt` at that instant, in
    // retrospective entry with its UTC date and time. The row the operator is typing, and the
    // focus, stay as they are; the serial it was given is the view's previous row's.
    RowView enterTaken(TypedRow row, std::int64_t utcSeconds, const Clock& stampAt);
    // DUP TEST on the station as typed.
    RowView testForDuplicate(const std::string& station) const;
    // FINISHED; throws FileWriteError, leaving the last good file, when it cannot save.
    RowView save();
    // EXIT: the question first while the log is not saved; `confirmed` once the operator agreed.
    RowView leave(bool confirmed);
    // The program ends normally: the copy of a log still open goes, or the operator is told.
    RowView endProgram();

    // Whether STATION as typed was worked before in this log.
    bool isWorkedBefore(const std::string& station) const { return session_.isDuplicate(station); }
    // The report offered in RPT for the next contact: for the radio's mode ("599" in CW), "59"
    // without a radio or while its mode is not known.
    std::string offeredReport() const;
    // The score line below the list, with the rate once a contact is logged: in real time as of
    // the newest contact's instant (the clock's when it was just logged), where it is known.
    std::string scoreLine() const;
    // The same as of the clock's instant, for the page's refresh every minute.
    std::string scoreLineNow() const;

private:
    std::string scoreLineAt(std::optional<std::int64_t> nowUtcSeconds) const;
    RowView opened();
    // What the operator is shown of an entered contact, typed or taken.
    enum class RowUse { Typed, LeftAsTyped };
    RowView entered(const SessionEntry& entry, RowUse use);
    void showCommitted(RowView& view, const Contact& contact, const ContactScore& score,
                       RowUse use = RowUse::Typed);
    void tellCopyWrite(RowView& view, CopyWrite write) const;
    void tellIfNotRemoved(RowView& view, const CopyRemoval& removal) const;

    LogSession& session_;
    Clock clock_;
    const RadioState* radio_ = nullptr;
    bool sendsCw_ = false;
};

// "Logged: LZ6Z serial 012, 89 km. Next serial 013." (the distance only when it scored).
std::string LoggedNews(const Contact& contact, const std::string& distance,
                       const std::string& nextSerial);

} // namespace tessarin
