// SPDX-License-Identifier: GPL-3.0-or-later
#include "radio/radio_poller.h"

#include "radio/hamlib_library.h"
#include "radio/hamlib_settings.h"
#include "radio/hamlib_thread.h"

#include <cerrno>
#include <grp.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <variant>
#include <vector>

namespace tessarin {

namespace {

constexpr std::string_view kAnswering = "radio answering";
constexpr std::string_view kNotAnswering = "radio not answering";
// A read that takes longer than this counts as no answer; Hamlib's network driver would wait
// ten seconds, and a radio switched off would be noticed only after that.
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

// "radio not answering", with Hamlib's reason for the code where it gives one.
std::string NotAnswering(const HamlibFunctions& hamlib, int code) {
    return NotAnsweringText(kNotAnswering, hamlib.errorText(code));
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
        SetHamlibConf(hamlib, rig, "rig_pathname", options.device);
    if (options.speed)
        SetHamlibConf(hamlib, rig, "serial_speed", std::to_string(*options.speed));
    LimitHamlibConf(hamlib, rig, "timeout", kLongestWaitMs);
    LimitHamlibConf(hamlib, rig, "retry", kMostRetries);
    if (const int code = hamlib.open(rig); code != RIG_OK) {
        hamlib.cleanup(rig);
        return NotAnswering(hamlib, code);
    }
    OpenRig open(rig, RigCloser{&hamlib});
    // Every read asks the radio: a cached frequency would lag behind the dial.
    hamlib.setCacheTimeoutMs(rig, HAMLIB_CACHE_ALL, 0);
    return open;
}

// The reading, or what to tell the operator. The mode is asked for only when `readMode`;
// otherwise the reading carries `lastMode`.
std::variant<RadioReading, std::string> Read(const HamlibFunctions& hamlib, RIG* rig, bool readMode,
                                             RadioMode lastMode) {
    freq_t hertz = 0;
    if (const int code = hamlib.getFreq(rig, RIG_VFO_CURR, &hertz); code != RIG_OK)
        return NotAnswering(hamlib, code);
    RadioMode mode = lastMode;
    if (readMode) {
        rmode_t hamlibMode = RIG_MODE_NONE;
        pbwidth_t width = 0;
        if (const int code = hamlib.getMode(rig, RIG_VFO_CURR, &hamlibMode, &width); code != RIG_OK)
            return NotAnswering(hamlib, code);
        mode = ModeOf(hamlibMode);
    }
    std::optional<std::string> text = FrequencyText(hertz);
    if (!text)
        return std::string(kNotAnswering);
    return RadioReading{std::move(*text), mode};
}

// What the thread keeps from one try to the next: the open rig and what it read last.
struct RigSession {
    explicit RigSession(const HamlibFunctions& hamlib) : rig(nullptr, RigCloser{&hamlib}) {}

    OpenRig rig;
    std::optional<RadioReading> last;
    std::chrono::steady_clock::time_point modeRead;
    std::chrono::steady_clock::time_point dialMoved;
};

// One try: the rig opened if it is not, and read; the mode only at its own, slower pace. A rig
// that fails is closed, to be opened afresh at the next try: a driver that lost its radio may
// not find it again on its own.
RadioAnswer Try(const HamlibFunctions& hamlib, const RigOptions& options, RigSession& session) {
    if (!session.rig) {
        std::variant<OpenRig, std::string> opened = Open(hamlib, options);
        if (auto* problem = std::get_if<std::string>(&opened))
            return {{false, std::move(*problem)}, std::nullopt};
        session.rig = std::move(std::get<OpenRig>(opened));
        session.last.reset();
    }
    const auto now = std::chrono::steady_clock::now();
    const bool readMode = !session.last || now - session.modeRead >= kModeReadInterval;
    std::variant<RadioReading, std::string> read =
        Read(hamlib, session.rig.get(), readMode,
             session.last ? session.last->mode : RadioMode::Unknown);
    if (auto* problem = std::get_if<std::string>(&read)) {
        session.rig.reset();
        session.last.reset();
        return {{false, std::move(*problem)}, std::nullopt};
    }
    RadioReading& reading = std::get<RadioReading>(read);
    if (readMode)
        session.modeRead = now;
    if (!session.last || session.last->frequency != reading.frequency)
        session.dialMoved = now;
    session.last = reading;
    return {{true, std::string(kAnswering)}, std::move(reading)};
}

std::string GroupName(gid_t group) {
    const struct group* entry = getgrgid(group);
    return entry ? entry->gr_name : std::to_string(group);
}

} // namespace

std::optional<std::string> DeviceProblem(const std::string& device, std::string_view deviceOf) {
    if (device.empty() || device.front() != '/')
        return std::nullopt;
    struct stat status {};
    if (stat(device.c_str(), &status) != 0)
        return errno == EACCES
                   ? "no permission to reach " + device
                   : "no device " + device + " (is the " + std::string(deviceOf) + " plugged in?)";
    if (access(device.c_str(), R_OK | W_OK) != 0)
        return "no permission to use " + device + " (add your user to the group " +
               GroupName(status.st_gid) + " and log in again)";
    return std::nullopt;
}

// The thread may outlive the poller: it holds everything it uses here or on its own stack,
// and hears of the poller's end only through its thread state.
struct RadioPoller::Shared {
    Shared(RigOptions radio, Listener told)
        : options(std::move(radio)), listener(std::move(told)) {}

    const RigOptions options;
    const Listener listener;
    HamlibThreadState thread;
    // Taken under the thread's lock.
    std::vector<RigWork> work;

    void run();
    // False once the poller is ending.
    bool tell(const RadioAnswer& answer) {
        return thread.runLocked([&] { listener(answer); });
    }
};

void RadioPoller::Shared::run() {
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
    RigSession session(hamlib);
    int failures = 0;
    for (;;) {
        std::vector<RigWork> taken;
        if (!thread.runLocked([&] { taken.swap(work); }))
            return;
        for (const RigWork& job : taken)
            job(session.rig ? &hamlib : nullptr, session.rig.get());
        const RadioAnswer answer = Try(hamlib, options, session);
        if (!tell(answer))
            return;
        failures = answer.status.answering ? 0 : failures + 1;
        const auto sinceDialMoved = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now() - session.dialMoved);
        if (!thread.pause(answer.status.answering ? ReadPause(sinceDialMoved)
                                                  : RetryPause(failures)))
            return;
    }
}

RadioPoller::RadioPoller(RigOptions options, Listener listener)
    : shared_((PutNumbersInTheCLocale(),
               std::make_shared<Shared>(std::move(options), std::move(listener)))),
      thread_(std::shared_ptr<HamlibThreadState>(shared_, &shared_->thread),
              [shared = shared_] { shared->run(); }) {}

RadioPoller::~RadioPoller() = default;

RadioPoller::RadioWork RadioPoller::radioWork() const {
    return [weak = std::weak_ptr<Shared>(shared_)](RigWork job) {
        const std::shared_ptr<Shared> shared = weak.lock();
        if (!shared)
            return false;
        shared->thread.wake([&] { shared->work.push_back(std::move(job)); });
        return true;
    };
}

} // namespace tessarin
