// SPDX-License-Identifier: GPL-3.0-or-later
// What the export dialog shows and what it hands back, in words alone: the dialog knows no
// contest format and no file rule, only the offer's texts and the operator's choices.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace tessarin {

// A format as the dialog lists it, and the filter of its file chooser.
struct ExportFormatOption {
    std::string name;
    std::string filter;
};

// The operator's choices: the format (an index into the offer's formats), how the times are
// read, and the file typed or browsed to (several EDI files go in its folder).
struct ExportChoice {
    std::size_t format = 0;
    bool timesAsUtc = false;
    std::string file;
};

// What the dialog shows for a choice: the file to propose, the other files of a log on several
// bands, and the score the files claim, or why they cannot be written.
struct ExportProposal {
    std::string file;
    std::string otherFiles; // empty for a single file
    std::string claim;
};

// What the page shows once the export ran: the message naming the files written and their
// claim, or the error report's text; or, with nothing written, the question whether to
// replace the files that are there already.
struct ExportOutcome {
    std::string text;
    bool failed = false;
    std::string question; // asked before anything is written; empty once the export ran
};

} // namespace tessarin
