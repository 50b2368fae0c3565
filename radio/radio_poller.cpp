// SPDX-License-Identifier: GPL-3.0-or-later
#include "radio_poller.h"

#include "hamlib_library.h"

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <exception>
#include <grp.h>
#include <memory>
#include <pthread.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <variant>

namespace tessarin {

namespace {

constexpr std::string_view kAnswering = "radio answering";
constexpr std::string_view kNotAnswering = "radio not answering";
// A read that takes longer than this counts as no answer; Hamlib's network driver would wait
// ten seconds, and the thread has to stop within about this time when the program ends.
constexpr int kLongestWaitMs = 1000;
constexpr int kMostRetries = 1;

struct RigCloser {
    const HamlibFunctions* hamlib = nullptr;

    void operator()(RIG* rig) const {
        hamlib->close(rig);
        hamlib->cleanup(rig);
    }
};
using OpenRig = std::unique_ptr<RIG, RigCloser>;

void SetConf(const HamlibFunctions& hamlib, RIG* rig, const char* name, const std::string& value) {
    const token_t token = hamlib.tokenLookup(rig, name);
    if (token != RIG_CONF_END)
        hamlib.setConf(rig, token, value.c_str());
}

// The rig's own time-out and retries, shortened where they are longer than a poll can wait.
void LimitWaiting(const HamlibFunctions& hamlib, RIG* rig) {
    if (rig->state.rigport.timeout > kLongestWaitMs)
        SetConf(hamlib, rig, "timeout", std::to_string(kLongestWaitMs));
    if (rig->state.rigport.retry > kMostRetries)
        SetConf(hamlib, rig, "retry", std::to_string(kMostRetries));
}

// The open rig, or what to tell the operator.
std::variant<OpenRig, std::string> Open(const HamlibFunctions& hamlib, const RigOptions& options) {
    if (std::optional<std::string> problem = DeviceProblem(options.device))
        return std::string(kNotAnswering) + ": " + *problem;
    RIG* rig = hamlib.init(static_cast<rig_model_t>(options.model));
    if (rig == nullptr)
        return std::string(kNotAnswering) + ": Hamlib has no radio model " +
               std::to_string(options.model);
    if (!options.device.empty())
        SetConf(hamlib, rig, "rig_pathname", options.device);
    if (options.speed)
        SetConf(hamlib, rig, "serial_speed", std::to_string(*options.speed));
    LimitWaiting(hamlib, rig);
    if (hamlib.open(rig) != RIG_OK) {
        hamlib.cleanup(rig);
        return std::string(kNotAnswering);
    }
    OpenRig open(rig, RigCloser{&hamlib});
    // Every read asks the radio: a cached frequency would lag behind the dial.
    hamlib.setCacheTimeoutMs(rig, HAMLIB_CACHE_ALL, 0);
    return open;
}

std::optional<RadioReading> Read(const HamlibFunctions& hamlib, RIG* rig) {
    freq_t hertz = 0;
    rmode_t mode = RIG_MODE_NONE;
    pbwidth_t width = 0;
    if (hamlib.getFreq(rig, RIG_VFO_CURR, &hertz) != RIG_OK ||
        hamlib.getMode(rig, RIG_VFO_CURR, &mode, &width) != RIG_OK)
        return std::nullopt;
    std::optional<std::string> text = FrequencyText(hertz);
    if (!text)
        return std::nullopt;
    return RadioReading{std::move(*text), ModeOf(mode)};
}

// A radio behind rigctld that goes away would end the program with SIGPIPE on the next write;
// blocked on this thread, the write fails and counts as no answer instead.
void BlockBrokenPipeSignal() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

std::string GroupName(gid_t group) {
    const struct group* entry = getgrgid(group);
    return entry ? entry->gr_name : std::to_string(group);
}

} // namespace

std::optional<std::string> DeviceProblem(const std::string& device) {
    if (device.empty() || device.front() != '/')
        return std::nullopt;
    struct stat status {};
    if (stat(device.c_str(), &status) != 0)
        return errno == EACCES ? "no permission to reach " + device
                               : "no device " + device + " (is the radio plugged in?)";
    if (access(device.c_str(), R_OK | W_OK) != 0)
        return "no permission to use " + device + " (add your user to the group " +
               GroupName(status.st_gid) + " and log in again)";
    return std::nullopt;
}

namespace {

// Hamlib saves and restores LC_NUMERIC around its work by keeping the pointer setlocale returns,
// which the restoring call frees when the name was the desktop's ("de_DE.UTF-8"): a read of freed
// memory on the poller's thread. With numbers in the C locale (the program formats no number
// through the C locale) the name is the C library's static "C" and nothing is freed. Set on the
// pages' thread before the poller's thread exists.
RigOptions WithNumbersInTheCLocale(RigOptions options) {
    std::setlocale(LC_NUMERIC, "C");
    return options;
}

} // namespace

RadioPoller::RadioPoller(RigOptions options, Listener listener, std::chrono::milliseconds interval)
    : options_(WithNumbersInTheCLocale(std::move(options))), listener_(std::move(listener)),
      interval_(interval), thread_([this](const std::stop_token& stop) {
          // Out of memory on this thread: the radio is no longer read, and the log goes on.
          try {
              run(stop);
          } catch (const std::exception&) {
          }
      }) {}

RadioPoller::~RadioPoller() {
    thread_.request_stop();
    wake_.notify_all();
}

bool RadioPoller::pause(const std::stop_token& stop, std::chrono::milliseconds length) {
    std::unique_lock lock(mutex_);
    wake_.wait_for(lock, stop, length, [] { return false; });
    return !stop.stop_requested();
}

void RadioPoller::tell(const RadioStatus& status) {
    // Told once: a radio that stays away is not reported at every try.
    if (told_ && status == lastStatus_)
        return;
    told_ = true;
    lastStatus_ = status;
    listener_.status(status);
}

void RadioPoller::run(const std::stop_token& stop) {
    BlockBrokenPipeSignal();
    const HamlibLibrary& library = Hamlib();
    if (!library.functions) {
        // Nothing to try again: the library does not come back while the program runs.
        tell({false, std::string(kNotAnswering) + ": " + library.problem});
        return;
    }
    const HamlibFunctions& hamlib = *library.functions;
    hamlib.setDebug(RIG_DEBUG_NONE);
    OpenRig rig;
    std::optional<RadioReading> lastReading;
    int failures = 0;
    while (!stop.stop_requested()) {
        std::string problem(kNotAnswering);
        if (!rig) {
            std::variant<OpenRig, std::string> opened = Open(hamlib, options_);
            if (auto* open = std::get_if<OpenRig>(&opened))
                rig = std::move(*open);
            else
                problem = std::get<std::string>(opened);
        }
        std::optional<RadioReading> reading = rig ? Read(hamlib, rig.get()) : std::nullopt;
        if (!reading) {
            // Opened afresh at the next try: a driver that lost its radio may not find it
            // again on its own.
            rig.reset();
            lastReading.reset();
            tell({false, problem});
            if (!pause(stop, RetryPause(++failures)))
                return;
            continue;
        }
        failures = 0;
        tell({true, std::string(kAnswering)});
        if (reading != lastReading) {
            lastReading = reading;
            listener_.reading(*reading);
        }
        if (!pause(stop, interval_))
            return;
    }
}

} // namespace tessarin
