// SPDX-License-Identifier: GPL-3.0-or-later
#include "presentation/export_offer.h"

#include "core/text_pieces.h"
#include "formats/log_score.h"
#include "presentation/report_text.h"

namespace tessarin {

namespace {

namespace fs = std::filesystem;

constexpr ContestFormat kFormatOrder[] = {ContestFormat::Edi, ContestFormat::Adif,
                                          ContestFormat::Cabrillo};

std::string joined(const std::vector<std::string>& lines, std::string_view separator) {
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i)
        text.append(i == 0 ? std::string_view() : separator).append(lines[i]);
    return text;
}

// "contact 012, SQUARE: …", "set-up page, grid square sent: …", or the problem alone when it
// is the whole log's.
std::string problemText(const ProblemPlace& place, const std::string& why) {
    const std::string where = PlaceText(place, {}, [](std::size_t, std::string_view name) {
        return "set-up page, " + std::string(name);
    });
    return where.empty() ? why : where + ": " + why;
}

std::string claimOf(const PreparedLog& prepared) {
    std::vector<std::string> lines = ClaimedScoreLines(prepared);
    const std::size_t warnings = prepared.warnings.size();
    if (warnings == 1)
        lines.emplace_back("1 warning; it is listed once the file is written.");
    else if (warnings > 1)
        lines.push_back(std::to_string(warnings) +
                        " warnings; they are listed once the file is written.");
    return joined(lines, "\n");
}

std::string periodText(const std::optional<UtcMinute>& end) {
    return end ? PeriodEndText(*end) : std::string();
}

// A period end as typed; a problem line when it cannot be read.
std::optional<UtcMinute> periodEnd(const std::string& typed, std::string_view name,
                                   std::vector<std::string>& problems) {
    const std::string_view text = WithoutOuterSpaces(typed);
    if (text.empty())
        return std::nullopt;
    const std::optional<UtcMinute> end = ReadPeriodEnd(text);
    if (!end)
        problems.push_back("contest period " + std::string(name) + " " + QuotedValue(text) +
                           ": give the date and time in UTC as YYYY-MM-DD HH:MM");
    return end;
}

// The station details as an EDI file takes them; a problem line for each it cannot carry.
EdiStation stationOf(const std::vector<std::string>& typed, std::vector<std::string>& problems) {
    EdiStation station;
    const auto details = EdiStationDetails();
    const auto& fields = ExportOffer::StationFields();
    for (std::size_t i = 0; i < details.size() && i < typed.size(); ++i) {
        const std::optional<std::string> text = EdiStationText(typed[i]);
        if (text)
            station.*details[i].value = *text;
        else
            problems.push_back(fields[i].label + " " + QuotedValue(typed[i]) +
                               " holds characters an EDI file cannot carry: left out");
    }
    return station;
}

} // namespace

ExportOffer::ExportOffer(LogSession& session, TimeReading localTimes, std::int64_t utcSeconds)
    : session_(session), localTimes_(std::move(localTimes)),
      stamp_(ThisProgramStampAt(utcSeconds)) {}

const std::vector<ExportFormatOption>& ExportOffer::Formats() {
    static const std::vector<ExportFormatOption> formats = {
        {"EDI (REG1TEST), for the contest's log robot, one file per band", "EDI files (*.edi)"},
        {"ADIF 3.1, for a general logbook", "ADIF files (*.adi)"},
        {"Cabrillo 3.0, for contests that take it", "Cabrillo files (*.log)"},
    };
    return formats;
}

const std::vector<ExportStationField>& ExportOffer::StationFields() {
    static const std::vector<ExportStationField> fields = [] {
        const std::pair<std::string_view, std::string_view> labels[] = {
            {"PSect", "Section"},   {"MOpe1", "Other operators"}, {"MOpe2", "More operators"},
            {"SPowe", "Power (W)"}, {"STXEq", "Transmitter"},     {"SRXEq", "Receiver"},
            {"SAnte", "Antenna"},   {"SAntH", "Antenna height"},
        };
        std::vector<ExportStationField> all;
        for (const EdiStationDetail& detail : EdiStationDetails()) {
            std::string label(detail.ediKey);
            for (const auto& [key, words] : labels) {
                if (key == detail.ediKey)
                    label = std::string(words) + " (" + std::string(key) + ")";
            }
            all.push_back({label, std::string(detail.name)});
        }
        return all;
    }();
    return fields;
}

ExportChoice ExportOffer::firstChoice(std::vector<std::string> station) const {
    ExportChoice choice;
    choice.timesAsUtc = session_.log().mode() == EntryMode::Retrospective;
    if (const std::optional<ExportPeriodText>& remembered = session_.exportPeriod()) {
        choice.periodFrom = remembered->from;
        choice.periodTo = remembered->to;
    } else {
        TimeReading reading = localTimes_;
        reading.typedAsUtc = choice.timesAsUtc;
        const ContestPeriod offered =
            OfferedPeriod(session_.log().header(), session_.log().contacts().contacts(), reading);
        choice.periodFrom = periodText(offered.begins);
        choice.periodTo = periodText(offered.ends);
    }
    station.resize(StationFields().size());
    choice.station = std::move(station);
    return choice;
}

