// SPDX-License-Identifier: GPL-3.0-or-later
// startup_launch <report file> <program> [arguments...]
//
// Notes the monotonic clock, then replaces itself with the program, preloading the first-paint
// probe: the wall time the probe reports runs from just before the program's exec to its first
// painted pixels, with nothing of a shell or a fork in between.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <unistd.h>

int main(int argc, char* argv[]) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: startup_launch <report file> <program> [arguments...]\n");
        return 2;
    }
    const char* probe = std::getenv("TESSARIN_FIRST_PAINT_PROBE");
    if (probe == nullptr) {
        std::fprintf(stderr, "startup_launch: TESSARIN_FIRST_PAINT_PROBE is not set\n");
        return 2;
    }
    setenv("LD_PRELOAD", probe, 1);
    setenv("TESSARIN_FIRST_PAINT_REPORT", argv[1], 1);
    timespec start{};
    clock_gettime(CLOCK_MONOTONIC, &start);
    const std::string startNs =
        std::to_string(static_cast<long long>(start.tv_sec) * 1000000000LL + start.tv_nsec);
    setenv("TESSARIN_FIRST_PAINT_START_NS", startNs.c_str(), 1);
    execv(argv[2], argv + 2);
    std::fprintf(stderr, "startup_launch: cannot run %s: %s\n", argv[2], std::strerror(errno));
    return 127;
}
