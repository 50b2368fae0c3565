// SPDX-License-Identifier: GPL-3.0-or-later
// Radios on the loopback for Hamlib's network driver (model 2, host:port): a port nobody
// listens on, and a radio that answers one byte every 0.3 s and never ends its line, for which
// the driver waits on, each byte starting its time-out afresh, so an open goes on for minutes.
#pragma once

#include <arpa/inet.h>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace tessarin::testing {

// A port nobody listens on now.
inline int FreeLoopbackPort() {
    const int probe = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(probe);
    return port;
}

class SlowRadio {
public:
    SlowRadio() {
        listening_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(listening_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
            ::listen(listening_, 4) == 0 &&
            ::getsockname(listening_, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { serve(); });
    }
    ~SlowRadio() { switchOff(); }
    SlowRadio(const SlowRadio&) = delete;
    SlowRadio& operator=(const SlowRadio&) = delete;

    // Empty when no port could be had.
    std::string address() const {
        return port_ != 0 ? "127.0.0.1:" + std::to_string(port_) : std::string();
    }

    // Waits until a client has been kept waiting for `bytes` bytes on one connection, that is
    // in the middle of Hamlib's open or read; false if that has not happened within `limit`.
    bool waitUntilSent(int bytes, std::chrono::seconds limit) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, limit, [&] { return sentOnConnection_ >= bytes; });
    }

    // The radio goes away: the connection under way ends and no other is taken.
    void switchOff() {
        {
            std::lock_guard lock(mutex_);
            switchedOff_ = true;
        }
        changed_.notify_all();
        if (thread_.joinable())
            thread_.join();
        if (listening_ >= 0)
            ::close(listening_);
        listening_ = -1;
    }

private:
    // A reply is cut off after this: a client that waits for the whole of it (as a poller that
    // cannot be stopped would) then ends its test with a failure, not a time-out.
    static constexpr std::chrono::seconds kLongestReply{30};
    static constexpr std::chrono::milliseconds kByteInterval{300};

    bool off() {
        std::lock_guard lock(mutex_);
        return switchedOff_;
    }

    void serve() {
        while (!off()) {
            pollfd waiting{listening_, POLLIN, 0};
            if (::poll(&waiting, 1, 100) != 1)
                continue;
            const int connection = ::accept4(listening_, nullptr, nullptr, SOCK_CLOEXEC);
            if (connection < 0)
                continue;
            dribble(connection);
            ::close(connection);
        }
    }

    // One byte at a time, until the client goes, the reply is cut off or the radio is off.
    void dribble(int connection) {
        std::unique_lock lock(mutex_);
        sentOnConnection_ = 0;
        const auto cutOff = std::chrono::steady_clock::now() + kLongestReply;
        while (!changed_.wait_for(lock, kByteInterval, [this] { return switchedOff_; }) &&
               std::chrono::steady_clock::now() < cutOff) {
            if (::send(connection, "0", 1, MSG_NOSIGNAL) != 1)
                break;
            ++sentOnConnection_;
            changed_.notify_all();
        }
        sentOnConnection_ = 0;
    }

    int listening_ = -1;
    int port_ = 0;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool switchedOff_ = false;
    int sentOnConnection_ = 0;
    std::thread thread_;
};

} // namespace tessarin::testing
