// SPDX-License-Identifier: GPL-3.0-or-later
// Known stations: reading a plain list and an EDI log of 200,000 stations from a real file into
// the directory (time, and the resident memory the directory keeps), and one lookup by call
// with 1,000 and with 200,000 stations known; and the freeing of a full directory, which the
// program's end waits for. Memory is the heap in use (glibc's mallinfo2):
// at its peak while reading, and what the directory keeps.
#include "known_station_lists.h"
#include "known_stations/known_stations.h"
#include "known_stations/known_stations_reader.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <malloc.h>
#include <memory>
#include <string>
#include <unistd.h>

using namespace tessarin;
using namespace tessarin::bench;
namespace fs = std::filesystem;

namespace {

double heapMB() {
    return static_cast<double>(::mallinfo2().uordblks) / (1024 * 1024);
}

// The reading's peak heap is the larger of the file's text with the entries read from it (the
// text is freed as the reading returns) and the entries with the directory built from them.
void readFile(benchmark::State& state, const std::string& text) {
    const fs::path path = fs::temp_directory_path() / ("bench-known-" + std::to_string(::getpid()));
    std::ofstream(path, std::ios::binary) << text;
    const double textMB = static_cast<double>(text.size()) / (1024 * 1024);
    double peakMB = 0;
    double keptMB = 0;
    for (auto _ : state) {
        const double before = heapMB();
        KnownStations known;
        {
            const KnownStationsReading reading = ReadKnownStationsFile(path);
            const double entriesMB = heapMB() - before;
            known.add(reading);
            peakMB = std::max(entriesMB + textMB, heapMB() - before);
        }
        keptMB = heapMB() - before;
        benchmark::DoNotOptimize(known.size());
        if (known.size() != static_cast<std::size_t>(state.range(0)))
            state.SkipWithError("a station was lost");
    }
    fs::remove(path);
    state.counters["file_MB"] = textMB;
    state.counters["peak_MB"] = peakMB;
    state.counters["kept_MB"] = keptMB;
}

void BM_ReadPlainList(benchmark::State& state) {
    readFile(state, plainList(static_cast<std::size_t>(state.range(0))));
}

void BM_ReadEdiLog(benchmark::State& state) {
    readFile(state, ediLog(static_cast<std::size_t>(state.range(0))));
}

void BM_LookUpOneCall(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    KnownStations known;
    known.add(ReadKnownStationsText(plainList(count)));
    // Calls spread over the directory, in lower case as typed, and one not known.
    std::vector<std::string> typed;
    for (std::size_t n = 0; n < 64; ++n) {
        std::string call = callOf(n * count / 64);
        for (char& c : call)
            c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        typed.push_back(call);
    }
    typed.push_back("zz9zzzz");
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(known.find(typed[next]));
        next = (next + 1) % typed.size();
    }
}

// The program's end with a full directory (kMostKnownStations calls, however many files they
// came from): the time its directory takes to be freed, which EXIT waits for.
void BM_FreeAFullDirectory(benchmark::State& state) {
    const KnownStationsReading reading = ReadKnownStationsText(plainList(kMostKnownStations));
    for (auto _ : state) {
        state.PauseTiming();
        auto known = std::make_unique<KnownStations>();
        known->add(reading);
        if (!known->full())
            state.SkipWithError("the directory is not full");
        state.ResumeTiming();
        known.reset();
    }
}

} // namespace

BENCHMARK(BM_FreeAFullDirectory)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ReadPlainList)->Arg(200'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadEdiLog)->Arg(200'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LookUpOneCall)->Arg(1'000)->Arg(200'000);

BENCHMARK_MAIN();
