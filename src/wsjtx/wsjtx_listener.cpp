// SPDX-License-Identifier: GPL-3.0-or-later
#include "wsjtx/wsjtx_listener.h"

#include "wsjtx/wsjtx_contact.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <net/if.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>
#include <utility>

namespace tessarin::wsjtx {

namespace {

// Calls gathered into one hand-over at most; more wait for WSJT-X's next decodes.
constexpr std::size_t kMostCallsWaiting = 1024;
// Contacts waiting at most: far beyond what an operator logs between two turns of the pages'
// event loop; a flood past it is ignored and counted rather than filling the memory.
constexpr std::size_t kMostWaiting = 20000;

std::optional<in_addr> Ipv4Of(const std::string& host) {
    in_addr address{};
    if (host == "localhost")
        return in_addr{htonl(INADDR_LOOPBACK)};
    if (inet_pton(AF_INET, host.c_str(), &address) != 1)
        return std::nullopt;
    return address;
}

bool IsLoopback(std::uint32_t hostOrder) {
    return (hostOrder >> 24) == 127;
}

std::string SystemReason(int error) {
    return std::strerror(error);
}

const Peer& PeerOf(const Heard& heard) {
    return std::visit([](const auto& event) -> const Peer& { return event.from; }, heard);
}

} // namespace

std::optional<ListenAddress> ReadListenAddress(std::string_view text) {
    ListenAddress address;
    const std::size_t colon = text.rfind(':');
    std::string_view port = text;
    if (colon != std::string_view::npos) {
        address.host = std::string(text.substr(0, colon));
        port = text.substr(colon + 1);
        if (!Ipv4Of(address.host))
            return std::nullopt;
    }
    unsigned value = 0;
    const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), value);
    if (port.empty() || error != std::errc() || end != port.data() + port.size() || value == 0 ||
        value > 65535)
        return std::nullopt;
    address.port = static_cast<std::uint16_t>(value);
    return address;
}

bool IsMulticastGroup(const ListenAddress& address) {
    const std::optional<in_addr> ip = Ipv4Of(address.host);
    return ip && IN_MULTICAST(ntohl(ip->s_addr));
}

std::unique_ptr<Listener> Listener::Open(const ListenAddress& address, Wake wake,
                                         std::string* problem) {
    const auto fail = [problem](std::string why, int socket) -> std::unique_ptr<Listener> {
        if (socket >= 0)
            ::close(socket);
        if (problem)
            *problem = std::move(why);
        return nullptr;
    };
    const std::optional<in_addr> ip = Ipv4Of(address.host);
    if (!ip)
        return fail("not an IPv4 address: " + address.host, -1);
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return fail(SystemReason(errno), -1);
    const bool multicast = IsMulticastGroup(address);
    const int yes = 1;
    // A group is shared with the other programs that follow WSJT-X on it.
    if (multicast && ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes) != 0)
        return fail(SystemReason(errno), fd);
    // Room for a burst while the thread is busy; the system may give less.
    const int buffer = 1 << 20;
    ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &buffer, sizeof buffer);
    sockaddr_in bound{};
    bound.sin_family = AF_INET;
    bound.sin_port = htons(address.port);
    bound.sin_addr = *ip;
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&bound), sizeof bound) != 0)
        return fail(SystemReason(errno), fd);
    bool loopbackOnly = IsLoopback(ntohl(ip->s_addr));
    if (multicast) {
        const std::string interfaceName =
            address.interfaceName.empty() ? std::string("lo") : address.interfaceName;
        ip_mreqn join{};
        join.imr_multiaddr = *ip;
        join.imr_ifindex = static_cast<int>(::if_nametoindex(interfaceName.c_str()));
        if (join.imr_ifindex == 0)
            return fail("no network interface " + interfaceName, fd);
        if (::setsockopt(fd, IPPROTO_IP, IP_ADD_MEMBERSHIP, &join, sizeof join) != 0)
            return fail(SystemReason(errno), fd);
        loopbackOnly = address.interfaceName.empty();
    }
    const int stopEvent = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (stopEvent < 0)
        return fail(SystemReason(errno), fd);
    return std::unique_ptr<Listener>(new Listener(fd, stopEvent, loopbackOnly, std::move(wake)));
}

Listener::Listener(int socket, int stopEvent, bool loopbackOnly, Wake wake)
    : socket_(socket), stopEvent_(stopEvent), loopbackOnly_(loopbackOnly), wake_(std::move(wake)),
      thread_([this](std::stop_token stop) { run(stop); }) {}

