// SPDX-License-Identifier: GPL-3.0-or-later
// One change in the export dialog on a 10,000-contact open log: ExportOffer::propose (the
// check and the plan of the choice, worded) for each format, with real-time stamps read
// through a real time zone and with typed UTC times, and the whole dialog's reaction to a
// change of format (the proposal shown and painted), offscreen; and the dialog opened on a
// clean log and on one where every contact is a problem of the check (10,000 lines listed).
#include "local_time/system_time.h"
#include "page_bench.h"
#include "presentation/export_offer.h"
#include "session/log_session.h"
#include "ui/export_dialog.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLocale>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>

using namespace tessarin;

namespace {

constexpr const char* kLocators[] = {"KN13OL", "KN12KR", "JN95KI", "KN13OT", "KN27FH", "KN08FB",
                                     "KN22HB", "KN12QP", "KN06LN", "KN12SF", "KN22IB", "JN95FQ",
                                     "KN07OC", "KN14WH", "KN04IQ", "KN21HP"};
constexpr std::size_t kLocatorCount = sizeof(kLocators) / sizeof(kLocators[0]);
constexpr std::int64_t kContestBegins = 1462629600; // 2016-05-07 14:00 UTC
constexpr std::size_t kContacts = 10000;

enum Times { TypedUtc, LocalStamps };
enum Squares { Locators, NotLocators };

std::string twoDigits(std::int64_t value) {
    std::string text = value < 10 ? "0" : "";
    text += std::to_string(value);
    return text;
}

// A 24-hour contest's log of `kContacts`, opened in a folder of its own: the clock's stamps of
// a station in Sofia (three hours ahead of UTC in May), or times typed from a UTC paper log;
// with NotLocators every SQUARE is a four-character square, which the check lists.
struct OpenContest {
    QTemporaryDir folder;
    QString startedIn = QDir::currentPath();
    LogSession session;
    TimeReading reading;

