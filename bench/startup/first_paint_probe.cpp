// SPDX-License-Identifier: GPL-3.0-or-later
// Preloaded into a program by startup_launch: when the program sends its first pixels to the X
// server (Qt's X11 back end flushes a window's backing store with MIT-SHM PutImage, else with
// PutImage or CopyArea), the probe passes that request on, flushes it, writes one line to the
// file $TESSARIN_FIRST_PAINT_REPORT and ends the process:
//
//     <on-CPU ns> <wall ns since exec> <VmHWM kB> <request> <width>x<height>
//
// On-CPU time is the whole process's (every thread), from its start. Nothing changes in the
// program itself, and without $TESSARIN_FIRST_PAINT_REPORT the probe only passes requests on.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dlfcn.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace {

// The real function, from the library that defines it. Qt's X11 plugin brings libxcb in with
// dlopen, outside the global scope RTLD_NEXT searches, so the library is named; it is loaded by
// the time the plugin calls.
template <typename Function> Function real(const char* library, const char* name) {
    void* handle = dlopen(library, RTLD_LAZY | RTLD_NOLOAD);
    void* function = handle != nullptr ? dlsym(handle, name) : nullptr;
    if (function == nullptr) {
        std::fprintf(stderr, "first-paint probe: %s not found in %s\n", name, library);
        _exit(127);
    }
    return reinterpret_cast<Function>(function);
}

long long nanoseconds(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

long peakResidentKb() {
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (status == nullptr)
        return -1;
    char line[256];
    long kb = -1;
    while (std::fgets(line, sizeof line, status) != nullptr) {
        if (std::strncmp(line, "VmHWM:", 6) == 0) {
            kb = std::strtol(line + 6, nullptr, 10);
            break;
        }
    }
    std::fclose(status);
    return kb;
}

// Called after the first request carrying pixels has been queued.
void reportAndExit(xcb_connection_t* connection, const char* request, int width, int height) {
    const char* reportPath = std::getenv("TESSARIN_FIRST_PAINT_REPORT");
    if (reportPath == nullptr)
        return;
    const long long cpu = nanoseconds(CLOCK_PROCESS_CPUTIME_ID);
    const long long wallNow = nanoseconds(CLOCK_MONOTONIC);
    // Looked up, not linked: libxcb arrives only with Qt's X11 plugin, after the probe.
    static const auto flush = real<int (*)(xcb_connection_t*)>("libxcb.so.1", "xcb_flush");
    flush(connection);
    const char* start = std::getenv("TESSARIN_FIRST_PAINT_START_NS");
    const long long wall = start != nullptr ? wallNow - std::atoll(start) : -1;
    if (std::FILE* report = std::fopen(reportPath, "w")) {
        std::fprintf(report, "%lld %lld %ld %s %dx%d\n", cpu, wall, peakResidentKb(), request,
                     width, height);
        std::fclose(report);
    }
    _exit(0);
}

} // namespace

extern "C" {

// From the MIT-SHM extension (xcb/shm.h), declared here so the probe needs only libxcb's core
// headers.
xcb_void_cookie_t xcb_shm_put_image(xcb_connection_t* c, xcb_drawable_t drawable, xcb_gcontext_t gc,
                                    uint16_t total_width, uint16_t total_height, uint16_t src_x,
                                    uint16_t src_y, uint16_t src_width, uint16_t src_height,
                                    int16_t dst_x, int16_t dst_y, uint8_t depth, uint8_t format,
                                    uint8_t send_event, uint32_t shmseg, uint32_t offset) {
    using Real = decltype(&xcb_shm_put_image);
    static const Real shmPutImage = real<Real>("libxcb-shm.so.0", "xcb_shm_put_image");
    const xcb_void_cookie_t cookie =
        shmPutImage(c, drawable, gc, total_width, total_height, src_x, src_y, src_width, src_height,
                    dst_x, dst_y, depth, format, send_event, shmseg, offset);
    reportAndExit(c, "ShmPutImage", src_width, src_height);
    return cookie;
}

xcb_void_cookie_t xcb_put_image(xcb_connection_t* c, uint8_t format, xcb_drawable_t drawable,
                                xcb_gcontext_t gc, uint16_t width, uint16_t height, int16_t dst_x,
                                int16_t dst_y, uint8_t left_pad, uint8_t depth, uint32_t data_len,
                                const uint8_t* data) {
    using Real = decltype(&xcb_put_image);
    static const Real putImage = real<Real>("libxcb.so.1", "xcb_put_image");
    const xcb_void_cookie_t cookie = putImage(c, format, drawable, gc, width, height, dst_x, dst_y,
                                              left_pad, depth, data_len, data);
    reportAndExit(c, "PutImage", width, height);
    return cookie;
}

xcb_void_cookie_t xcb_copy_area(xcb_connection_t* c, xcb_drawable_t src_drawable,
                                xcb_drawable_t dst_drawable, xcb_gcontext_t gc, int16_t src_x,
                                int16_t src_y, int16_t dst_x, int16_t dst_y, uint16_t width,
                                uint16_t height) {
    using Real = decltype(&xcb_copy_area);
    static const Real copyArea = real<Real>("libxcb.so.1", "xcb_copy_area");
    const xcb_void_cookie_t cookie =
        copyArea(c, src_drawable, dst_drawable, gc, src_x, src_y, dst_x, dst_y, width, height);
    reportAndExit(c, "CopyArea", width, height);
    return cookie;
}

} // extern "C"
