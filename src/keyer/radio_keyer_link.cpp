// SPDX-License-Identifier: GPL-3.0-or-later
// The radio's own keyer through Hamlib (rig_send_morse, rig_stop_morse and the keying speed),
// on the thread that holds the radio: the poller's, between two reads. The radio does not tell
// when it has sent a text, so a text counts as sent once Morse at that speed would be.
#include "keyer/cw_messages.h"
#include "keyer/keyer_link.h"
#include "radio/hamlib_library.h"
#include "radio/radio_rules.h"

#include <future>
#include <thread>

namespace tessarin {

namespace {

// Longer than a read of the radio, which the work may have to wait for.
constexpr std::chrono::milliseconds kLongestWork{3000};
constexpr std::string_view kRadioNotAnswering = "the radio does not answer";

class RadioKeyer final : public KeyerLink {
public:
    explicit RadioKeyer(RadioPoller::RadioWork radioWork) : radioWork_(std::move(radioWork)) {}

    std::optional<std::string> probe(int wpm) override {
        return onRadio(
            [wpm](const HamlibFunctions& hamlib, RIG* rig) { return SetSpeed(hamlib, rig, wpm); });
    }

    std::optional<std::string> start(const std::string& text, int wpm) override {
        if (auto problem = onRadio([text, wpm](const HamlibFunctions& hamlib, RIG* rig) {
                // A radio without a speed of its own still sends, at the speed set on it.
                SetSpeed(hamlib, rig, wpm);
                const int code = hamlib.sendMorse(rig, RIG_VFO_CURR, text.c_str());
                return code == RIG_OK ? std::nullopt
                                      : std::optional<std::string>(Reason(hamlib, code));
            }))
            return problem;
        sentAt_ = std::chrono::steady_clock::now() + MorseDuration(text, wpm);
        return std::nullopt;
    }

    Progress wait(std::chrono::milliseconds slice) override {
        const auto now = std::chrono::steady_clock::now();
        if (now >= sentAt_)
            return Sent{};
        std::this_thread::sleep_for(
            std::min<std::chrono::steady_clock::duration>(slice, sentAt_ - now));
        return Going{};
    }

    void setSpeed(int wpm) override {
        post([wpm](const HamlibFunctions* hamlib, RIG* rig) {
            if (hamlib != nullptr)
                SetSpeed(*hamlib, rig, wpm);
        });
    }

    void abort() override {
        post([](const HamlibFunctions* hamlib, RIG* rig) {
            if (hamlib != nullptr)
                hamlib->stopMorse(rig, RIG_VFO_CURR);
        });
        sentAt_ = std::chrono::steady_clock::now();
    }

    std::chrono::milliseconds longestWait(const std::string& text, int wpm) const override {
        return MorseDuration(text, wpm) + kLongestWork;
    }

private:
    using Work = std::function<std::optional<std::string>(const HamlibFunctions&, RIG*)>;

    static std::optional<std::string> SetSpeed(const HamlibFunctions& hamlib, RIG* rig, int wpm) {
        value_t speed{};
        speed.i = wpm;
        const int code = hamlib.setLevel(rig, RIG_VFO_CURR, RIG_LEVEL_KEYSPD, speed);
        // A radio whose keyer speed Hamlib cannot set keys at its own.
        if (code == RIG_OK || code == -RIG_ENAVAIL || code == -RIG_ENIMPL)
            return std::nullopt;
        return Reason(hamlib, code);
    }

    static std::string Reason(const HamlibFunctions& hamlib, int code) {
        const std::string reason = HamlibReason(hamlib.errorText(code));
        return reason.empty() ? std::string(kRadioNotAnswering) : "the radio: " + reason;
    }

    bool post(RadioPoller::RigWork work) { return radioWork_ && radioWork_(std::move(work)); }

    // Runs `work` on the radio's thread and waits for its answer.
    std::optional<std::string> onRadio(Work work) {
        auto answer = std::make_shared<std::promise<std::optional<std::string>>>();
        std::future<std::optional<std::string>> answered = answer->get_future();
        const bool posted =
            post([work = std::move(work), answer](const HamlibFunctions* hamlib, RIG* rig) {
                answer->set_value(hamlib == nullptr ? std::optional<std::string>(kRadioNotAnswering)
                                                    : work(*hamlib, rig));
            });
        if (!posted || answered.wait_for(kLongestWork) != std::future_status::ready)
            return std::string(kRadioNotAnswering);
        return answered.get();
    }

    RadioPoller::RadioWork radioWork_;
    std::chrono::steady_clock::time_point sentAt_;
};

} // namespace

std::unique_ptr<KeyerLink> RadioKeyerLink(RadioPoller::RadioWork radioWork) {
    return std::make_unique<RadioKeyer>(std::move(radioWork));
}

} // namespace tessarin
