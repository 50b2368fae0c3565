// SPDX-License-Identifier: GPL-3.0-or-later
// What one reading of the radio costs the pages' thread: the answer handed over from the poller's
// thread as the program hands it (a queued call), what changed decided, FREQ and RPT written and
// the event loop run until idle, repaint included. The reading itself, on the poller's thread, is
// not measured.
#include "page_bench.h"
#include "session/log_session.h"
#include "ui/entry_page.h"
#include "ui/radio_fields.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <string>

namespace {

struct Page {
    tessarin::LogSession session;
    tessarin::EntryPage entryPage{session, QStringLiteral("tessarin")};
    tessarin::RadioState state;
    tessarin::RadioFields fields{entryPage.frequencyField(), entryPage.reportField(), state};

    Page() {
        entryPage.startLog({});
        RunUntilIdle();
    }
    ~Page() { session.leave(); }

    // As the poller's listener hands an answer over, and RadioLink passes the change on.
    void handOver(const tessarin::RadioReading& reading) {
        const tessarin::RadioAnswer answer{{true, "radio answering"}, reading};
        QMetaObject::invokeMethod(
            &fields, [this, answer] { fields.hear(answer); }, Qt::QueuedConnection);
        RunUntilIdle();
    }
};

// The dial turned: FREQ written and repainted.
void BM_FrequencyChange(benchmark::State& state) {
    Page page;
    const tessarin::RadioReading readings[] = {{"144.300", tessarin::RadioMode::Other},
                                               {"144.301", tessarin::RadioMode::Other}};
    int next = 0;
    for (auto _ : state)
        page.handOver(readings[next++ % 2]);
}
BENCHMARK(BM_FrequencyChange)->Unit(benchmark::kMicrosecond);

// The mode switched between CW and SSB: RPT's offered report written and repainted.
void BM_ModeChange(benchmark::State& state) {
    Page page;
    const tessarin::RadioReading readings[] = {{"144.300", tessarin::RadioMode::Cw},
                                               {"144.300", tessarin::RadioMode::Other}};
    int next = 0;
    for (auto _ : state)
        page.handOver(readings[next++ % 2]);
}
BENCHMARK(BM_ModeChange)->Unit(benchmark::kMicrosecond);

// The radio read again with the dial still, as every 300 ms: no change, nothing written.
void BM_SameReading(benchmark::State& state) {
    Page page;
    const tessarin::RadioReading reading{"144.300", tessarin::RadioMode::Other};
    for (auto _ : state)
        page.handOver(reading);
}
BENCHMARK(BM_SameReading)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    return RunPageBenchmarks(argc, argv, BenchFolder::Temporary);
}
