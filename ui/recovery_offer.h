// SPDX-License-Identifier: GPL-3.0-or-later
// The offer at start-up: a log that a crash, a kill or a power cut left open is offered for
// reopening; a copy the operator declines, or one that cannot be read, is kept under a dated
// name and the operator is told where. Nothing is deleted without the operator's word.
#pragma once

#include "recovery_copy.h"

#include <QString>
#include <optional>
#include <vector>

class QWidget;

namespace tessarin {

// Says which copies were found and left alone, then asks, over `page`, about each copy found
// left behind; returns the one the operator chose to reopen, if any.
std::optional<FoundCopy> OfferLeftCopies(std::vector<FoundCopy> found, QWidget* page,
                                         const QString& programTitle,
                                         const std::vector<LeftAlone>& leftAlone = {});

// The question for one readable copy: of which contest, how many contacts its copy holds, when
// the last, what is missing or damaged, and where a damaged copy is kept as it was.
QString ReopenQuestion(const RecoveredLog& log, const SetAsideOutcome& keptOriginal = {});

// What was found and not taken over, one line per copy, with why.
QString LeftAloneReport(const std::vector<LeftAlone>& leftAlone);

} // namespace tessarin
