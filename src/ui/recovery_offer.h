// SPDX-License-Identifier: GPL-3.0-or-later
// The offer at start-up on the screen: each thing the offer tells is shown, each question asked
// with Yes and No, over the set-up page. What is told and asked, and what happens to each copy,
// is the offer's own (LeftCopiesOffer).
#pragma once

#include "presentation/copy_offer.h"

#include <QString>
#include <optional>
#include <vector>

class QWidget;

namespace tessarin {

// Says which copies were found and left alone, then asks, over `page`, about each copy found
// left behind; returns the one the operator chose to reopen, if any.
std::optional<FoundCopy> OfferLeftCopies(std::vector<FoundCopy> found, QWidget* page,
                                         const QString& programTitle,
                                         std::vector<LeftAlone> leftAlone = {});

} // namespace tessarin
