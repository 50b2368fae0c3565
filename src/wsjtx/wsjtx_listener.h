// SPDX-License-Identifier: GPL-3.0-or-later
// The UDP port WSJT-X sends its messages to, read on a thread of its own: only well-formed
// messages are handed over, in the order they came, and a flood of them is gathered so the
// thread that takes them is woken once per batch. Answers go back from the same port. Plain
// C++ over POSIX sockets, no Qt; the hand-over to the pages' thread is the caller's.
#pragma once

#include "wsjtx/wsjtx_message.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <variant>
#include <vector>

namespace tessarin::wsjtx {

inline constexpr std::uint16_t kDefaultPort = 2237;

// Where the program listens: an IPv4 address (a multicast group is joined on an interface,
// the loopback unless one is named) and a port.
struct ListenAddress {
    std::string host = "127.0.0.1";
    std::uint16_t port = kDefaultPort;
    // The interface a multicast group is joined on; the loopback when empty.
    std::string interfaceName;

    // "127.0.0.1:2237".
    std::string text() const { return host + ':' + std::to_string(port); }
    bool operator==(const ListenAddress&) const = default;
};

// "[HOST:]PORT" ("2237", "127.0.0.1:2237", "224.0.0.1:2237", "localhost:2237"): HOST an IPv4
// address or "localhost", PORT 1 to 65535; none for anything else.
std::optional<ListenAddress> ReadListenAddress(std::string_view text);
bool IsMulticastGroup(const ListenAddress& address);

// One WSJT-X instance: the address and port it sends from, where it takes answers, its id and
// the schema it writes.
struct Peer {
    std::uint32_t address = 0; // IPv4, host order
    std::uint16_t port = 0;
    std::string id;
    std::uint32_t schema = kNewestSchema;
    bool operator==(const Peer&) const = default;
};

struct ContactHeard {
    Peer from;
    QsoLogged qso;
};
// Calls WSJT-X decoded or shows as its DX call.
struct CallsShown {
    Peer from;
    std::vector<std::string> calls;
};
struct HeartbeatHeard {
    Peer from;
    std::string version;
};
struct PeerClosed {
    Peer from;
};
using Heard = std::variant<ContactHeard, CallsShown, HeartbeatHeard, PeerClosed>;

class Listener {
public:
    using Wake = std::function<void()>;

    // Listens at `address`, or says why it cannot ("Address already in use"). `wake` is
    // called on the listener's thread when something is heard while nothing else waits to be
    // taken; the taker then calls take().
    static std::unique_ptr<Listener> Open(const ListenAddress& address, Wake wake,
                                          std::string* problem);
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;
    // Stops the thread and closes the port.
    ~Listener();

    // What was heard since the last take, in order.
    std::vector<Heard> take();
    // Datagrams that were not a well-formed WSJT-X message (or came from off the loopback to a
    // loopback port), so far.
    std::uint64_t ignored() const { return ignored_.load(); }
    // Sends a datagram to a peer from the listening port; false when it could not go.
    bool send(const Peer& to, const std::vector<std::uint8_t>& datagram);

private:
    Listener(int socket, int stopEvent, bool loopbackOnly, Wake wake);
    void run(std::stop_token stop);
    void receiveOne(std::vector<std::uint8_t>& buffer);
    void hear(Heard heard);

    int socket_;
    int stopEvent_;
    bool loopbackOnly_;
    Wake wake_;
    std::atomic<std::uint64_t> ignored_{0};
    std::mutex mutex_;
    std::vector<Heard> waiting_;
    bool wakeSent_ = false;
    // Last: stopped and joined before the rest goes.
    std::jthread thread_;
};

} // namespace tessarin::wsjtx
