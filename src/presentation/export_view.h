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

// A station detail an EDI file carries, as the dialog asks it: its label and the name it is
// remembered under.
struct ExportStationField {
    std::string label;
    std::string name;
};

// The operator's choices: the format (an index into the offer's formats), how the times are
// read, the file typed or browsed to (several EDI files go in its folder), the contest period
// to check ("2016-05-07 14:00" in UTC, empty for open) and the EDI station details (in the
// order of the offer's station fields).
struct ExportChoice {
    std::size_t format = 0;
    bool timesAsUtc = false;
    std::string file;
    std::string periodFrom;
    std::string periodTo;
    std::vector<std::string> station;
};

// What the dialog shows for a choice: the file to propose, the other files of a log on several
// bands, the score the files claim, or why they cannot be written, the problems the check
// finds (none for a clean log) and whether the EDI station details are asked.
struct ExportProposal {
    std::string file;
    std::string otherFiles; // empty for a single file
    std::string claim;
    std::vector<std::string> problems;
    bool asksStation = false;
    // What each station detail left empty is written as (the section: the category of entry).
    std::vector<std::string> stationDefaults;
    bool writable = false; // the files can be written (`claim` says why not otherwise)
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
