// SPDX-License-Identifier: GPL-3.0-or-later
// What the entry page shows of an export: the dialog's proposal from the session's plan, the
// message naming the files written with their claim and warnings, and the failure report.
#pragma once

#include "export_dialog.h"
#include "log_export.h"

#include <QString>
#include <filesystem>
#include <vector>

namespace tessarin {

// The way of reading the log's times, as the operator chose it.
TimeReading WithTimesAsUtc(TimeReading reading, bool timesAsUtc);

// The program's name and version, stamped now.
ProgramStamp ExportProgramStamp();

// The files an export would write in `folder`, and the score they claim or why they cannot
// be written.
ExportProposal ProposeExport(const OpenLog& log, ContestFormat format, const TimeReading& reading,
                             const std::filesystem::path& folder);

// "Written: …" for each file, the claimed points, and each warning.
QString ExportedMessage(const std::vector<std::filesystem::path>& written,
                        const PreparedLog& prepared);

// As a failed save is reported, then the file it could not write and those written before it.
QString ExportFailureMessage(const ExportWriteError& failure);

} // namespace tessarin
