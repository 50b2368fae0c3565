// SPDX-License-Identifier: GPL-3.0-or-later
#include "presentation/copy_offer.h"

namespace tessarin {

namespace {

std::string FileName(const std::filesystem::path& path) {
    return path.filename().string();
}

std::string Plural(std::size_t count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

// Sets the copy aside and says where it went, after `before`.
std::string KeptReport(FoundCopy& copy, const std::string& before) {
    const std::string original = FileName(copy.path());
    const SetAsideOutcome kept = copy.setAside();
    // The file under the name now is not the copy that was read: it is left as it is.
    if (kept.changedSinceFound())
        return before + "The recovery copy " + original +
               " changed or went away after it was found: nothing was set aside, and nothing "
               "was deleted.";
    if (!kept.succeeded())
        return before + "It could not be set aside (" + CopyFailure{kept.systemError}.text() +
               ") and stays as " + original + ".";
    return before + "It was kept as " + FileName(kept.keptAs) + ".";
}

} // namespace

LeftCopiesOffer::LeftCopiesOffer(std::vector<FoundCopy> found, std::vector<LeftAlone> leftAlone)
    : found_(std::move(found)), leftAlone_(std::move(leftAlone)) {}

std::optional<OfferStep> LeftCopiesOffer::next() {
    if (asking_)
        return std::nullopt;
    if (!leftAlone_.empty()) {
        OfferStep told{LeftAloneReport(leftAlone_)};
        leftAlone_.clear();
        return told;
    }
    if (declined_) {
        OfferStep told{std::move(*declined_)};
        declined_.reset();
        return told;
    }
    // A further copy after the chosen one stays where it is, for the next start.
    while (at_ < found_.size() && !chosen_) {
        FoundCopy& copy = found_[at_];
        if (!copy.isReadable()) {
            ++at_;
            return OfferStep{KeptReport(copy, "A recovery copy was found that cannot be read (" +
                                                  copy.whyUnreadable() + "). ")};
        }
        // Records that cannot be read are cut off if the log goes on: the copy as it is is kept
        // first, and the question says where.
        const SetAsideOutcome kept =
            copy.log().unreadableRecords > 0 ? copy.keepOriginal() : SetAsideOutcome{};
        asking_ = true;
        return OfferStep{ReopenQuestion(copy.log(), kept), true};
    }
    return std::nullopt;
}

void LeftCopiesOffer::answer(bool reopen) {
    if (!asking_)
        return;
    asking_ = false;
    FoundCopy& copy = found_[at_++];
    if (reopen)
        chosen_.emplace(std::move(copy));
    else
        declined_ = KeptReport(copy, "The log was not reopened. ");
}

std::string ReopenQuestion(const RecoveredLog& log, const SetAsideOutcome& keptOriginal) {
    const std::string contest = log.header.values[0].empty()
                                    ? "with no contest title"
                                    : "of \"" + log.header.values[0] + "\"";
    // Only what the copy holds is said: a copy that could not be marked when its writing failed
    // does not know of the contacts entered after.
    std::string text;
    if (log.contacts.empty()) {
        text =
            "A log " + contest + " was not closed normally; its recovery copy holds no contacts.";
    } else {
        const Contact& last = log.contacts.back();
        text = "A log " + contest + " was not closed normally; its recovery copy holds " +
               Plural(log.contacts.size(), "contact", "contacts") + ", the last logged on " +
               last.date + " at " + last.time + ".";
    }
    if (log.someMissing)
        text += "\nContacts entered after its recovery copy failed are not in it.";
    if (log.unreadableRecords > 0) {
        text += "\nThe copy is damaged: " + Plural(log.unreadableRecords, "record", "records") +
                " in it could not be read, and the log goes on without them.";
        text += keptOriginal.succeeded()
                    ? " The copy as it was is kept as " + FileName(keptOriginal.keptAs) + "."
                    : " The copy as it was could not be kept (" +
                          CopyFailure{keptOriginal.systemError}.text() +
                          "): if you continue, this log has no recovery copy.";
    } else if (log.droppedBytes > 0) {
        text += "\nIts last contact was cut short and could not be recovered.";
    }
    return text + "\n\nContinue with this log?";
}

std::string LeftAloneReport(const std::vector<LeftAlone>& leftAlone) {
    std::string lines;
    for (const LeftAlone& copy : leftAlone) {
        if (!lines.empty())
            lines += '\n';
        lines += "A recovery copy was found and left alone: " + FileName(copy.path) + " (" +
                 copy.why + ").";
    }
    return lines;
}

} // namespace tessarin
