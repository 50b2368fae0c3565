// SPDX-License-Identifier: GPL-3.0-or-later
// The offer at start-up, without a widget: a log that a crash, a kill or a power cut left open
// is offered for reopening; a copy the operator declines, or one that cannot be read, is kept
// under a dated name and the operator is told where. Nothing is deleted without the operator's
// word. The page shows each step in turn and gives the answers back.
#pragma once

#include "recovery/recovery_copy.h"

#include <optional>
#include <string>
#include <vector>

namespace tessarin {

// One thing start-up tells, or asks with Yes and No.
struct OfferStep {
    std::string text;
    bool asks = false;
};

class LeftCopiesOffer {
public:
    // The copies the session took over, and those found and left alone.
    LeftCopiesOffer(std::vector<FoundCopy> found, std::vector<LeftAlone> leftAlone = {});

    // The next thing to tell or ask; nothing once the offer is over. A step that asks waits for
    // answer() before the next.
    std::optional<OfferStep> next();
    // The operator's answer to the question next() returned: reopen that log, or keep it aside.
    void answer(bool reopen);
    // The copy the operator chose to reopen, if any, once the offer is over.
    std::optional<FoundCopy> takeChosen() { return std::move(chosen_); }

private:
    std::vector<FoundCopy> found_;
    std::vector<LeftAlone> leftAlone_;
    std::size_t at_ = 0;
    bool asking_ = false;
    std::optional<std::string> declined_;
    std::optional<FoundCopy> chosen_;
};

// The question for one readable copy: of which contest, how many contacts its copy holds, when
// the last, what is missing or damaged, and where a damaged copy is kept as it was.
std::string ReopenQuestion(const RecoveredLog& log, const SetAsideOutcome& keptOriginal = {});

// What was found and not taken over, one line per copy, with why.
std::string LeftAloneReport(const std::vector<LeftAlone>& leftAlone);

} // namespace tessarin
