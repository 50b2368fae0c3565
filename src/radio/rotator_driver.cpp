// SPDX-License-Identifier: GPL-3.0-or-later
#include "radio/rotator_driver.h"

#include "radio/hamlib_library.h"
#include "radio/hamlib_settings.h"
#include "radio/radio_poller.h"
#include "radio/radio_rules.h"

#include <charconv>
#include <cmath>
#include <string_view>
#include <utility>
#include <variant>

namespace tessarin {

namespace {

constexpr std::string_view kAnswering = "rotator answering";
constexpr std::string_view kNotAnswering = "rotator not answering";
constexpr std::string_view kAnswerNotRead = "the rotator's answer could not be read";
// Beside Hamlib's own codes, which are 0 or negative: a reading that is no heading.
constexpr int kHeadingNotRead = 1;
// As for the radio: a rotator switched off is noticed within a second or two, not ten.
constexpr int kLongestWaitMs = 1000;
constexpr int kMostRetries = 1;
constexpr std::chrono::milliseconds kTurningReadPause{500};
// Standing, the heading is still read now and then: another program may turn the antenna, and
// a rotator switched off should be noticed before the operator asks for a turn.
constexpr std::chrono::milliseconds kStandingReadPause{2000};
// Within this of the target the turn has ended; rotators stop a degree or so short.
constexpr double kArrivedDegrees = 1.0;
// A heading that moves less than this between two reads has not moved.
constexpr double kStillDegrees = 0.05;
// A turn whose heading has not moved for this many reads in a row has ended: stopped short,
// stopped at the controller, or never started. A slow starter has a second and a half.
constexpr int kStillReadsToEnd = 4;

struct RotCloser {
    const HamlibRotatorFunctions* hamlib = nullptr;

    void operator()(ROT* rot) const {
        hamlib->close(rot);
        hamlib->cleanup(rot);
    }
};
using OpenRot = std::unique_ptr<ROT, RotCloser>;

std::string NotAnswering(const HamlibFunctions& rigs, int code) {
    return NotAnsweringText(kNotAnswering, rigs.errorText(code));
}

std::optional<double> Number(const std::optional<std::string>& text) {
    if (!text)
        return std::nullopt;
    double value = 0;
    const char* end = text->data() + text->size();
    const std::from_chars_result read = std::from_chars(text->data(), end, value);
    if (read.ec != std::errc() || read.ptr != end)
        return std::nullopt;
    return value;
}

// What the thread keeps from one try to the next.
struct RotSession {
    explicit RotSession(const HamlibRotatorFunctions& hamlib) : rot(nullptr, RotCloser{&hamlib}) {}

    OpenRot rot;
    AzimuthRange range;
    std::optional<double> heading;
    std::optional<double> turningTo;
    int stillReads = 0;

    void lose() {
        rot.reset();
        heading.reset();
        turningTo.reset();
    }
};

class Driving {
public:
    Driving(const HamlibFunctions& rigs, const HamlibRotatorFunctions& rots,
            const RotatorOptions& options)
        : rigs_(rigs), rots_(rots), options_(options), session_(rots) {}

    // One try: the rotator opened if it is not, the command sent, the heading read.
    RotatorAnswer attempt(const std::optional<RotatorCommand>& command) {
        if (!session_.rot) {
            if (std::optional<std::string> problem = open())
                return silent(std::move(*problem));
        }
        if (command) {
            if (const int code = send(*command); code != RIG_OK)
                return lost(code);
        }
        if (const int code = readHeading(); code == kHeadingNotRead)
            return unreadable();
        else if (code != RIG_OK)
            return lost(code);
        return {
            {true, std::string(kAnswering)}, session_.heading, session_.range, session_.turningTo};
    }
    bool turning() const { return session_.turningTo.has_value(); }

private:
    // Nothing once open; otherwise what to tell the operator.
    std::optional<std::string> open() {
        if (std::optional<std::string> problem = DeviceProblem(options_.device, "rotator"))
            return std::string(kNotAnswering) + ": " + *problem;
        ROT* rot = rots_.init(static_cast<rot_model_t>(options_.model));
        if (rot == nullptr)
            return std::string(kNotAnswering) + ": Hamlib has no rotator model " +
                   std::to_string(options_.model);
        if (!options_.device.empty())
            SetHamlibConf(rots_, rot, "rot_pathname", options_.device);
        if (options_.speed)
            SetHamlibConf(rots_, rot, "serial_speed", std::to_string(*options_.speed));
        LimitHamlibConf(rots_, rot, "timeout", kLongestWaitMs);
        LimitHamlibConf(rots_, rot, "retry", kMostRetries);
        if (const int code = rots_.open(rot); code != RIG_OK) {
            rots_.cleanup(rot);
            return NotAnswering(rigs_, code);
        }
        session_.rot = OpenRot(rot, RotCloser{&rots_});
        // Known once open: a rotator behind rotctld tells the daemon's range then.
        const std::optional<double> min = Number(HamlibConf(rots_, rot, "min_az"));
        const std::optional<double> max = Number(HamlibConf(rots_, rot, "max_az"));
        if (min && max) {
            if (std::optional<std::string> fault = RangeFault(*min, *max))
                return *fault;
        }
        session_.range = UsableRange(min, max);
        return std::nullopt;
    }

