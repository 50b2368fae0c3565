// SPDX-License-Identifier: GPL-3.0-or-later
#include "presentation/entry_row.h"

#include "formats/contact_rate.h"
#include "formats/log_score.h"
#include "radio/radio_rules.h"
#include "wsjtx/wsjtx_contact.h"

namespace tessarin {

namespace {

const std::string kDuplicateMessage = "DUPLICATE CONTACT";
const std::string kSavedMessage = "log is saved in conlog.txt";
const std::string kLeaveQuestion = "ARE YOU SURE, You will lose your contacts !!";
const std::string kLeaveQuestionCaption = "morlent";
const std::string kUnprotectedMessage =
    "This log is not protected against a crash until it is saved with FINISHED: the recovery "
    "copy cannot be written (";
const std::string kCopyNearlyFull =
    "The recovery copy of this log is nearly full: it holds at most 64 MiB. Once it is full, "
    "only FINISHED protects the log against a crash.";

std::string CopyWrittenAgain(const std::string& copyName) {
    return "The recovery copy of this log was deleted or replaced by another program. A new copy "
           "of the whole log was written as " +
           copyName + ".";
}

std::string CopyNotRemoved(const std::string& copyName, const std::string& why) {
    return "The recovery copy " + copyName + " could not be removed (" + why +
           "). It is marked as closed, so the next start removes it without asking.";
}

} // namespace

std::string LoggedNews(const Contact& contact, const std::string& distance,
                       const std::string& nextSerial) {
    const std::string far = distance.empty() ? std::string() : ", " + distance;
    return "Logged: " + contact.station + " serial " + contact.serial + far + ". Next serial " +
           nextSerial + ".";
}

PreviousRow PreviousRowOf(const Contact& contact) {
    return {contact.date + '\t', contact.time + '\t', contact.frequency,
            contact.station,     contact.serial,      contact.report,
            contact.received,    contact.square,      contact.notes};
}

EntryRow::EntryRow(LogSession& session, Clock clock)
    : session_(session), clock_(std::move(clock)) {}

std::string EntryRow::offeredReport() const {
    const RadioMode withoutRadio = sendsCw_ ? RadioMode::Cw : RadioMode::Unknown;
    return std::string(OfferedReport(radio_ ? radio_->mode() : withoutRadio));
}

std::string EntryRow::scoreLine() const {
    const std::vector<Contact>& contacts = session_.log().contacts().contacts();
    return scoreLineAt(contacts.empty() ? std::nullopt : contacts.back().utcSeconds);
}

std::string EntryRow::scoreLineNow() const {
    return scoreLineAt(clock_().utcSeconds);
}

std::string EntryRow::scoreLineAt(std::optional<std::int64_t> nowUtcSeconds) const {
    std::string line = ScoreLineText(session_.bandScores());
    const OpenLog& log = session_.log();
    const std::vector<Contact>& contacts = log.contacts().contacts();
    if (contacts.empty())
        return line;
    if (log.mode() == EntryMode::Retrospective)
        return line + " · " + RateText(TypedTimeRate(contacts));
    if (nowUtcSeconds)
        line += " · " + RateText(RealTimeRate(contacts, *nowUtcSeconds));
    return line;
}

// The page as a log opens on it, whatever the last log left there: its contacts listed, RPT
// and SER NO for the next contact, and its mode, whose choice is offered while it can change.
RowView EntryRow::opened() {
    const OpenLog& log = session_.log();
    RowView view;
    view.loggedNews = std::string();
    view.list = ListChange::Refill;
    view.texts.emplace_back(RowField::Report, offeredReport());
    view.nextSerial = log.nextSerial();
    view.scoreLine = scoreLine();
    view.mode = ModeView{log.mode(), log.modeCanChange()};
    view.rowReady = true;
    return view;
}

RowView EntryRow::begin(EntrantHeader header) {
    session_.setHeader(std::move(header));
    const CopyWrite copied = session_.start();
    RowView view = opened();
    view.focus = RowField::Frequency;
    view.focusReturnsToLastField = true;
    tellCopyWrite(view, copied);
    return view;
}

RowView EntryRow::reopen(FoundCopy&& copy) {
    const CopyWrite resumed = session_.reopen(std::move(copy));
    const OpenLog& log = session_.log();
    RowView view = opened();
    if (log.contacts().size() > 0) {
        const Contact& last = log.contacts().contacts().back();
        showCommitted(view, last, session_.score().last()->score);
        // FREQ as that run left it; after a commit in this run the field simply keeps it.
        view.texts.emplace_back(RowField::Frequency, last.frequency);
    } else {
        view.focus = RowField::Frequency;
    }
    tellCopyWrite(view, resumed);
    return view;
}

RowView EntryRow::chooseMode(EntryMode mode) {
    RowView view;
    const std::optional<CopyWrite> recorded = session_.chooseMode(mode);
    view.mode = ModeView{session_.log().mode(), session_.log().modeCanChange()};
    if (recorded)
        tellCopyWrite(view, *recorded);
    return view;
}

RowView EntryRow::enter(const TypedRow& row) {
    return entered(session_.enter(row, clock_), RowUse::Typed);
}

RowView EntryRow::enterTaken(TypedRow row, std::int64_t utcSeconds, const Clock& stampAt) {
    if (session_.log().mode() == EntryMode::Retrospective) {
        row.date = wsjtx::UtcDateText(utcSeconds);
        row.time = wsjtx::UtcTimeText(utcSeconds);
    }
    return entered(session_.enter(row, stampAt), RowUse::LeftAsTyped);
}

// The one place an entered contact's outcome becomes what the page shows.
RowView EntryRow::entered(const SessionEntry& entry, RowUse use) {
    RowView view;
    view.mode = ModeView{session_.log().mode(), session_.log().modeCanChange()};
    // Listed either way: the list shows every ENTER CONTACT, a refused duplicate too.
    view.list = ListChange::Append;
    view.appended = entry.outcome.contact;
    if (entry.outcome.refusedAsDuplicate) {
        // The row stays as typed for the operator to mend; the call is what needs mending.
        view.messages.emplace_back(kDuplicateMessage);
        if (use == RowUse::Typed)
            view.focus = RowField::Station;
        return view;
    }
    showCommitted(view, entry.outcome.contact, entry.scored, use);
    view.scoreLine = scoreLine();
    tellCopyWrite(view, entry.copied);
    return view;
}

// The previous row shows the contact; the row is cleared for the next one but for what carries
// over: FREQ, and in retrospective entry the date.
void EntryRow::showCommitted(RowView& view, const Contact& contact, const ContactScore& score,
                             RowUse use) {
    const OpenLog& log = session_.log();
    view.previous = PreviousRowOf(contact);
    view.nextSerial = log.nextSerial();
    view.loggedNews = LoggedNews(contact, ContactDistanceText(score), log.nextSerial());
    if (use == RowUse::LeftAsTyped)
        return;
    view.texts.emplace_back(RowField::Report, offeredReport());
    for (const RowField cleared :
         {RowField::Station, RowField::Received, RowField::Square, RowField::Notes, RowField::Time})
        view.texts.emplace_back(cleared, std::string());
    if (log.mode() == EntryMode::Retrospective)
        view.texts.emplace_back(RowField::Date, contact.date);
    view.focus = log.mode() == EntryMode::RealTime ? RowField::Station : RowField::Time;
    view.rowReady = true;
}

RowView EntryRow::testForDuplicate(const std::string& station) const {
    RowView view;
    if (session_.isDuplicate(station))
        view.messages.emplace_back(kDuplicateMessage);
    return view;
}

RowView EntryRow::save() {
    session_.save();
    RowView view;
    view.messages.emplace_back(kSavedMessage);
    return view;
}

RowView EntryRow::leave(bool confirmed) {
    RowView view;
    if (!confirmed && session_.asksBeforeLeaving()) {
        view.question = kLeaveQuestion;
        view.questionCaption = kLeaveQuestionCaption;
        return view;
    }
    // Left on purpose: the recovery copy is no longer needed.
    tellIfNotRemoved(view, session_.leave());
    view.left = true;
    return view;
}

RowView EntryRow::endProgram() {
    RowView view;
    tellIfNotRemoved(view, session_.leave());
    return view;
}

// Tells the operator what a write to the copy needs telling: a failure, a copy nearly full, a
// copy deleted or replaced (then written again whole).
void EntryRow::tellCopyWrite(RowView& view, CopyWrite write) const {
    if (write == CopyWrite::WrittenAgain)
        view.messages.push_back(CopyWrittenAgain(session_.copyPath().filename().string()));
    if (write == CopyWrite::NearlyFull)
        view.messages.push_back(kCopyNearlyFull);
    if (write == CopyWrite::FirstFailure && session_.copyFailure())
        view.messages.push_back(kUnprotectedMessage + session_.copyFailure()->text() + ").");
}

void EntryRow::tellIfNotRemoved(RowView& view, const CopyRemoval& removal) const {
    if (removal.systemError == 0)
        return;
    view.messages.push_back(
        CopyNotRemoved(removal.copy.filename().string(), CopyFailure{removal.systemError}.text()));
}

} // namespace tessarin
