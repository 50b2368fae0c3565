// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/contest_files.h"

#include "core/text_pieces.h"
#include "formats/cabrillo_category.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace tessarin {

namespace {

constexpr std::string_view kCrLf = "\r\n";

std::string padded(std::string_view text, std::size_t width) {
    std::string out(text);
    if (out.size() < width)
        out.append(width - out.size(), ' ');
    return out;
}

// A number with at least three digits, as EDI writes QSO numbers.
std::string threeDigits(std::string_view number) {
    std::string out(number);
    if (!out.empty() && out.size() < 3)
        out.insert(0, 3 - out.size(), '0');
    return out;
}

std::string withoutLeadingZeros(std::string_view number) {
    const std::size_t first = number.find_first_not_of('0');
    return first == std::string_view::npos ? (number.empty() ? "" : "0")
                                           : std::string(number.substr(first));
}

// --- EDI --------------------------------------------------------------------------------------

void ediLine(std::string& text, std::string_view key, std::string_view value) {
    text.append(key).append("=").append(value).append(kCrLf);
}

void ediRecord(std::string& text, const ExportContact& contact) {
    const auto field = [&](std::string_view value) { text.append(value).append(";"); };
    field(ShortYearDateText(contact.utc.date));
    field(CompactTimeText(contact.utc.time));
    field(contact.call);
    field(std::to_string(EdiModeCode(contact.mode)));
    field(contact.sentReport);
    field(threeDigits(contact.sentNumber));
    field(contact.receivedReport);
    field(threeDigits(contact.receivedNumber));
    field(contact.receivedExchange);
    field(contact.locator);
    field(std::to_string(contact.score.points));
    field("");
    field(contact.score.newSquare ? "N" : "");
    field("");
    text.append(contact.duplicateOf ? "D" : "").append(kCrLf);
}

// The first and the last day of the band's contacts by their time, whatever order they were
// logged in: contacts typed from paper may stand out of order.
std::pair<CivilDate, CivilDate> datesOf(const PreparedLog& log, const BandScore& band) {
    CivilDate first = log.contacts[band.firstContact].utc.date;
    CivilDate last = first;
    for (std::size_t i = band.firstContact; i <= band.lastContact; ++i) {
        if (log.contacts[i].band == band.band) {
            first = std::min(first, log.contacts[i].utc.date);
            last = std::max(last, log.contacts[i].utc.date);
        }
    }
    return {first, last};
}

std::string ediText(const PreparedLog& log, const BandScore& band) {
    const ExportHeader& header = log.header;
    const ClaimedScore& score = band.score;
    std::string text;
    text.reserve(512 + 64 * score.records());
    text.append("[REG1TEST;1]").append(kCrLf);
    ediLine(text, "TName", header.title);
    const auto [first, last] = datesOf(log, band);
    ediLine(text, "TDate", CompactDateText(first) + ";" + CompactDateText(last));
    ediLine(text, "PCall", header.call);
    ediLine(text, "PWWLo", header.locator);
    ediLine(text, "PExch", "");
    ediLine(text, "PAdr1", header.address);
    ediLine(text, "PSect", EdiSection(log.ediStation, header.category));
    ediLine(text, "PBand", band.band->edi);
    ediLine(text, "RName", header.name);
    ediLine(text, "RCall", header.call);
    ediLine(text, "RHBBS", header.email);
    for (const auto& [key, value] : EdiStationLines(log.ediStation))
        ediLine(text, key, value);
    ediLine(text, "CQSOs", std::to_string(score.contacts()) + ";1");
    ediLine(text, "CQSOP", std::to_string(score.points()));
    ediLine(text, "CWWLs", std::to_string(score.squares()) + ";0;1");
    ediLine(text, "CWWLB", "0");
    ediLine(text, "CExcs", "0;0;1");
    ediLine(text, "CExcB", "0");
    ediLine(text, "CDXCs", "0;0;1");
    ediLine(text, "CDXCB", "0");
    ediLine(text, "CToSc", std::to_string(score.points()));
    const std::optional<ScoredContact>& best = score.best();
    ediLine(text, "CODXC",
            best ? best->call + ";" + best->locator + ";" + std::to_string(best->score.points)
                 : std::string());
    text.append("[Remarks]").append(kCrLf);
    // Every record follows, duplicates included; the claims above leave duplicates out.
    text.append("[QSORecords;").append(std::to_string(score.records())).append("]");
    text.append(kCrLf);
    for (std::size_t i = band.firstContact; i <= band.lastContact; ++i) {
        if (log.contacts[i].band == band.band)
            ediRecord(text, log.contacts[i]);
    }
    return text;
}

// --- ADIF -------------------------------------------------------------------------------------

void adifField(std::string& text, std::string_view name, std::string_view value) {
    if (value.empty())
        return;
    text.append("<").append(name).append(":").append(std::to_string(value.size()));
    text.append(">").append(value).append(" ");
}

std::string timestamp(const ProgramStamp& program) {
    return CompactDateText(program.created.date) + " " + CompactTimeText(program.created.time) +
           TwoDigits(program.createdSecond);
}

void adifRecord(std::string& text, const ExportHeader& header, const ExportContact& contact) {
    adifField(text, "CALL", contact.call);
    adifField(text, "QSO_DATE", CompactDateText(contact.utc.date));
    adifField(text, "TIME_ON", CompactTimeText(contact.utc.time));
    adifField(text, "BAND", contact.band->adif);
    adifField(text, "FREQ", contact.mhz);
    adifField(text, "MODE", AdifMode(contact.mode));
    adifField(text, "RST_SENT", contact.sentReport);
    adifField(text, "RST_RCVD", contact.receivedReport);
    adifField(text, "STX", withoutLeadingZeros(contact.sentNumber));
    adifField(text, "SRX", withoutLeadingZeros(contact.receivedNumber));
    if (!contact.receivedExchange.empty())
        adifField(text, "SRX_STRING", contact.receivedNumber + " " + contact.receivedExchange);
    if (contact.score.locatorValid)
        adifField(text, "GRIDSQUARE", contact.locator);
    if (header.locatorValid)
        adifField(text, "MY_GRIDSQUARE", header.locator);
    adifField(text, "STATION_CALLSIGN", header.call);
    adifField(text, "COMMENT", contact.notes);
    text.append("<EOR>\n");
}

// --- Cabrillo ---------------------------------------------------------------------------------

void cabrilloLine(std::string& text, std::string_view tag, std::string_view value) {
    text.append(tag).append(":");
    if (!value.empty())
        text.append(" ").append(value);
    text.append(kCrLf);
}

// Below 30 MHz Cabrillo takes the frequency in kHz; from 50 MHz up the band designator.
std::string cabrilloFrequency(const ExportContact& contact) {
    if (!contact.band->cabrillo.empty())
        return std::string(contact.band->cabrillo);
    return std::to_string(std::lround(contact.mhzValue * 1000.0));
}

void cabrilloQso(std::string& text, const ExportHeader& header, const ExportContact& contact) {
    const std::string_view mode = CabrilloMode(contact.mode);
    if (mode.empty())
        throw ExportError({contact.place, {}, "RPT"},
                          ReportsTellNoMode(contact.sentReport, contact.receivedReport));
    std::string line = "QSO: ";
    line += padded(cabrilloFrequency(contact), 5) + " ";
    line += padded(mode, 2) + " ";
    line += IsoDateText(contact.utc.date) + " ";
    line += CompactTimeText(contact.utc.time) + " ";
    line += padded(header.call, 13) + " ";
    line += padded(contact.sentReport, 3) + " ";
    line += padded(contact.sentNumber, 4) + " ";
    line += padded(header.locator, 6) + " ";
    line += padded(contact.call, 13) + " ";
    line += padded(contact.receivedReport, 3) + " ";
    line += padded(contact.receivedNumber, 4) + " ";
    line += contact.locator;
    while (!line.empty() && line.back() == ' ')
        line.pop_back();
    text.append(line).append(kCrLf);
}

} // namespace

