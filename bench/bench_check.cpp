// SPDX-License-Identifier: GPL-3.0-or-later
// The check of a saved conlog.txt of 10,000 contacts against the EDI export of the same log,
// both from the file's text: reading the log back, the instants in UTC (typed UTC times, or
// clock stamps through a real time zone), then the problems and their lines, or the shared
// rules and the EDI text. The check also runs on a log where every contact has four faults;
// and the contest period the export dialog offers for the log.
#include "conlog/conlog_reader.h"
#include "conlog/log_file_format.h"
#include "export_plan/export_plan.h"
#include "formats/civil_time.h"
#include "formats/contest_files.h"
#include "formats/prepared_log.h"
#include "local_time/system_time.h"
#include "log_check/log_check.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

using namespace tessarin;

namespace {

constexpr const char* kLocators[] = {"KN13OL", "KN12KR", "JN95KI", "KN13OT", "KN27FH", "KN08FB",
                                     "KN22HB", "KN12QP", "KN06LN", "KN12SF", "KN22IB", "JN95FQ",
                                     "KN07OC", "KN14WH", "KN04IQ", "KN21HP"};
constexpr std::size_t kLocatorCount = sizeof(kLocators) / sizeof(kLocators[0]);

enum Times { TypedUtc, LocalStamps };

// The log of bench_export, its minutes rising through the contest (14:00 UTC on 7 May 2016 and
// on); `faulty` gives every contact a frequency on no band, a short call, a RCVD without a
// number and a square of four.
std::string logText(std::size_t count, Times times, bool faulty) {
    EntrantHeader header{{"MAY VHF/UHF Contest 2016", "LZ1JH", "SINGLE", "Ivan", "Sofia",
                          "lz1jh@example.org", "07.05.2016", "KN12PQ"}};
    ContactStore store;
    store.reserve(count);
    for (std::size_t n = 1; n <= count; ++n) {
        const std::size_t minute = 14 * 60 + n * 1439 / count;
        // Sofia's clocks are three hours ahead of UTC in May.
        const std::size_t hour = minute / 60 + (times == LocalStamps ? 3 : 0);
        std::string date = times == LocalStamps ? (hour < 24 ? "07.05.16" : "08.05.16")
                                                : (hour < 24 ? "2016-05-07" : "2016-05-08");
        std::string time = hour % 24 < 10 ? "0" : "";
        time += std::to_string(hour % 24);
        time += minute % 60 < 10 ? ":0" : ":";
        time += std::to_string(minute % 60);
        std::string station = faulty ? "S" : "S5";
        station += faulty ? "" : std::to_string(n);
        std::string received = n % 2 ? "59 " : "599 ";
        received += faulty ? "" : SerialText(n % 900 + 1);
        store.commit({std::move(date), std::move(time),
                      faulty ? "100" : (n % 3 ? "144.300" : "144300"), std::move(station),
                      n % 2 ? "59" : "599", SerialText(n), received,
                      faulty ? "KN12" : kLocators[n % kLocatorCount], n % 7 ? "" : "tnx"});
    }
    return LogFileText(header, store);
}

TimeReading readingFor(Times times) {
    if (times == LocalStamps) {
        // The program's own reading: the local clock through the C library, in Sofia's zone.
        ::setenv("TZ", "Europe/Sofia", 1);
        ::tzset();
        return LocalTimeReading(QLocale(QLocale::German, QLocale::Germany));
    }
    TimeReading utc;
    utc.typedAsUtc = true;
    return utc;
}

// What `tessarin-export check` does between reading the file and printing.
std::string checkText(const std::string& text, const TimeReading& reading) {
    const ReadBackLog log = ReadLogFileText(text);
    const ContestPeriod period{UtcMinute{{2016, 5, 7}, {14, 0}}, UtcMinute{{2016, 5, 8}, {14, 0}}};
    const LogCheck check = CheckLog(log.header, log.contacts, period, reading);
    std::string printed;
    for (const LogProblem& problem : check.problems)
        printed.append(ProblemLine(problem)).append("\n");
    return printed.append(CheckSummary(check)).append("\n");
}

std::vector<EdiFile> ediFiles(const std::string& text, const TimeReading& reading) {
    PreparedAsRead prepared(reading);
    ReadLogFileText(text, prepared);
    return EdiFiles(prepared.finish());
}

void BM_Check(benchmark::State& state) {
    const auto times = static_cast<Times>(state.range(0));
    const bool faulty = state.range(1) != 0;
    const std::string text = logText(static_cast<std::size_t>(state.range(2)), times, faulty);
    const TimeReading reading = readingFor(times);
    std::size_t lines = 0;
    for (auto _ : state) {
        const std::string printed = checkText(text, reading);
        lines = static_cast<std::size_t>(std::count(printed.begin(), printed.end(), '\n'));
        benchmark::DoNotOptimize(printed.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.counters["lines"] = static_cast<double>(lines);
}

void BM_ExportEdi(benchmark::State& state) {
    const auto times = static_cast<Times>(state.range(0));
    const std::string text = logText(static_cast<std::size_t>(state.range(1)), times, false);
    const TimeReading reading = readingFor(times);
    for (auto _ : state) {
        const std::vector<EdiFile> files = ediFiles(text, reading);
        benchmark::DoNotOptimize(files.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

// The period the export dialog offers when it opens: every contact's instant read, so that the
// earliest and the latest bound it whatever their order.
void BM_OfferedPeriod(benchmark::State& state) {
    const auto times = static_cast<Times>(state.range(0));
    const ReadBackLog log =
        ReadLogFileText(logText(static_cast<std::size_t>(state.range(1)), times, false));
    const TimeReading reading = readingFor(times);
    for (auto _ : state) {
        const ContestPeriod period = OfferedPeriod(log.header, log.contacts, reading);
        benchmark::DoNotOptimize(&period);
    }
}

} // namespace

BENCHMARK(BM_OfferedPeriod)
    ->ArgNames({"local", "contacts"})
    ->Args({TypedUtc, 10000})
    ->Args({LocalStamps, 10000})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Check)
    ->ArgNames({"local", "faulty", "contacts"})
    ->Args({TypedUtc, 0, 10000})
    ->Args({LocalStamps, 0, 10000})
    ->Args({TypedUtc, 1, 10000})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportEdi)
    ->ArgNames({"local", "contacts"})
    ->Args({TypedUtc, 10000})
    ->Args({LocalStamps, 10000})
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
