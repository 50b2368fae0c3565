// SPDX-License-Identifier: GPL-3.0-or-later
#include "radio/hamlib_thread.h"

#include <clocale>
#include <csignal>
#include <exception>
#include <pthread.h>
#include <utility>

namespace tessarin {

namespace {

// How long the owner's end waits for a call under way: ample for a device that answers, which
// is then closed in order. One that holds Hamlib longer is not answering anyway.
constexpr std::chrono::milliseconds kStopGrace{500};

void BlockBrokenPipeSignal() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

} // namespace

bool HamlibThreadState::pause(std::chrono::milliseconds length) {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, length, [this] { return stopping_ || woken_; });
    woken_ = false;
    return !stopping_;
}

bool HamlibThreadState::runLocked(const std::function<void()>& call) {
    std::lock_guard lock(mutex_);
    if (stopping_)
        return false;
    call();
    return true;
}

void HamlibThreadState::wake(const std::function<void()>& change) {
    {
        std::lock_guard lock(mutex_);
        change();
        woken_ = true;
    }
    changed_.notify_all();
}

HamlibThread::HamlibThread(std::shared_ptr<HamlibThreadState> state, std::function<void()> run)
    : state_(std::move(state)), thread_([state = state_, run = std::move(run)] {
          BlockBrokenPipeSignal();
          // Out of memory on this thread: the device is no longer driven, and the log goes on.
          try {
              run();
          } catch (const std::exception&) {
          }
          {
              std::lock_guard lock(state->mutex_);
              state->finished_ = true;
          }
          state->changed_.notify_all();
      }) {}

HamlibThread::~HamlibThread() {
    std::unique_lock lock(state_->mutex_);
    state_->stopping_ = true;
    state_->changed_.notify_all();
    const bool finished =
        state_->changed_.wait_for(lock, kStopGrace, [this] { return state_->finished_; });
    lock.unlock();
    // Left to run, the thread holds nothing of the owner's, and tells nobody anything.
    if (finished)
        thread_.join();
    else
        thread_.detach();
}

void PutNumbersInTheCLocale() {
    std::setlocale(LC_NUMERIC, "C");
}

} // namespace tessarin
