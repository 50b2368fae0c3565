// SPDX-License-Identifier: GPL-3.0-or-later
#include "radio_poller.h"

#include "hamlib_library.h"

#include <cerrno>
#include <charconv>
#include <clocale>
#include <condition_variable>
#include <csignal>
#include <cstring>
#include <exception>
#include <grp.h>
#include <mutex>
#include <pthread.h>
#include <string_view>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>
#include <variant>

namespace tessarin {

namespace {

constexpr std::string_view kAnswering = "radio answering";
constexpr std::string_view kNotAnswering = "radio not answering";
// A read that takes longer than this counts as no answer; Hamlib's network driver would wait
// ten seconds, and a radio switched off would be noticed only after that.
constexpr int kLongestWaitMs = 1000;
constexpr int kMostRetries = 1;
// How long the poller's end waits for a read under way: ample for a radio that answers, which
// is then closed in order. A radio that holds Hamlib longer is not answering anyway.
constexpr std::chrono::milliseconds kStopGrace{500};

struct RigCloser {
    const HamlibFunctions* hamlib = nullptr;

    void operator()(RIG* rig) const {
        hamlib->close(rig);
        hamlib->cleanup(rig);
    }
};
using OpenRig = std::unique_ptr<RIG, RigCloser>;

void SetConf(const HamlibFunctions& hamlib, RIG* rig, const char* name, const std::string& value) {
    const auto token = hamlib.tokenLookup(rig, name);
    if (token != RIG_CONF_END)
        hamlib.setConf(rig, token, value.c_str());
}

// Hamlib's setting `name` of the rig, lowered to `longest` where it is longer or cannot be read.
void Limit(const HamlibFunctions& hamlib, RIG* rig, const char* name, int longest) {
    const auto token = hamlib.tokenLookup(rig, name);
    if (token == RIG_CONF_END)
        return;
    char value[32] = {};
    int current = 0;
    if (hamlib.getConf(rig, token, value, sizeof value - 1) == RIG_OK) {
        const char* end = value + std::strlen(value);
        const std::from_chars_result read = std::from_chars(value, end, current);
        if (read.ec == std::errc() && read.ptr == end && current <= longest)
            return;
    }
    hamlib.setConf(rig, token, std::to_string(longest).c_str());
}

// "radio not answering", with Hamlib's reason for the code where it gives one.
std::string NotAnswering(const HamlibFunctions& hamlib, int code) {
    const std::string reason = HamlibReason(hamlib.errorText(code));
    return reason.empty() ? std::string(kNotAnswering) : std::string(kNotAnswering) + ": " + reason;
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
    Limit(hamlib, rig, "timeout", kLongestWaitMs);
    Limit(hamlib, rig, "retry", kMostRetries);
    if (const int code = hamlib.open(rig); code != RIG_OK) {
        hamlib.cleanup(rig);
        return NotAnswering(hamlib, code);
    }
    OpenRig open(rig, RigCloser{&hamlib});
    // Every read asks the radio: a cached frequency would lag behind the dial.
    hamlib.setCacheTimeoutMs(rig, HAMLIB_CACHE_ALL, 0);
    return open;
}

// The reading, or what to tell the operator.
std::variant<RadioReading, std::string> Read(const HamlibFunctions& hamlib, RIG* rig) {
    freq_t hertz = 0;
    rmode_t mode = RIG_MODE_NONE;
    pbwidth_t width = 0;
    if (const int code = hamlib.getFreq(rig, RIG_VFO_CURR, &hertz); code != RIG_OK)
        return NotAnswering(hamlib, code);
    if (const int code = hamlib.getMode(rig, RIG_VFO_CURR, &mode, &width); code != RIG_OK)
        return NotAnswering(hamlib, code);
    std::optional<std::string> text = FrequencyText(hertz);
    if (!text)
        return std::string(kNotAnswering);
    return RadioReading{std::move(*text), ModeOf(mode)};
}

// One try: the rig opened if it is not, and read. A rig that fails is closed, to be opened
// afresh at the next try: a driver that lost its radio may not find it again on its own.
RadioAnswer Try(const HamlibFunctions& hamlib, const RigOptions& options, OpenRig& rig) {
    if (!rig) {
        std::variant<OpenRig, std::string> opened = Open(hamlib, options);
        if (auto* problem = std::get_if<std::string>(&opened))
            return {{false, std::move(*problem)}, std::nullopt};
        rig = std::move(std::get<OpenRig>(opened));
    }
    std::variant<RadioReading, std::string> read = Read(hamlib, rig.get());
    if (auto* problem = std::get_if<std::string>(&read)) {
        rig.reset();
        return {{false, std::move(*problem)}, std::nullopt};
    }
    return {{true, std::string(kAnswering)}, std::get<RadioReading>(std::move(read))};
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

// The thread may outlive the poller: it holds everything it uses here or on its own stack,
// and hears of the poller's end only through `stopping`.
struct RadioPoller::Shared {
    Shared(RigOptions radio, Listener told, std::chrono::milliseconds pause)
        : options(std::move(radio)), listener(std::move(told)), interval(pause) {}

    const RigOptions options;
    const Listener listener;
    const std::chrono::milliseconds interval;
    std::mutex mutex;
    std::condition_variable changed;
    bool stopping = false;
    bool finished = false;

    void run();
    // False once the poller is stopping.
    bool pause(std::chrono::milliseconds length);
    // The listener is called under the lock, so that once the poller's end has set `stopping`
    // no call is under way or to come; false then.
    bool tell(const RadioAnswer& answer);
    void finish();
};

void RadioPoller::Shared::run() {
    BlockBrokenPipeSignal();
    const HamlibLibrary& library = Hamlib();
    if (!library.functions) {
        // Nothing to try again: the library does not come back while the program runs.
        tell({{false, std::string(kNotAnswering) + ": " + library.problem}, std::nullopt});
        return;
    }
    // A copy on this thread's stack, which stays while Hamlib holds the thread at the program's
    // end, when the program's own static objects are going.
    const HamlibFunctions hamlib = *library.functions;
    hamlib.setDebug(RIG_DEBUG_NONE);
    OpenRig rig(nullptr, RigCloser{&hamlib});
    int failures = 0;
    for (;;) {
        const RadioAnswer answer = Try(hamlib, options, rig);
        if (!tell(answer))
            return;
        failures = answer.status.answering ? 0 : failures + 1;
        if (!pause(answer.status.answering ? interval : RetryPause(failures)))
            return;
    }
}

bool RadioPoller::Shared::pause(std::chrono::milliseconds length) {
    std::unique_lock lock(mutex);
    return !changed.wait_for(lock, length, [this] { return stopping; });
}

bool RadioPoller::Shared::tell(const RadioAnswer& answer) {
    std::lock_guard lock(mutex);
    if (stopping)
        return false;
    listener(answer);
    return true;
}

void RadioPoller::Shared::finish() {
    {
        std::lock_guard lock(mutex);
        finished = true;
    }
    changed.notify_all();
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
    : shared_(std::make_shared<Shared>(WithNumbersInTheCLocale(std::move(options)),
                                       std::move(listener), interval)),
      thread_([shared = shared_] {
          // Out of memory on this thread: the radio is no longer read, and the log goes on.
          try {
              shared->run();
          } catch (const std::exception&) {
          }
          shared->finish();
      }) {}

RadioPoller::~RadioPoller() {
    std::unique_lock lock(shared_->mutex);
    shared_->stopping = true;
    shared_->changed.notify_all();
    const bool finished =
        shared_->changed.wait_for(lock, kStopGrace, [this] { return shared_->finished; });
    lock.unlock();
    // Left to run, the thread holds nothing of the poller's, and tells its listener nothing.
    if (finished)
        thread_.join();
    else
        thread_.detach();
}

} // namespace tessarin