    explicit OpenContest(Times times, Squares squares = Locators) {
        QDir::setCurrent(folder.path());
        ::setenv("TZ", "Europe/Sofia", 1);
        ::tzset();
        reading = LocalTimeReading(QLocale(QLocale::German, QLocale::Germany));
        session.setHeader({{"MAY VHF/UHF Contest 2016", "LZ1JH", "SINGLE", "Ivan", "Sofia",
                            "lz1jh@example.org", "07.05.2016", "KN12PQ"}});
        session.start();
        if (times == TypedUtc)
            session.chooseMode(EntryMode::Retrospective);
        for (std::size_t n = 1; n <= kContacts; ++n) {
            const std::int64_t utc =
                kContestBegins + static_cast<std::int64_t>(n * 1439 / kContacts) * 60;
            const std::int64_t minutes = (utc - kContestBegins) / 60 + 14 * 60;
            TypedRow row;
            row.frequency = n % 3 ? "144.300" : "432.200";
            row.station = "S5";
            row.station += std::to_string(n);
            row.report = "59";
            row.received = "59 ";
            row.received += std::to_string(n % 900 + 1);
            row.square = kLocators[n % kLocatorCount];
            if (squares == NotLocators)
                row.square.resize(4);
            if (times == TypedUtc) {
                row.date = minutes < 24 * 60 ? "2016-05-07" : "2016-05-08";
                row.time = twoDigits(minutes / 60 % 24) + ":" + twoDigits(minutes % 60);
            }
            const std::int64_t local = minutes + 3 * 60;
            const ClockReading stamp{local < 24 * 60 ? "07.05.16" : "08.05.16",
                                     static_cast<int>(local / 60 % 24),
                                     static_cast<int>(local % 60), ":", utc};
            session.enter(row, [&stamp] { return stamp; });
        }
    }
    ~OpenContest() {
        session.leave();
        QDir::setCurrent(startedIn);
    }
};

enum Change { Format, Period, Station, TimesAgain, TimesFirst };

// One change of the choice after another of the same kind; TimesFirst is the first change of
// the times in a dialog (the offer made and its first proposal not counted).
void BM_Propose(benchmark::State& state) {
    const auto times = static_cast<Times>(state.range(0));
    const auto change = static_cast<Change>(state.range(1));
    OpenContest contest(times);
    auto offer =
        std::make_unique<ExportOffer>(contest.session, contest.reading, kContestBegins + 86400);
    ExportChoice choice = offer->firstChoice();
    offer->propose(choice);
    std::size_t round = 0;
    std::size_t problems = 0;
    for (auto _ : state) {
        ++round;
        switch (change) {
        case Format:
            choice.format = round % ExportOffer::Formats().size();
            break;
        case Period:
            choice.periodTo = round % 2 ? "2016-05-08 13:59" : "2016-05-08 14:00";
            break;
        case Station:
            choice.station[3] = round % 2 ? "100" : "50";
            break;
        case TimesAgain:
            choice.timesAsUtc = !choice.timesAsUtc;
            break;
        case TimesFirst:
            state.PauseTiming();
            offer = std::make_unique<ExportOffer>(contest.session, contest.reading,
                                                  kContestBegins + 86400);
            choice = offer->firstChoice();
            offer->propose(choice);
            choice.timesAsUtc = !choice.timesAsUtc;
            state.ResumeTiming();
            break;
        }
        const ExportProposal proposal = offer->propose(choice);
        problems = proposal.problems.size();
        benchmark::DoNotOptimize(proposal.claim.data());
    }
    state.counters["problems"] = static_cast<double>(problems);
}
BENCHMARK(BM_Propose)
    ->ArgNames({"local", "change"})
    ->ArgsProduct({{LocalStamps, TypedUtc}, {Format, Period, Station, TimesAgain, TimesFirst}})
    ->Unit(benchmark::kMillisecond);

// Its two parts apart: the check in the period offered, and the EDI plan.
void BM_CheckOpenLog(benchmark::State& state) {
    OpenContest contest(static_cast<Times>(state.range(0)));
    TimeReading reading = contest.reading;
    reading.typedAsUtc = state.range(0) == TypedUtc;
    const ContestPeriod period{UtcMinute{{2016, 5, 7}, {14, 0}}, UtcMinute{{2016, 5, 8}, {14, 0}}};
    for (auto _ : state) {
        const LogCheck check =
            CheckLog(contest.session.log().header(), contest.session.log().contacts().contacts(),
                     period, reading);
        benchmark::DoNotOptimize(check.problems.data());
    }
}
BENCHMARK(BM_CheckOpenLog)
    ->ArgNames({"local"})
    ->Arg(LocalStamps)
    ->Arg(TypedUtc)
    ->Unit(benchmark::kMillisecond);

void BM_PlanOpenLog(benchmark::State& state) {
    OpenContest contest(static_cast<Times>(state.range(0)));
    TimeReading reading = contest.reading;
    reading.typedAsUtc = state.range(0) == TypedUtc;
    const ProgramStamp stamp = ThisProgramStampAt(kContestBegins + 86400);
    for (auto _ : state) {
        const ExportPlan plan =
            PlanExport(contest.session.log(), ContestFormat::Edi, reading, stamp, {});
        benchmark::DoNotOptimize(plan.files.data());
    }
}
BENCHMARK(BM_PlanOpenLog)
    ->ArgNames({"local"})
    ->Arg(LocalStamps)
    ->Arg(TypedUtc)
    ->Unit(benchmark::kMillisecond);

// The operator picks another format: the dialog proposes it and paints what it shows.
void BM_DialogFormatChange(benchmark::State& state) {
    OpenContest contest(static_cast<Times>(state.range(0)), static_cast<Squares>(state.range(1)));
    ExportOffer offer(contest.session, contest.reading, kContestBegins + 86400);
    ExportDialog dialog(ExportOffer::Formats(), ExportOffer::StationFields(), offer.firstChoice(),
                        [&offer](const ExportChoice& choice) { return offer.propose(choice); });
    dialog.show();
    RunUntilIdle();
    auto* format = dialog.findChild<QComboBox*>();
    int next = 0;
    for (auto _ : state) {
        next = (next + 1) % format->count();
        format->setCurrentIndex(next);
        dialog.repaint();
        RunUntilIdle();
    }
}
BENCHMARK(BM_DialogFormatChange)
    ->ArgNames({"local", "faulty"})
    ->ArgsProduct({{LocalStamps, TypedUtc}, {Locators, NotLocators}})
    ->Unit(benchmark::kMillisecond);

// EXPORT pressed: the offer made, the dialog made on its first proposal (the check and the plan),
// shown and painted until the event loop is idle, and closed. On a faulty log the check lists
// every contact.
void BM_DialogOpens(benchmark::State& state) {
    OpenContest contest(TypedUtc, static_cast<Squares>(state.range(0)));
    std::size_t problems = 0;
    for (auto _ : state) {
        ExportOffer offer(contest.session, contest.reading, kContestBegins + 86400);
        ExportDialog dialog(ExportOffer::Formats(), ExportOffer::StationFields(),
                            offer.firstChoice(), [&](const ExportChoice& choice) {
                                ExportProposal proposal = offer.propose(choice);
                                problems = proposal.problems.size();
                                return proposal;
                            });
        dialog.show();
        RunUntilIdle();
    }
    state.counters["problems"] = static_cast<double>(problems);
}
BENCHMARK(BM_DialogOpens)
    ->ArgNames({"faulty"})
    ->Arg(Locators)
    ->Arg(NotLocators)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return RunPageBenchmarks(argc, argv, BenchFolder::Kept);
}
