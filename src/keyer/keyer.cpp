// SPDX-License-Identifier: GPL-3.0-or-later
#include "keyer/keyer.h"

#include "keyer/keyer_link.h"
#include "radio/radio_rules.h"

#include <utility>

namespace tessarin {

namespace {

// Between two looks at what the page asked for while a text is being sent: a stop cuts it short
// within this.
constexpr std::chrono::milliseconds kSendingSlice{20};
// A keyer that answers waits for the page without a timer of its own.
constexpr std::chrono::hours kIdle{1};

// What the page asked for since the thread last looked, taken under the thread's lock.
struct Requests {
    std::optional<std::string> text;
    bool stop = false;
    int wpm = kDefaultWpm;
    bool speedChanged = false;
};

} // namespace

// The thread may outlive the keyer by a moment: it holds everything it uses here.
struct Keyer::Shared {
    Shared(KeyerOptions keyer, Listener told, RadioPoller::RadioWork radio)
        : options(std::move(keyer)), listener(std::move(told)), radioWork(std::move(radio)) {
        requests.wpm = options.wpm;
    }

    const KeyerOptions options;
    const Listener listener;
    const RadioPoller::RadioWork radioWork;
    HamlibThreadState thread;
    Requests requests;

    void run();

private:
    // False once the keyer is ending.
    bool tell() {
        return thread.runLocked([&] { listener(state_); });
    }
    // What the page asked for, taken; nothing once the keyer is ending.
    std::optional<Requests> take() {
        Requests taken;
        const bool going = thread.runLocked([&] {
            taken = requests;
            requests.text.reset();
            requests.stop = false;
            requests.speedChanged = false;
        });
        return going ? std::optional<Requests>(std::move(taken)) : std::nullopt;
    }
    // Whether a stop or another text waits, or the keyer is ending; the speed is taken.
    bool interrupted(KeyerLink& link, int& wpm) {
        bool interrupt = false;
        bool speedChanged = false;
        const bool going = thread.runLocked([&] {
            interrupt = requests.stop || requests.text;
            speedChanged = requests.speedChanged;
            requests.speedChanged = false;
            wpm = requests.wpm;
        });
        if (speedChanged)
            link.setSpeed(wpm);
        return !going || interrupt;
    }
    void answered(std::optional<std::string> problem) {
        state_.answering = !problem;
        state_.reason = problem.value_or(std::string());
        failures_ = problem ? failures_ + 1 : 0;
    }
    // Sends `text` until it is sent, cut short or lost; false once the keyer is ending.
    bool send(KeyerLink& link, const std::string& text, int& wpm);

    KeyerState state_;
    int failures_ = 0;
};

bool Keyer::Shared::send(KeyerLink& link, const std::string& text, int& wpm) {
    state_.sending = text;
    if (!tell())
        return false;
    if (auto problem = link.start(text, wpm)) {
        answered(std::move(problem));
    } else {
        auto until = std::chrono::steady_clock::now() + link.longestWait(text, wpm);
        for (;;) {
            const int before = wpm;
            if (interrupted(link, wpm)) {
                link.abort();
                break;
            }
            if (wpm != before)
                until = std::chrono::steady_clock::now() + link.longestWait(text, wpm);
            const KeyerLink::Progress progress = link.wait(kSendingSlice);
            if (std::holds_alternative<KeyerLink::Sent>(progress)) {
                answered(std::nullopt);
                break;
            }
            if (const auto* failed = std::get_if<KeyerLink::Failed>(&progress)) {
                answered(failed->reason);
                break;
            }
            if (std::chrono::steady_clock::now() >= until) {
                answered("no answer from " + KeyerName(options));
                break;
            }
        }
    }
    state_.sending.clear();
    return tell();
}

void Keyer::Shared::run() {
    const std::unique_ptr<KeyerLink> link = options.kind == KeyerOptions::Kind::Rig
                                                ? RadioKeyerLink(radioWork)
                                                : CwdaemonLink(options.cwdaemon);
    int wpm = options.wpm;
    answered(link->probe(wpm));
    if (!tell())
        return;
    for (;;) {
        std::optional<Requests> taken = take();
        if (!taken)
            return;
        const bool speedChanged = taken->wpm != wpm || taken->speedChanged;
        wpm = taken->wpm;
        if (taken->text) {
            if (!send(*link, *taken->text, wpm))
                return;
            continue;
        }
        if (taken->stop)
            link->abort();
        else if (speedChanged && state_.answering == true)
            link->setSpeed(wpm);
        if (state_.answering == true) {
            if (!thread.pause(kIdle))
                return;
            continue;
        }
        // Not answering: tried again after a growing pause, or at once when the page asks.
        if (!thread.pause(RetryPause(failures_)))
            return;
        bool asked = false;
        if (!thread.runLocked(
                [&] { asked = requests.text || requests.stop || requests.speedChanged; }))
            return;
        // A text asked for meanwhile tries the keyer itself.
        if (asked)
            continue;
        const KeyerState before = state_;
        answered(link->probe(wpm));
        if (state_ != before && !tell())
            return;
    }
}

Keyer::Keyer(KeyerOptions options, Listener listener, RadioPoller::RadioWork radioWork)
    : shared_((
          PutNumbersInTheCLocale(),
          std::make_shared<Shared>(std::move(options), std::move(listener), std::move(radioWork)))),
      thread_(std::shared_ptr<HamlibThreadState>(shared_, &shared_->thread),
              [shared = shared_] { shared->run(); }) {}

Keyer::~Keyer() = default;

void Keyer::send(std::string text) {
    shared_->thread.wake([&] {
        shared_->requests.text = std::move(text);
        shared_->requests.stop = false;
    });
}

void Keyer::stop() {
    shared_->thread.wake([&] {
        shared_->requests.text.reset();
        shared_->requests.stop = true;
    });
}

void Keyer::setSpeed(int wpm) {
    shared_->thread.wake([&] {
        shared_->requests.wpm = wpm;
        shared_->requests.speedChanged = true;
    });
}

} // namespace tessarin
