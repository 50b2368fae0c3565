// SPDX-License-Identifier: GPL-3.0-or-later
// ENTER CONTACT and DUP TEST at 10, 1,000 and 10,000 contacts in the open log.
#include "support/log_fixture.h"

#include <benchmark/benchmark.h>
#include <string>

using namespace tessarin;
using tessarin::testing::LogFixture;

namespace {

// Distinct, realistic call signs: prefix, digit, suffix ("DL1AA", "YO7ZZB", ...).
std::string CallSign(std::size_t index) {
    static const char* const prefixes[] = {"DL", "YO", "LZ", "9A", "S5",
                                           "OK", "HA", "YU", "E7", "SP"};
    std::string call = prefixes[index % 10];
    index /= 10;
    call += static_cast<char>('0' + index % 10);
    index /= 10;
    do {
        call += static_cast<char>('A' + index % 26);
        index /= 26;
    } while (index > 0);
    return call;
}

TypedRow RowFor(const std::string& station) {
    TypedRow row;
    row.frequency = "144.300";
    row.station = station;
    row.report = "59";
    row.received = "0042";
    row.square = "JN94US";
    return row;
}

struct BenchLog : LogFixture {
    void fill(std::size_t contacts) {
        log.start();
        for (std::size_t i = 0; i < contacts; ++i)
            enter(RowFor(CallSign(i)));
    }
};

// Time per contact while a log grows from empty to the given size.
void BM_EnterContact(benchmark::State& state) {
    const auto contacts = static_cast<std::size_t>(state.range(0));
    BenchLog log;
    for (auto _ : state)
        log.fill(contacts);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_EnterContact)->Arg(10)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// A refused duplicate at the given size: the whole path of ENTER CONTACT without the commit.
void BM_EnterDuplicateContact(benchmark::State& state) {
    BenchLog log;
    log.fill(static_cast<std::size_t>(state.range(0)));
    const TypedRow worked = RowFor(CallSign(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(log.enter(worked));
}
BENCHMARK(BM_EnterDuplicateContact)->Arg(10)->Arg(1000)->Arg(10000);

// DUP TEST for a station not yet worked and for one worked first.
void BM_DupTest(benchmark::State& state) {
    BenchLog log;
    log.fill(static_cast<std::size_t>(state.range(0)));
    const std::string station = state.range(1) == 0 ? std::string("ZZ9ZZZ") : CallSign(0);
    for (auto _ : state)
        benchmark::DoNotOptimize(log.log.isDuplicate(station));
}
BENCHMARK(BM_DupTest)->ArgsProduct({{10, 1000, 10000}, {0, 1}})->ArgNames({"contacts", "worked"});

} // namespace

BENCHMARK_MAIN();
