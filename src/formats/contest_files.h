// SPDX-License-Identifier: GPL-3.0-or-later
// The texts of the three contest files from a prepared log, and the names they are given.
#pragma once

#include "formats/prepared_log.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tessarin {

// Who made a file: written into ADIF and Cabrillo headers.
struct ProgramStamp {
    std::string name;    // "Tessarin"
    std::string version; // "2.1.0"
    UtcMinute created;   // the file's creation, UTC
    int createdSecond = 0;
};

struct EdiFile {
    const Band* band = nullptr;
    std::string text;
};

// One REG1TEST;1 file per band, in the order the bands first appear; CR LF line ends. Throws
// ExportError when the own locator is not a locator or a contact lies below 50 MHz.
std::vector<EdiFile> EdiFiles(const PreparedLog& log);

// ADIF 3.1.0 (.adi): a header and one record per contact.
std::string AdifText(const PreparedLog& log, const ProgramStamp& program);

// Cabrillo 3.0: the header, one QSO line per contact in fixed columns, END-OF-LOG. Throws
// ExportError for a contact whose reports tell no mode.
std::string CabrilloText(const PreparedLog& log, const ProgramStamp& program);

enum class ContestFormat { Edi, Adif, Cabrillo };

// The creation stamp of a file made at `utcSeconds` (seconds since 1970-01-01 00:00 UTC).
ProgramStamp ProgramStampAt(std::string name, std::string version, std::int64_t utcSeconds);

// One file of an export: its name as ContestFileName gives it, and its text.
struct ContestFileText {
    std::string name;
    const Band* band = nullptr; // EDI only
    std::string text;
};

// The files a format makes of the log: one EDI file per band, or one ADIF or Cabrillo file.
// Throws ExportError as the writers do.
std::vector<ContestFileText> ContestFileTexts(ContestFormat format, const PreparedLog& log,
                                              const ProgramStamp& program);

// The file name a format's file gets from the call sign and, for EDI, the band:
// "LZ3A_144MHz.edi", "LZ3A.adi", "LZ3A.log". Every character of the call but ASCII letters,
// digits and '-' becomes '_' ("LZ1JH/P" gives "LZ1JH_P.adi", ".." gives "__.adi"), so the name
// is always a plain, visible file in the folder it is written to.
std::string ContestFileName(ContestFormat format, std::string_view call, const Band* band);

} // namespace tessarin
