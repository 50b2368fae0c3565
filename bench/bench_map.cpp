// SPDX-License-Identifier: GPL-3.0-or-later
// The map at contest scale: one redraw of the whole picture with 1,000 and 10,000 contacts
// (with and without the coastlines), and opening the map's window over a 10,000-contact log
// until its first paint and its coastlines are in, with the heap it keeps.
#include "map/map_content.h"
#include "map_drawing/map_painter.h"
#include "page_bench.h"
#include "shorelines/shorelines.h"
#include "ui/map_window.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <cstdint>
#include <malloc.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// Contacts in squares up to about 1,500 km around JN93GT, the same on every run: a big VHF
// contest's spread, many contacts sharing a six-character locator as in a real log.
std::vector<tessarin::Contact> ContestLog(int count) {
    std::vector<tessarin::Contact> contacts;
    std::uint32_t seed = 12345;
    const auto next = [&seed](int below) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(below));
    };
    for (int i = 0; i < count; ++i) {
        tessarin::Contact contact;
        // Appended rather than "S" + number: GCC 12's -Wrestrict false alarm in a Release build.
        contact.station = "S";
        contact.station += std::to_string(i);
        contact.date = "2016-05-07";
        contact.time = "14:01";
        // Fields J and K, I and O … squares 0–9, subsquares A–X.
        contact.square = {static_cast<char>('I' + next(3)),  static_cast<char>('M' + next(3)),
                          static_cast<char>('0' + next(10)), static_cast<char>('0' + next(10)),
                          static_cast<char>('A' + next(24)), static_cast<char>('A' + next(24))};
        contacts.push_back(std::move(contact));
    }
    return contacts;
}

std::shared_ptr<const tessarin::Shorelines> Shores() {
    static const auto read =
        std::make_shared<const tessarin::Shorelines>(tessarin::ReadShorelines());
    return read;
}

void BM_RedrawMap(benchmark::State& state) {
    tessarin::MapContent content;
    content.restart("JN93GT", ContestLog(static_cast<int>(state.range(0))));
    tessarin::MapPainter painter;
    if (state.range(1) != 0)
        painter.setShorelines(std::make_shared<const tessarin::GeoLines>(Shores()->coasts),
                              std::make_shared<const tessarin::GeoLines>(Shores()->borders));
    QImage image(1000, 800, QImage::Format_ARGB32_Premultiplied);
    tessarin::MapView view(image.width(), image.height());
    view.fit(content.farthestKm());
    {
        QPainter first(&image); // what only the first paint prepares (the grid, the coasts)
        painter.paint(first, content, view);
    }
    for (auto _ : state) {
        QPainter onImage(&image);
        painter.paint(onImage, content, view);
    }
    state.counters["places"] = static_cast<double>(content.spots().size());
}
BENCHMARK(BM_RedrawMap)
    ->ArgNames({"contacts", "coasts"})
    ->Args({1000, 0})
    ->Args({10000, 0})
    ->Args({1000, 1})
    ->Args({10000, 1})
    ->Unit(benchmark::kMillisecond);

// Ctrl+M's work on a 10,000-contact log: the window made, fed the log, shown and painted, its
// coastlines read on their thread and painted in. The heap it keeps is counted while it is open.
void BM_OpenMapWindow(benchmark::State& state) {
    const std::vector<tessarin::Contact> log = ContestLog(static_cast<int>(state.range(0)));
    double keptBytes = 0;
    for (auto _ : state) {
        const std::size_t before = mallinfo2().uordblks;
        auto window = std::make_unique<tessarin::MapWindow>();
        window->follow("JN93GT", log);
        window->show();
        while (!window->shorelinesSettled())
            RunUntilIdle();
        RunUntilIdle();
        state.PauseTiming();
        keptBytes = static_cast<double>(mallinfo2().uordblks - before);
        window.reset();
        RunUntilIdle();
        state.ResumeTiming();
    }
    state.counters["kept_heap_bytes"] = keptBytes;
}
BENCHMARK(BM_OpenMapWindow)->Arg(10000)->Iterations(10)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return RunPageBenchmarks(argc, argv, BenchFolder::Kept);
}
