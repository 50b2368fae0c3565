// SPDX-License-Identifier: GPL-3.0-or-later
// A thread of its own for Hamlib's calls, which may wait on a device for as long as Hamlib
// lets them: its owner's end waits at most half a second for a call under way and otherwise
// leaves the thread to finish alone, holding nothing of the owner's and telling nobody.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace tessarin {

// What the owner and its thread share; the thread keeps it for as long as it runs.
class HamlibThreadState {
public:
    // Waits `length`, or until the owner is ending or wakes the thread; false once it is ending.
    bool pause(std::chrono::milliseconds length);
    // Runs `call` under the lock (a listener told, a command taken), so that once the owner's
    // end has begun no call is under way or to come; false then, and `call` is not run.
    bool runLocked(const std::function<void()>& call);
    // Runs `change` under the lock and ends the thread's pause.
    void wake(const std::function<void()>& change);

private:
    friend class HamlibThread;

    std::mutex mutex_;
    std::condition_variable changed_;
    bool stopping_ = false;
    bool woken_ = false;
    bool finished_ = false;
};

class HamlibThread {
public:
    // `run` is called on the new thread with SIGPIPE blocked there (a daemon that goes away
    // fails a write instead of ending the program); it returns once a pause or a tell says
    // the owner is ending. An exception ends it quietly: the device is no longer driven, and
    // the log goes on.
    HamlibThread(std::shared_ptr<HamlibThreadState> state, std::function<void()> run);
    // Ends the thread, waiting at most half a second for a call under way.
    ~HamlibThread();
    HamlibThread(const HamlibThread&) = delete;
    HamlibThread& operator=(const HamlibThread&) = delete;

private:
    std::shared_ptr<HamlibThreadState> state_;
    std::thread thread_;
};

// Hamlib saves and restores LC_NUMERIC around its work by keeping the pointer setlocale
// returns, which the restoring call frees when the name was the desktop's ("de_DE.UTF-8"): a
// read of freed memory on a Hamlib thread. With numbers in the C locale (the program formats no
// number through the C locale) the name is the C library's static "C" and nothing is freed.
// Called on the pages' thread before any Hamlib thread exists.
void PutNumbersInTheCLocale();

} // namespace tessarin
