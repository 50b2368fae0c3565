// SPDX-License-Identifier: GPL-3.0-or-later
// Exporting a saved conlog.txt of 10,000 contacts to EDI, ADIF and Cabrillo: reading the log
// back, stamping, the shared rules and the file's text, then the same with the safe replace
// onto a real disk; and the running score's cost of one contact at 1,000 and 100,000.
#include "conlog/conlog_reader.h"
#include "conlog/log_file_format.h"
#include "durable_files/file_write_error.h"
#include "durable_files/safe_replace.h"
#include "formats/civil_time.h"
#include "formats/claimed_score.h"
#include "formats/contest_files.h"
#include "formats/log_score.h"
#include "formats/prepared_log.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <string>
#include <unistd.h>

using namespace tessarin;
namespace fs = std::filesystem;

namespace {

constexpr const char* kLocators[] = {"KN13OL", "KN12KR", "JN95KI", "KN13OT", "KN27FH", "KN08FB",
                                     "KN22HB", "KN12QP", "KN06LN", "KN12SF", "KN22IB", "JN95FQ",
                                     "KN07OC", "KN14WH", "KN04IQ", "KN21HP"};
constexpr std::size_t kLocatorCount = sizeof(kLocators) / sizeof(kLocators[0]);

std::string logText(std::size_t count) {
    EntrantHeader header{{"MAY VHF/UHF Contest 2016", "LZ1JH", "SINGLE", "Ivan", "Sofia",
                          "lz1jh@example.org", "07.05.2016", "KN12PQ"}};
    ContactStore store;
    store.reserve(count);
    for (std::size_t n = 1; n <= count; ++n) {
        // Each text is appended to its first part: GCC 12 warns (-Wrestrict, a false alarm) on
        // "literal" + a temporary string in an optimized build.
        std::string time = "14:";
        time += std::to_string(10 + n % 50);
        std::string station = "S";
        station += std::to_string(n);
        std::string received = n % 2 ? "59 " : "599 ";
        received += SerialText(n % 900 + 1);
        store.commit({"2016-05-07", time, n % 3 ? "144.300" : "144300", station,
                      n % 2 ? "59" : "599", SerialText(n), received, kLocators[n % kLocatorCount],
                      n % 7 ? "" : "tnx"});
    }
    return LogFileText(header, store);
}

std::vector<std::string> exportTexts(const std::string& text, ContestFormat format) {
    ReadBackLog log = ReadLogFileText(text);
    TimeReading utc;
    utc.typedAsUtc = true;
    std::vector<LoggedContact> contacts;
    contacts.reserve(log.contacts.size());
    for (std::size_t i = 0; i < log.contacts.size(); ++i) {
        const StampReading stamp = ReadStamp(log.contacts[i].date, log.contacts[i].time, utc);
        contacts.push_back(
            {"line " + std::to_string(LineOfContact(i)), *stamp.utc, std::move(log.contacts[i])});
    }
    const PreparedLog prepared = PrepareExport(log.header, contacts);
    const ProgramStamp program{"Tessarin", "2.1.0", {{2026, 12, 15}, {10, 0}}, 0};
    switch (format) {
    case ContestFormat::Edi: {
        std::vector<std::string> texts;
        for (EdiFile& file : EdiFiles(prepared))
            texts.push_back(std::move(file.text));
        return texts;
    }
    case ContestFormat::Adif:
        return {AdifText(prepared, program)};
    case ContestFormat::Cabrillo:
        return {CabrilloText(prepared, program)};
    }
    return {};
}

void BM_ExportText(benchmark::State& state) {
    const std::string text = logText(static_cast<std::size_t>(state.range(1)));
    const auto format = static_cast<ContestFormat>(state.range(0));
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::vector<std::string> texts = exportTexts(text, format);
        bytes = texts.front().size();
        benchmark::DoNotOptimize(texts.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.counters["file_bytes"] = static_cast<double>(bytes);
}

void BM_ExportFile(benchmark::State& state) {
    const std::string text = logText(static_cast<std::size_t>(state.range(1)));
    const auto format = static_cast<ContestFormat>(state.range(0));
    // The folder of the build, a real disk, rather than a memory file system under /tmp.
    std::string pattern = (fs::current_path() / "bench_export.XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        state.SkipWithError("no scratch folder");
        return;
    }
    const fs::path folder = pattern;
    for (auto _ : state) {
        try {
            ReplaceFileSafely(folder / "export", exportTexts(text, format).front());
        } catch (const FileWriteError& error) {
            state.SkipWithError(error.what());
            break;
        }
    }
    std::error_code ignored;
    fs::remove_all(folder, ignored);
}

// One contact added to a running score that already holds `range(0)` contacts.
void BM_ScoreAdd(benchmark::State& state) {
    ClaimedScore score("KN12PQ");
    const auto held = static_cast<std::size_t>(state.range(0));
    for (std::size_t n = 0; n < held; ++n)
        score.add("S", kLocators[n % kLocatorCount]);
    std::size_t n = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(score.add("S", kLocators[++n % kLocatorCount]));
}

// The contacts of a log on five bands, each station worked on each band once, then again on
// 144 MHz: the score line's count band by band with the duplicate rule.
std::vector<Contact> bandLog(std::size_t count) {
    constexpr const char* kFrequencies[] = {"144.300", "432.200", "1296.200", "2320.200",
                                            "10368.200"};
    std::vector<Contact> contacts;
    contacts.reserve(count);
    for (std::size_t n = 0; n < count; ++n) {
        std::string station = "S";
        station += std::to_string(n / 5 % (count / 6 + 1));
        contacts.push_back({"2016-05-07", "14:10", kFrequencies[n % 5], station, "59",
                            SerialText(n / 5 + 1), "59 001", kLocators[n % kLocatorCount], ""});
    }
    return contacts;
}

// One contact added to the score line's count of a log that already holds `range(0)` contacts
// on five bands (its band read from FREQ, the duplicate rule by band).
void BM_BandScoreAdd(benchmark::State& state) {
    const EntrantHeader header{{"", "LZ1JH", "", "", "", "", "", "KN12PQ"}};
    const std::vector<Contact> contacts = bandLog(static_cast<std::size_t>(state.range(0)) + 5000);
    LogScore score;
    score.restart(header, std::span(contacts).first(static_cast<std::size_t>(state.range(0))));
    std::size_t n = static_cast<std::size_t>(state.range(0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(score.add(contacts[n]));
        if (++n == contacts.size())
            n = static_cast<std::size_t>(state.range(0));
    }
}

// The count made afresh, as a reopened log makes it, and its line.
void BM_BandScoreRestart(benchmark::State& state) {
    const EntrantHeader header{{"", "LZ1JH", "", "", "", "", "", "KN12PQ"}};
    const std::vector<Contact> contacts = bandLog(static_cast<std::size_t>(state.range(0)));
    LogScore score;
    for (auto _ : state) {
        score.restart(header, contacts);
        benchmark::DoNotOptimize(ScoreLineText(score));
    }
}

void formats(benchmark::internal::Benchmark* benchmark) {
    benchmark->ArgNames({"format", "contacts"});
    for (const ContestFormat format :
         {ContestFormat::Edi, ContestFormat::Adif, ContestFormat::Cabrillo})
        benchmark->Args({static_cast<std::int64_t>(format), 10000});
    benchmark->Unit(benchmark::kMillisecond);
}

} // namespace

BENCHMARK(BM_ExportText)->Apply(formats);
BENCHMARK(BM_ExportFile)->Apply(formats);
BENCHMARK(BM_ScoreAdd)->Arg(1000)->Arg(100000);
BENCHMARK(BM_BandScoreAdd)->Arg(1000)->Arg(100000);
BENCHMARK(BM_BandScoreRestart)->Arg(100000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
