// SPDX-License-Identifier: GPL-3.0-or-later
// The contest rules a log is kept by, with the band and the station of the contest files: under
// the IARU Region 1 rules the entry logs a station once per band exactly as the EDI files and the
// check count it, so a contact the entry marks as a duplicate is the one the files write with D.
#pragma once

#include "core/entry_rules.h"

namespace tessarin {

EntryRules RulesFor(ContestRules rules);

} // namespace tessarin
