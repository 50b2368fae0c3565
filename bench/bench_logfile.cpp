// SPDX-License-Identifier: GPL-3.0-or-later
// Saving "conlog.txt" with 10, 1,000 and 10,000 contacts: building the text alone, and the whole
// save (temporary file, write, fsync, rename) into a temporary directory.
#include "conlog/log_file_format.h"
#include "durable_files/safe_replace.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

using namespace tessarin;
namespace fs = std::filesystem;

namespace {

// Contacts of a real 144 MHz contest log (May 2016): time, station, exchange received, locator,
// distance in km.
struct LoggedContact {
    const char* time;
    const char* station;
    const char* received;
    const char* square;
    const char* distance;
};
constexpr LoggedContact kLogged[] = {
    {"14:01", "HG1Z", "59002", "JN86KU", "387"},
    {"14:04", "9A4V", "59007", "JN95KI", "202"},
    {"14:05", "S57Q", "59011", "JN76PB", "484"},
    {"14:07", "9A7D", "59006", "JN95CI", "254"},
    {"14:09", "HG1W", "59009", "JN87GF", "427"},
    {"14:10", "S59P", "59015", "JN86AO", "438"},
    {"14:14", "OE8GVK/3", "59011", "JN88GR", "522"},
    {"14:15", "S57O", "59018", "JN86DT", "427"},
    {"14:17", "LZ3A", "59012", "KN12QP", "347"},
    {"14:20", "HA8IH", "59013", "KN06LN", "131"},
    {"14:22", "OM3W", "59035", "JN99CH", "496"},
    {"14:23", "HA6W", "59029", "KN08FB", "302"},
    {"14:25", "OL1B", "59013", "JO80IB", "625"},
    {"14:28", "IZ5FDD/4", "59028", "JN54PF", "813"},
    {"14:29", "9A50CBM", "59014", "JN83EN", "454"},
    {"14:32", "YU4ZZ", "59027", "JN94US", "157"},
};
constexpr std::size_t kLoggedCount = sizeof(kLogged) / sizeof(kLogged[0]);

Contact contactNumber(std::size_t number) {
    const LoggedContact& logged = kLogged[(number - 1) % kLoggedCount];
    // Repeats of the sample get a portable suffix so every station stays distinct.
    const std::size_t round = (number - 1) / kLoggedCount;
    std::string station = logged.station;
    if (round > 0)
        station.append("/").append(std::to_string(round));
    return {"07/05/2016",       logged.time,   "144.300",
            std::move(station), "59",          SerialText(number),
            logged.received,    logged.square, std::string(logged.distance) + " km"};
}

struct Logged {
    EntrantHeader header{{"DAY OF RADIO-2016", "YO2LZA", "SINGLE", "Ana Pop", "Timisoara",
                          "a@b.org", "20160507", "KN05PS"}};
    ContactStore contacts;

    explicit Logged(std::size_t count) {
        contacts.reserve(count);
        for (std::size_t number = 1; number <= count; ++number)
            contacts.commit(contactNumber(number));
    }
};

class ScratchDirectory {
public:
    ScratchDirectory() {
        std::string pattern = (fs::temp_directory_path() / "bench_logfile.XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr)
            path_ = pattern;
    }
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;
    ~ScratchDirectory() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

void BM_LogFileText(benchmark::State& state) {
    const Logged logged(static_cast<std::size_t>(state.range(0)));
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string text = LogFileText(logged.header, logged.contacts);
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

void BM_SaveLog(benchmark::State& state) {
    const Logged logged(static_cast<std::size_t>(state.range(0)));
    const ScratchDirectory scratch;
    if (scratch.path().empty()) {
        state.SkipWithError("no temporary directory");
        return;
    }
    for (auto _ : state) {
        try {
            // The whole of FINISHED's work: the text, then the synced replace.
            ReplaceFileSafely(scratch.path() / kLogFileName,
                              LogFileText(logged.header, logged.contacts));
        } catch (const FileWriteError& error) {
            state.SkipWithError(error.what());
            break;
        }
    }
    std::error_code missing;
    const auto bytes =
        static_cast<std::int64_t>(fs::file_size(scratch.path() / kLogFileName, missing));
    if (missing)
        return;
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * bytes);
    state.counters["file_bytes"] = static_cast<double>(bytes);
}

} // namespace

BENCHMARK(BM_LogFileText)->Arg(10)->Arg(1000)->Arg(10000);
BENCHMARK(BM_SaveLog)->Arg(10)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
