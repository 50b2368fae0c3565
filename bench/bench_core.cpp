// ENTER CONTACT and DUP TEST at 10, 1,000 and 10,000 contacts in the open log.
#include "contest_data.h"
#include "entry_operations.h"
#include "fake_page.h"

#include <benchmark/benchmark.h>
#include <string>

using namespace tessarin;
using tessarin::testing::FakePage;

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

struct OpenLog {
    ContestData data;
    FakePage page;
    EntryOperations operations{data, page};

    void typeRow(const std::string& station) {
        page.typeRow({.freq = "144.300",
                      .station = station,
                      .report = "59",
                      .received = "0042",
                      .square = "JN94US",
                      .notes = ""});
    }
    void fill(std::size_t contacts) {
        operations.startLog();
        for (std::size_t i = 0; i < contacts; ++i) {
            typeRow(CallSign(i));
            operations.enterContact();
        }
        page.listLines.clear();
    }
};

// Time per contact while a log grows from empty to the given size.
void BM_EnterContact(benchmark::State& state) {
    const auto contacts = static_cast<std::size_t>(state.range(0));
    OpenLog log;
    for (auto _ : state)
        log.fill(contacts);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_EnterContact)->Arg(10)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// A refused duplicate at the given size: the whole path of ENTER CONTACT without the commit.
void BM_EnterDuplicateContact(benchmark::State& state) {
    OpenLog log;
    log.fill(static_cast<std::size_t>(state.range(0)));
    const std::string worked = CallSign(0);
    for (auto _ : state) {
        log.typeRow(worked);
        log.operations.enterContact();
        if (log.page.listLines.size() > 4096)
            log.page.listLines.clear();
        log.page.messages.clear();
    }
}
BENCHMARK(BM_EnterDuplicateContact)->Arg(10)->Arg(1000)->Arg(10000);

// DUP TEST for a station not yet worked (the whole log is searched) and for one worked first.
void BM_DupTest(benchmark::State& state) {
    OpenLog log;
    log.fill(static_cast<std::size_t>(state.range(0)));
    const std::string station = state.range(1) == 0 ? std::string("ZZ9ZZZ") : CallSign(0);
    log.page.type(Control::Edit4, station);
    for (auto _ : state) {
        log.operations.testForDuplicate();
        log.page.messages.clear();
    }
}
BENCHMARK(BM_DupTest)->ArgsProduct({{10, 1000, 10000}, {0, 1}})->ArgNames({"contacts", "worked"});

} // namespace

BENCHMARK_MAIN();