std::vector<EdiFile> EdiFiles(const PreparedLog& log) {
    if (!log.header.locatorValid)
        throw ExportError({{}, 7, {}}, QuotedValue(log.header.locator) +
                                           " is not a locator, and EDI files need one");
    for (const ExportContact& contact : log.contacts) {
        if (contact.band->edi.empty())
            throw ExportError({contact.place, {}, "FREQ"},
                              "EDI files take bands from 50 MHz up, not " +
                                  std::string(contact.band->adif));
    }
    std::vector<EdiFile> files;
    for (const BandScore& band : log.bands)
        files.push_back({band.band, ediText(log, band)});
    return files;
}

std::string AdifText(const PreparedLog& log, const ProgramStamp& program) {
    std::string text;
    text.reserve(512 + 256 * log.contacts.size());
    text.append("ADIF export by ").append(program.name);
    text.append("\n");
    adifField(text, "ADIF_VER", "3.1.0");
    adifField(text, "PROGRAMID", program.name);
    adifField(text, "PROGRAMVERSION", program.version);
    adifField(text, "CREATED_TIMESTAMP", timestamp(program));
    text.append("<EOH>\n");
    for (const ExportContact& contact : log.contacts)
        adifRecord(text, log.header, contact);
    return text;
}

std::string CabrilloText(const PreparedLog& log, const ProgramStamp& program) {
    const ExportHeader& header = log.header;
    std::string text;
    text.reserve(512 + 96 * log.contacts.size());
    cabrilloLine(text, "START-OF-LOG", "3.0");
    cabrilloLine(text, "CREATED-BY", program.name + " " + program.version);
    cabrilloLine(text, "CALLSIGN", header.call);
    cabrilloLine(text, "CONTEST", header.title);
    for (const auto& [tag, value] : CabrilloCategories(log))
        cabrilloLine(text, tag, value);
    cabrilloLine(text, "GRID-LOCATOR", header.locator);
    cabrilloLine(text, "NAME", header.name);
    cabrilloLine(text, "ADDRESS", header.address);
    cabrilloLine(text, "EMAIL", header.email);
    cabrilloLine(text, "CLAIMED-SCORE", std::to_string(log.points()));
    cabrilloLine(text, "SOAPBOX", header.category);
    for (const ExportContact& contact : log.contacts)
        cabrilloQso(text, header, contact);
    cabrilloLine(text, "END-OF-LOG", "");
    return text;
}