Listener::~Listener() {
    thread_.request_stop();
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(stopEvent_, &one, sizeof one);
    thread_.join();
    ::close(socket_);
    ::close(stopEvent_);
}

void Listener::run(std::stop_token stop) {
    // A datagram's real size is told even when it is larger than this.
    std::vector<std::uint8_t> buffer(kLargestDatagram + 1);
    while (!stop.stop_requested()) {
        pollfd watched[2] = {{socket_, POLLIN, 0}, {stopEvent_, POLLIN, 0}};
        if (::poll(watched, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        if (watched[1].revents != 0)
            return;
        if (watched[0].revents & POLLIN) {
            // Everything waiting, then poll again.
            for (int k = 0; k < 256 && !stop.stop_requested(); ++k)
                receiveOne(buffer);
        }
    }
}

void Listener::receiveOne(std::vector<std::uint8_t>& buffer) {
    sockaddr_in sender{};
    socklen_t senderSize = sizeof sender;
    const ssize_t size = ::recvfrom(socket_, buffer.data(), buffer.size(), MSG_TRUNC,
                                    reinterpret_cast<sockaddr*>(&sender), &senderSize);
    if (size < 0)
        return;
    const std::uint32_t from = ntohl(sender.sin_addr.s_addr);
    std::optional<Datagram> datagram;
    if ((!loopbackOnly_ || IsLoopback(from)) && static_cast<std::size_t>(size) <= kLargestDatagram)
        datagram = ReadDatagram(std::span(buffer.data(), static_cast<std::size_t>(size)));
    if (!datagram) {
        ++ignored_;
        return;
    }
    Peer peer{from, ntohs(sender.sin_port), {}, datagram->schema};
    std::visit(
        [&](auto& message) {
            using Kind = std::decay_t<decltype(message)>;
            if constexpr (!std::is_same_v<Kind, OtherMessage>)
                peer.id = message.id;
            if constexpr (std::is_same_v<Kind, QsoLogged>)
                hear(ContactHeard{peer, std::move(message)});
            else if constexpr (std::is_same_v<Kind, Status>)
                hear(CallsShown{peer, CallsInDecode(message.dxCall)});
            else if constexpr (std::is_same_v<Kind, Decode>)
                hear(CallsShown{peer, CallsInDecode(message.text)});
            else if constexpr (std::is_same_v<Kind, Heartbeat>)
                hear(HeartbeatHeard{peer, message.version});
            else if constexpr (std::is_same_v<Kind, Close>)
                hear(PeerClosed{peer});
        },
        datagram->message);
}

// Calls and heartbeats of one peer in a row are gathered into one; every contact stays.
void Listener::hear(Heard heard) {
    if (const auto* shown = std::get_if<CallsShown>(&heard); shown && shown->calls.empty())
        return;
    bool wake = false;
    {
        const std::lock_guard lock(mutex_);
        Heard* last = waiting_.empty() ? nullptr : &waiting_.back();
        const bool samePeer =
            last && last->index() == heard.index() && PeerOf(*last) == PeerOf(heard);
        if (samePeer && std::holds_alternative<CallsShown>(heard)) {
            auto& gathered = std::get<CallsShown>(*last).calls;
            for (std::string& call : std::get<CallsShown>(heard).calls)
                if (gathered.size() < kMostCallsWaiting &&
                    std::find(gathered.begin(), gathered.end(), call) == gathered.end())
                    gathered.push_back(std::move(call));
        } else if (samePeer && std::holds_alternative<HeartbeatHeard>(heard)) {
            *last = std::move(heard);
        } else if (waiting_.size() >= kMostWaiting) {
            ++ignored_;
        } else {
            waiting_.push_back(std::move(heard));
        }
        wake = !wakeSent_;
        wakeSent_ = true;
    }
    if (wake && wake_)
        wake_();
}

std::vector<Heard> Listener::take() {
    const std::lock_guard lock(mutex_);
    wakeSent_ = false;
    return std::exchange(waiting_, {});
}

bool Listener::send(const Peer& to, const std::vector<std::uint8_t>& datagram) {
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_port = htons(to.port);
    target.sin_addr.s_addr = htonl(to.address);
    return ::sendto(socket_, datagram.data(), datagram.size(), MSG_NOSIGNAL,
                    reinterpret_cast<const sockaddr*>(&target),
                    sizeof target) == static_cast<ssize_t>(datagram.size());
}

} // namespace tessarin::wsjtx
