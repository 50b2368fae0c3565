// SPDX-License-Identifier: GPL-3.0-or-later
// One key in STATION or SQUARE on the real entry page with 0, 1,000 and 200,000 known stations,
// on the pages' thread, with everything the event loop does after it: the lookup, the hint or
// the distance-and-bearing line written, and the repaint. Each round is two keys: the one that
// completes a known call (or a locator) and Backspace, so the hint (or the line) comes and goes.
#include "known_station_lists.h"
#include "known_stations/known_stations.h"
#include "known_stations/known_stations_reader.h"
#include "page_bench.h"
#include "session/log_session.h"
#include "ui/entry_page.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

using namespace tessarin;

namespace {

struct Page {
    LogSession session;
    EntryPage entryPage{session, QStringLiteral("tessarin")};

    explicit Page(std::size_t knownCount) {
        EntrantHeader header;
        header.values[EntrantHeader::kGridSquareSent] = "JN93GT";
        entryPage.startLog(header);
        if (knownCount > 0) {
            auto known = std::make_shared<KnownStations>();
            known->add(ReadKnownStationsText(bench::plainList(knownCount)));
            entryPage.useKnownStations(known, "");
        }
        RunUntilIdle();
    }
    ~Page() { session.leave(); }

    QLineEdit* edit(const char* name) {
        return entryPage.findChild<QLineEdit*>(QString::fromLatin1(name));
    }
    QString label(const char* name) {
        return entryPage.findChild<QLabel*>(QString::fromLatin1(name))->text();
    }
};

// `typed` lacks its last character, which the round types and takes back.
void twoKeys(benchmark::State& state, QLineEdit* field, const QString& typed, QChar last) {
    field->setFocus();
    field->setText(typed);
    RunUntilIdle();
    QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(last));
    QKeyEvent backspace(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
    for (auto _ : state) {
        QApplication::sendEvent(field, &key);
        RunUntilIdle();
        QApplication::sendEvent(field, &backspace);
        RunUntilIdle();
    }
}

void BM_KeyInStation(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    Page page(count);
    // The same call at every size (the last of the smaller list), so that the texts painted
    // are the same and only the directory's size differs.
    const QString call = QString::fromStdString(bench::callOf(999));
    QLineEdit* station = page.edit("Edit4");
    station->setText(call);
    RunUntilIdle();
    if (count > 0 && page.label("KnownLocator").isEmpty())
        state.SkipWithError("the call is not known");
    twoKeys(state, station, call.chopped(1), call.back());
}
BENCHMARK(BM_KeyInStation)
    ->Arg(0)
    ->Arg(1'000)
    ->Arg(200'000)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(0.5);

void BM_KeyInSquare(benchmark::State& state) {
    Page page(static_cast<std::size_t>(state.range(0)));
    page.edit("Edit4")->setText(QString::fromStdString(bench::callOf(7)));
    twoKeys(state, page.edit("Edit7"), QStringLiteral("JN75O"), u'S');
}
BENCHMARK(BM_KeyInSquare)
    ->Arg(0)
    ->Arg(1'000)
    ->Arg(200'000)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(0.5);

} // namespace

int main(int argc, char** argv) {
    return RunPageBenchmarks(argc, argv, BenchFolder::Temporary);
}
