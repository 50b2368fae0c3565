// SPDX-License-Identifier: GPL-3.0-or-later
#include "export_texts.h"

#include "error_report.h"
#include "log_score.h"
#include "version.h"
#include "widget_text.h"

#include <QDateTime>

namespace tessarin {

namespace {

QString pathText(const std::filesystem::path& path) {
    return WidgetText(path.string());
}

// The library's texts are UTF-8 whatever the locale (" · " and the like); what came from the
// log is in the locale's encoding, which is UTF-8 on any current desktop.
QString libraryText(const std::string& text) {
    return QString::fromStdString(text);
}

QString warningText(const ExportWarning& warning) {
    std::string place = warning.place.contact;
    if (warning.place.headerValue)
        place = "set-up page, " + std::string(HeaderValueName(*warning.place.headerValue));
    else if (!warning.place.field.empty())
        place += ", " + warning.place.field;
    return libraryText(place + ": " + warning.message);
}

} // namespace

TimeReading WithTimesAsUtc(TimeReading reading, bool timesAsUtc) {
    reading.typedAsUtc = timesAsUtc;
    return reading;
}

ProgramStamp ExportProgramStamp() {
    return ProgramStampAt("Tessarin", kProgramVersion, QDateTime::currentSecsSinceEpoch());
}

ExportProposal ProposeExport(const OpenLog& log, ContestFormat format, const TimeReading& reading,
                             const std::filesystem::path& folder) {
    ExportProposal proposal;
    try {
        const ExportPlan plan = PlanExport(log, format, reading, ExportProgramStamp());
        for (const ContestFileText& file : plan.files)
            proposal.files << pathText(folder / file.name);
        QStringList claim;
        for (const std::string& line : ClaimedScoreLines(plan.prepared))
            claim << libraryText(line);
        if (!plan.prepared.warnings.empty())
            claim << (plan.prepared.warnings.size() == 1
                          ? QStringLiteral("1 warning; it is listed once the file is written.")
                          : QStringLiteral("%1 warnings; they are listed once the file is written.")
                                .arg(plan.prepared.warnings.size()));
        proposal.claim = claim.join(u'\n');
    } catch (const ExportError& error) {
        const std::string call = log.header().values[EntrantHeader::kCallSignSent];
        proposal.files << pathText(folder / ContestFileName(format, call, nullptr));
        proposal.claim = QStringLiteral("Cannot be exported: ") + libraryText(error.what());
    }
    return proposal;
}

QString ExportedMessage(const std::vector<std::filesystem::path>& written,
                        const PreparedLog& prepared) {
    QStringList lines;
    for (const std::filesystem::path& file : written)
        lines << QStringLiteral("Written: ") + pathText(file);
    lines << QStringLiteral("Claimed points: ") + libraryText(GroupedNumber(prepared.points()));
    if (!prepared.warnings.empty()) {
        lines << QString() << QStringLiteral("Exported with a warning:");
        for (const ExportWarning& warning : prepared.warnings)
            lines << warningText(warning);
    }
    return lines.join(u'\n');
}

QString ExportFailureMessage(const ExportWriteError& failure) {
    QString text = ErrorReportMessage(failure) + QStringLiteral("\n\nNot written: ") +
                   pathText(failure.file());
    if (!failure.written().empty()) {
        QStringList names;
        for (const std::filesystem::path& file : failure.written())
            names << pathText(file);
        text += QStringLiteral("\nWritten before the failure: ") + names.join(QStringLiteral(", "));
    }
    return text;
}

} // namespace tessarin