std::string ContestFileName(ContestFormat format, std::string_view call, const Band* band) {
    // Letters, digits and '-' only: a call's '/' (LZ1JH/P), and anything that could make the name
    // hidden, climb out of the folder or trouble a shell ("..", "a b", "*"), becomes '_'.
    std::string name(call);
    for (char& c : name) {
        const bool plain =
            (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || IsAsciiDigit(c) || c == '-';
        if (!plain)
            c = '_';
    }
    switch (format) {
    case ContestFormat::Edi:
        return name + "_" + std::string(band ? band->fileTag : "") + ".edi";
    case ContestFormat::Adif:
        return name + ".adi";
    case ContestFormat::Cabrillo:
        return name + ".log";
    }
    return name;
}

ProgramStamp ProgramStampAt(std::string name, std::string version, std::int64_t utcSeconds) {
    const std::int64_t secondOfMinute = ((utcSeconds % 60) + 60) % 60;
    return {std::move(name), std::move(version), UtcMinuteOfSeconds(utcSeconds),
            static_cast<int>(secondOfMinute)};
}

std::vector<ContestFileText> ContestFileTexts(ContestFormat format, const PreparedLog& log,
                                              const ProgramStamp& program) {
    std::vector<ContestFileText> files;
    switch (format) {
    case ContestFormat::Edi:
        for (EdiFile& file : EdiFiles(log))
            files.push_back({ContestFileName(format, log.header.call, file.band), file.band,
                             std::move(file.text)});
        break;
    case ContestFormat::Adif:
        files.push_back(
            {ContestFileName(format, log.header.call, nullptr), nullptr, AdifText(log, program)});
        break;
    case ContestFormat::Cabrillo:
        files.push_back({ContestFileName(format, log.header.call, nullptr), nullptr,
                         CabrilloText(log, program)});
        break;
    }
    return files;
}

} // namespace tessarin
