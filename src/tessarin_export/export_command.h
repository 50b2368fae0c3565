// SPDX-License-Identifier: GPL-3.0-or-later
// tessarin-export: writes the EDI, ADIF or Cabrillo file of a saved conlog.txt and prints the
// claimed score. The command line and the run are plain C++; the regional date and the local
// time zone come in through a TimeReading that main() builds with Qt Core.
#pragma once

#include "formats/civil_time.h"
#include "formats/contest_files.h"
#include "formats/edi_station.h"

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

namespace tessarin {

inline constexpr int kExportFailed = 1;
inline constexpr int kExportUsageError = 2;

struct ExportRequest {
    ContestFormat format = ContestFormat::Edi;
    bool timesAsUtc = false;
    std::optional<std::filesystem::path> output;
    bool replace = false; // files that are there already are written over
    std::filesystem::path log = "conlog.txt";
    EdiStation station; // EDI only
};

// Reads the command line. Returns the request, or sets `status` when the program must end at
// once: 0 after --help or --version, 2 after a usage error (its message and the usage on err).
std::optional<ExportRequest> ReadExportCommandLine(int argc, const char* const* argv,
                                                   std::ostream& out, std::ostream& err,
                                                   int& status);

// Reads the log, writes the file or files and prints them and the claimed score on `out`;
// warnings and errors go to `err`. Returns 0, or 1 when nothing (or not everything) could be
// written.
int RunExport(const ExportRequest& request, const TimeReading& localTimes, std::ostream& out,
              std::ostream& err);

} // namespace tessarin