ExportProposal ExportOffer::propose(const ExportChoice& choice) {
    const ContestFormat format = kFormatOrder[choice.format];
    // A new format proposes new names; the folder the operator chose stays.
    const fs::path folder =
        choice.file.empty() ? session_.saveFolder() : fs::absolute(choice.file).parent_path();
    TimeReading reading = localTimes_;
    reading.typedAsUtc = choice.timesAsUtc;
    ExportProposal proposal;
    proposal.asksStation = format == ContestFormat::Edi;
    for (const EdiStationDetail& detail : EdiStationDetails())
        proposal.stationDefaults.emplace_back(
            detail.value == &EdiStation::section
                ? EdiSection({}, session_.log().header().values[EntrantHeader::kCategory])
                : std::string_view());
    ContestPeriod period;
    period.begins = periodEnd(choice.periodFrom, "from", proposal.problems);
    period.ends = periodEnd(choice.periodTo, "to", proposal.problems);
    const EdiStation station =
        proposal.asksStation ? stationOf(choice.station, proposal.problems) : EdiStation{};
    const std::vector<std::string>& checkLines = this->checkLines(choice, period, reading);
    proposal.problems.insert(proposal.problems.end(), checkLines.begin(), checkLines.end());
    problems_ = proposal.problems.size();
    plan_.reset();
    unplanned_.clear();
    try {
        PreparedLog log = prepared(reading);
        log.ediStation = station;
        plan_ = PlanExport(std::move(log), format, stamp_);
    } catch (const ExportError& error) {
        unplanned_ = problemText(error.place(), error.why());
        const std::string call = session_.log().header().values[EntrantHeader::kCallSignSent];
        proposal.file = (folder / ContestFileName(format, call, nullptr)).string();
        proposal.claim = "Cannot be exported: " + unplanned_;
        return proposal;
    }
    proposal.file = (folder / plan_->files.front().name).string();
    if (plan_->files.size() > 1) {
        std::vector<std::string> names;
        for (const ContestFileText& file : plan_->files)
            names.push_back(file.name);
        proposal.otherFiles = "One file per band, in this file's folder: " + joined(names, ", ");
    }
    proposal.claim = claimOf(plan_->prepared);
    proposal.writable = true;
    return proposal;
}

const std::vector<std::string>& ExportOffer::checkLines(const ExportChoice& choice,
                                                        const ContestPeriod& period,
                                                        const TimeReading& reading) {
    const std::size_t contacts = session_.log().contacts().contacts().size();
    std::optional<Checked>& kept = checked_[reading.typedAsUtc ? 1 : 0];
    if (!kept || kept->from != choice.periodFrom || kept->to != choice.periodTo ||
        kept->contacts != contacts) {
        const LogCheck check = CheckLog(session_.log().header(),
                                        session_.log().contacts().contacts(), period, reading);
        Checked fresh{choice.periodFrom, choice.periodTo, contacts, {}};
        // A contact on no band is left out of the files, the one problem that costs a contact
        // whatever the robot thinks: it heads the list rather than hiding among the others.
        for (const bool leftOut : {true, false}) {
            for (const LogProblem& problem : check.problems) {
                if ((problem.rule == CheckRule::Frequency) == leftOut)
                    fresh.lines.push_back(ProblemLine(problem) +
                                          (leftOut ? ": left out of the files" : ""));
            }
        }
        kept = std::move(fresh);
    }
    return kept->lines;
}

const PreparedLog& ExportOffer::prepared(const TimeReading& reading) {
    const std::size_t contacts = session_.log().contacts().contacts().size();
    std::optional<Prepared>& kept = prepared_[reading.typedAsUtc ? 1 : 0];
    if (!kept || kept->contacts != contacts) {
        kept.reset();
        kept = Prepared{contacts, PrepareOpenLog(session_.log(), reading)};
    }
    return kept->log;
}

ExportOutcome ExportOffer::write(const ExportChoice& choice, ExistingFile existing) {
    try {
        if (!plan_)
            return {WithFullStop(unplanned_), true, {}};
        const std::vector<fs::path> written =
            session_.writeExport(*plan_, ExportPaths(*plan_, choice.file), existing);
        session_.rememberExportPeriod({choice.periodFrom, choice.periodTo});
        std::string message = ExportedMessage(written, plan_->prepared);
        if (problems_ > 0)
            message += "\n\nLeft in the log: " + std::to_string(problems_) +
                       (problems_ == 1 ? " problem" : " problems") + " the check found.";
        return {message, false, {}};
    } catch (const ExportWriteError& failure) {
        return {ExportFailureMessage(failure), true, {}};
    } catch (const ExistingFilesRefusal& refusal) {
        ExportOutcome ask;
        ask.question = std::string(refusal.what()) + ".\nReplace " +
                       (refusal.existing().size() == 1 ? "it" : "them") + " with this export?";
        return ask;
    } catch (const std::exception& failure) {
        // A file the export may never replace.
        return {ReportText(failure), true, {}};
    }
}

std::string ExportedMessage(const std::vector<fs::path>& written, const PreparedLog& prepared) {
    std::vector<std::string> lines;
    for (const fs::path& file : written)
        lines.push_back("Written: " + file.string());
    lines.push_back("Claimed points: " + GroupedNumber(prepared.points()));
    if (!prepared.warnings.empty()) {
        lines.emplace_back();
        lines.emplace_back("Exported with a warning:");
        for (const ExportWarning& warning : prepared.warnings)
            lines.push_back(problemText(warning.place, warning.message));
    }
    return joined(lines, "\n");
}

std::string ExportFailureMessage(const ExportWriteError& failure) {
    std::string text = ReportText(failure) + "\n\nNot written: " + failure.file().string();
    if (!failure.written().empty()) {
        std::vector<std::string> names;
        for (const fs::path& file : failure.written())
            names.push_back(file.string());
        text += "\nWritten before the failure: " + joined(names, ", ");
    }
    return text;
}

} // namespace tessarin
