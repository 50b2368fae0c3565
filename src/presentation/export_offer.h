// SPDX-License-Identifier: GPL-3.0-or-later
// EXPORT of the open log: one plan for each choice the dialog shows, made by log_export/ from
// the session's log, and the plan shown is the plan written, where the session's rules put its
// files. The dialog only shows the proposals and returns the operator's choice.
#pragma once

#include "export_plan/export_plan.h"
#include "log_check/log_check.h"
#include "presentation/export_view.h"
#include "session/log_session.h"

#include <cstdint>
#include <optional>

namespace tessarin {

class ExportOffer {
public:
    // `localTimes` reads the log's times as the computer's clock stamped them; `utcSeconds` is
    // the moment the files are stamped with.
    ExportOffer(LogSession& session, TimeReading localTimes, std::int64_t utcSeconds);

    // The formats in the order the dialog lists them: EDI first, the file a VHF contest's log
    // robot takes.
    static const std::vector<ExportFormatOption>& Formats();
    // The EDI station details the dialog asks, in the order of ExportChoice::station.
    static const std::vector<ExportStationField>& StationFields();
    // The choice the dialog opens with: EDI, times as the log's mode stamps them, no file yet,
    // the period of this log's last export, or else the one OfferedPeriod gives, and the
    // station details `station` (as remembered between runs).
    ExportChoice firstChoice(std::vector<std::string> station = {}) const;

    // Plans the export for `choice` and words it. The file proposed is the plan's first file
    // in the folder of the file the operator chose, or in the folder conlog.txt is saved to.
    // The log is checked as tessarin-export check checks it, in the period chosen.
    ExportProposal propose(const ExportChoice& choice);
    // Writes the plan last proposed, to `choice.file` (several files into its folder), never
    // over a file the export may not replace. A file that is there already is replaced only
    // with ExistingFile::Replace; without it the outcome asks first and nothing is written.
    ExportOutcome write(const ExportChoice& choice, ExistingFile existing = ExistingFile::Keep);

private:
    // The check's lines for the period typed and the log prepared, for each way of reading the
    // times, kept while the log stays as it was: a change of the file,
    // the format or a station detail rechecks nothing, and the log is prepared once each way.
    struct Checked {
        std::string from, to;
        std::size_t contacts = 0;
        std::vector<std::string> lines;
    };
    struct Prepared {
        std::size_t contacts = 0;
        PreparedLog log;
    };
    const std::vector<std::string>&
    checkLines(const ExportChoice& choice, const ContestPeriod& period, const TimeReading& reading);
    const PreparedLog& prepared(const TimeReading& reading);

    LogSession& session_;
    TimeReading localTimes_;
    ProgramStamp stamp_;
    std::optional<ExportPlan> plan_;
    std::size_t problems_ = 0;            // found by the check of the plan last proposed
    std::string unplanned_;               // why the last choice cannot be exported
    std::optional<Checked> checked_[2];   // local stamps, typed UTC times
    std::optional<Prepared> prepared_[2]; // local stamps, typed UTC times
};

// "Written: …" for each file, the claimed points, and each warning.
std::string ExportedMessage(const std::vector<std::filesystem::path>& written,
                            const PreparedLog& prepared);

// As a failed save is reported, then the file it could not write and those written before it.
std::string ExportFailureMessage(const ExportWriteError& failure);

} // namespace tessarin