    int send(const RotatorCommand& command) {
        if (command.kind == RotatorCommand::Kind::Stop) {
            session_.turningTo.reset();
            return rots_.stop(session_.rot.get());
        }
        session_.stillReads = 0;
        session_.turningTo = command.azimuth;
        // The elevation stays where it is for an azimuth-only rotator.
        return rots_.setPosition(session_.rot.get(), static_cast<azimuth_t>(command.azimuth), 0);
    }

    int readHeading() {
        azimuth_t azimuth = 0;
        elevation_t elevation = 0;
        if (const int code = rots_.getPosition(session_.rot.get(), &azimuth, &elevation);
            code != RIG_OK)
            return code;
        const std::optional<double> read = HeadingWithin(azimuth, session_.range);
        if (!read)
            return kHeadingNotRead;
        const double heading = *read;
        const bool moved =
            !session_.heading || std::fabs(heading - *session_.heading) >= kStillDegrees;
        session_.stillReads = moved ? 0 : session_.stillReads + 1;
        session_.heading = heading;
        if (session_.turningTo && (std::fabs(heading - *session_.turningTo) <= kArrivedDegrees ||
                                   session_.stillReads >= kStillReadsToEnd))
            session_.turningTo.reset();
        return RIG_OK;
    }

    RotatorAnswer silent(std::string problem) {
        session_.lose();
        return {{false, std::move(problem)}};
    }
    // An answer that is no heading within the range: nothing is known of the antenna, and the
    // turn key says why, the rotator kept open for the next reading.
    RotatorAnswer unreadable() {
        session_.heading.reset();
        session_.turningTo.reset();
        return {{false, std::string(kAnswerNotRead)}, std::nullopt, session_.range};
    }
    // A rotator that fails is closed, to be opened afresh at the next try.
    RotatorAnswer lost(int code) { return silent(NotAnswering(rigs_, code)); }

    const HamlibFunctions& rigs_;
    const HamlibRotatorFunctions& rots_;
    const RotatorOptions& options_;
    RotSession session_;
};

} // namespace

// The thread may outlive the driver: it holds everything it uses here or on its own stack.
struct RotatorDriver::Shared {
    Shared(RotatorOptions rotator, Listener told)
        : options(std::move(rotator)), listener(std::move(told)) {}

    const RotatorOptions options;
    const Listener listener;
    HamlibThreadState thread;
    // Under the thread state's lock.
    std::optional<RotatorCommand> pending;

    void run();
};

void RotatorDriver::Shared::run() {
    const HamlibLibrary& library = Hamlib();
    if (!library.functions || !library.rotator) {
        thread.runLocked([&] {
            listener({{false, std::string(kNotAnswering) + ": " + library.problem}});
        });
        return;
    }
    // Copies on this thread's stack, which stays while Hamlib holds the thread at the
    // program's end, when the program's own static objects are going.
    const HamlibFunctions rigs = *library.functions;
    const HamlibRotatorFunctions rots = *library.rotator;
    rigs.setDebug(RIG_DEBUG_NONE);
    Driving driving(rigs, rots, options);
    int failures = 0;
    for (;;) {
        std::optional<RotatorCommand> command;
        if (!thread.runLocked([&] { command = std::exchange(pending, std::nullopt); }))
            return;
        const RotatorAnswer answer = driving.attempt(command);
        if (!thread.runLocked([&] { listener(answer); }))
            return;
        failures = answer.status.answering ? 0 : failures + 1;
        const std::chrono::milliseconds pause = !answer.status.answering ? RetryPause(failures)
                                                : driving.turning()      ? kTurningReadPause
                                                                         : kStandingReadPause;
        if (!thread.pause(pause))
            return;
    }
}

RotatorDriver::RotatorDriver(RotatorOptions options, Listener listener)
    : shared_((PutNumbersInTheCLocale(),
               std::make_shared<Shared>(std::move(options), std::move(listener)))),
      thread_(std::shared_ptr<HamlibThreadState>(shared_, &shared_->thread),
              [shared = shared_] { shared->run(); }) {}

RotatorDriver::~RotatorDriver() = default;

void RotatorDriver::send(const RotatorCommand& command) {
    shared_->thread.wake([&] { shared_->pending = command; });
}

} // namespace tessarin
