// SPDX-License-Identifier: GPL-3.0-or-later
// The recovery copy on a real disk: one contact appended (written and flushed with fdatasync)
// with 10, 1,000 and 10,000 contacts already in the copy, and the take-over of such a copy at
// start-up, and looking for copies in a folder of 5,000 other files. The folder is made under
// $TESSARIN_BENCH_DIR, else /var/tmp; its file system type is printed with the results, since on
// tmpfs the flush costs nothing.
#include "recovery/recovery_copy.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/vfs.h>
#include <unistd.h>

using namespace tessarin;
namespace fs = std::filesystem;

namespace {

const EntrantHeader kHeader{{"144 MHz May Contest", "S51ZO", "SO", "Ana Novak",
                             "Trg 1, 1000 Ljubljana", "ana@example.org", "07/05/2016", "JN76"}};

Contact contactNumber(std::int64_t number) {
    const std::string n = std::to_string(number);
    return Contact{"07/05/2016",       "14:07",  "144.300", "S5" + n + "X", "59",
                   SerialText(number), "59" + n, "JN86KU",  "tropo, 387 km"};
}

fs::path benchRoot() {
    const char* chosen = std::getenv("TESSARIN_BENCH_DIR");
    return chosen != nullptr ? fs::path(chosen) : fs::path("/var/tmp");
}

std::string fileSystemType(const fs::path& directory) {
    struct statfs info {};
    if (::statfs(directory.c_str(), &info) != 0)
        return "unknown";
    switch (static_cast<unsigned long>(info.f_type)) {
    case 0xEF53UL:
        return "ext4";
    case 0x58465342UL:
        return "xfs";
    case 0x9123683EUL:
        return "btrfs";
    case 0x01021994UL:
        return "tmpfs (no disk: the flush costs nothing)";
    default:
        return "other";
    }
}

// A folder of its own for one benchmark run, removed afterwards.
class BenchFolder {
public:
    BenchFolder() {
        std::string pattern = (benchRoot() / "tessarin-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr)
            path_ = pattern;
    }
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;
    ~BenchFolder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// The copy the program would have after entering that many contacts, as a crash left it.
void leaveCopy(const fs::path& directory, std::int64_t contacts) {
    std::string text = RecoveryStartText(kHeader, EntryMode::RealTime);
    for (std::int64_t number = 1; number <= contacts; ++number)
        text += RecoveryContactRecord(contactNumber(number));
    std::ofstream(directory / kRecoveryCopyName, std::ios::binary) << text;
}

void BM_AppendContact(benchmark::State& state) {
    const BenchFolder folder;
    leaveCopy(folder.path(), state.range(0));
    std::vector<FoundCopy> found = TakeOverLeftCopies(folder.path());
    RecoveryCopy copy;
    if (found.size() != 1 || copy.resume(std::move(found[0])) != CopyWrite::Written) {
        state.SkipWithError("the copy could not be taken over");
        return;
    }
    std::int64_t number = state.range(0);
    for (auto _ : state) {
        if (copy.append(contactNumber(++number)) != CopyWrite::Written) {
            state.SkipWithError(copy.failure()->text().c_str());
            break;
        }
    }
    copy.remove();
}
BENCHMARK(BM_AppendContact)
    ->Arg(10)
    ->Arg(1000)
    ->Arg(10000)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

void BM_TakeOverAtStartUp(benchmark::State& state) {
    const BenchFolder folder;
    leaveCopy(folder.path(), state.range(0));
    for (auto _ : state) {
        std::vector<FoundCopy> found = TakeOverLeftCopies(folder.path());
        if (found.size() != 1 ||
            found[0].log().contacts.size() != static_cast<std::size_t>(state.range(0))) {
            state.SkipWithError("the copy was not read back whole");
            break;
        }
    }
}
BENCHMARK(BM_TakeOverAtStartUp)
    ->Arg(10)
    ->Arg(1000)
    ->Arg(10000)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

// Looking for left copies in a folder with no copy but many other files, as a folder of logs
// and exports may be: the cost is the reading of the folder, one comparison per name.
void BM_LookForCopies(benchmark::State& state) {
    const BenchFolder folder;
    for (std::int64_t file = 0; file < state.range(0); ++file)
        std::ofstream(folder.path() / ("contest-" + std::to_string(file) + ".txt"));
    for (auto _ : state) {
        if (!TakeOverLeftCopies(folder.path()).empty()) {
            state.SkipWithError("a copy was found where there is none");
            break;
        }
    }
}
BENCHMARK(BM_LookForCopies)->Arg(0)->Arg(5000)->UseRealTime()->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::AddCustomContext("folder", benchRoot().string());
    benchmark::AddCustomContext("file system", fileSystemType(benchRoot()));
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
