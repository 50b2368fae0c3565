// SPDX-License-Identifier: GPL-3.0-or-later
// Correcting the log on the pages' thread, below the widgets: one edit of a logged contact and
// one strike-out (with its restore, so that the log stays the same size), each through the entry
// row as the dialog and Delete call it, the journal record written and flushed to the disk and
// the score line made again, on logs of 1,000, 10,000 and 100,000 contacts; and opening a saved
// conlog.txt of 100,000 contacts (reading and checking it, listing it, and writing its new
// recovery copy). The folder is made under $TESSARIN_BENCH_DIR, else /var/tmp.
#include "conlog/log_file_format.h"
#include "presentation/entry_row.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

using namespace tessarin;
namespace fs = std::filesystem;

namespace {

const EntrantHeader kHeader{{"144 MHz May Contest", "S51ZO", "SO", "Ana Novak",
                             "Trg 1, 1000 Ljubljana", "ana@example.org", "07/05/2016", "JN76"}};
const Clock kClock = [] { return ClockReading{"07/05/2016", 14, 7, ":", 1462629600}; };

// A folder of its own, left again at the end.
class BenchFolder {
public:
    BenchFolder() {
        const char* chosen = std::getenv("TESSARIN_BENCH_DIR");
        std::string pattern =
            (chosen != nullptr ? fs::path(chosen) : fs::path("/var/tmp")) / "tessarin-bench-XXXXXX";
        path_ = ::mkdtemp(pattern.data());
        before_ = fs::current_path();
        fs::current_path(path_);
    }
    ~BenchFolder() {
        fs::current_path(before_);
        fs::remove_all(path_);
    }

private:
    fs::path path_;
    fs::path before_;
};

// conlog.txt of `contacts` contacts with squares all over Europe, as the program writes it.
void writeLog(const fs::path& file, std::size_t contacts) {
    ContactStore store;
    store.reserve(contacts);
    const char* squares[] = {"JN86KU", "KN05RK", "JO70FB", "JN45AB", "IO91VL", "KN22HB"};
    for (std::size_t n = 1; n <= contacts; ++n) {
        const std::string number = std::to_string(n);
        store.commit({"07/05/2016", "14:07", "144.300", "S5" + number + "X", "59", SerialText(n),
                      "59 " + number, squares[n % 6], ""});
    }
    std::ofstream(file, std::ios::binary) << LogFileText(kHeader, store);
}

struct OpenedLog {
    BenchFolder folder;
    LogSession session;
    EntryRow row{session, kClock};

    explicit OpenedLog(std::size_t contacts) {
        writeLog("saved.txt", contacts);
        row.open("saved.txt");
    }
    ~OpenedLog() { session.leave(); }
};

void BM_EditContact(benchmark::State& state) {
    OpenedLog log(static_cast<std::size_t>(state.range(0)));
    const std::size_t place = log.session.log().contacts().entries().size() / 2;
    const Contact& contact = log.session.log().contacts().entries()[place];
    TypedRow typed{contact.date,   contact.time,     contact.frequency, contact.station,
                   contact.report, contact.received, contact.square,    contact.notes};
    bool other = false;
    for (auto _ : state) {
        typed.square = other ? "JN86KU" : "KN05RK";
        other = !other;
        const RowView view = log.row.edit(place, typed);
        benchmark::DoNotOptimize(view.scoreLine);
    }
}
BENCHMARK(BM_EditContact)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Two changes an iteration: the strike-out, then the restore.
void BM_StrikeOutAndRestore(benchmark::State& state) {
    OpenedLog log(static_cast<std::size_t>(state.range(0)));
    const std::size_t place = log.session.log().contacts().entries().size() / 2;
    for (auto _ : state) {
        benchmark::DoNotOptimize(log.row.strikeOutOrRestore(place).scoreLine);
        benchmark::DoNotOptimize(log.row.strikeOutOrRestore(place).scoreLine);
    }
}
BENCHMARK(BM_StrikeOutAndRestore)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);

void BM_OpenSavedLog(benchmark::State& state) {
    BenchFolder folder;
    writeLog("saved.txt", static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        LogSession session;
        EntryRow row(session, kClock);
        benchmark::DoNotOptimize(row.open("saved.txt").nextSerial);
        session.leave();
    }
}
BENCHMARK(BM_OpenSavedLog)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
