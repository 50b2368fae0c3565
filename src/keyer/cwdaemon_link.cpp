// SPDX-License-Identifier: GPL-3.0-or-later
// cwdaemon over a UDP socket connected to its address: the loopback's refusal of a datagram to a
// port nobody listens on comes back as ECONNREFUSED on the next receive.
#include "keyer/cw_messages.h"
#include "keyer/cwdaemon_protocol.h"
#include "keyer/keyer_link.h"

#include <cerrno>
#include <cstring>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tessarin {

namespace {

// How long cwdaemon may take to answer the probe, a space sent with a reply asked for.
constexpr std::chrono::milliseconds kProbeWait{1000};
constexpr std::chrono::milliseconds kProbeSlice{20};
// A reply later than the text's own length and this is not coming.
constexpr std::chrono::milliseconds kReplyGrace{2000};

class Cwdaemon final : public KeyerLink {
public:
    explicit Cwdaemon(CwdaemonAddress address)
        : address_(std::move(address)), name_(KeyerName({KeyerOptions::Kind::Cwdaemon, address_})) {
    }
    ~Cwdaemon() override { disconnect(); }

    std::optional<std::string> probe(int wpm) override {
        if (auto problem = start(" ", wpm))
            return problem;
        const auto until = std::chrono::steady_clock::now() + kProbeWait;
        while (std::chrono::steady_clock::now() < until) {
            const Progress progress = wait(kProbeSlice);
            if (std::holds_alternative<Sent>(progress))
                return std::nullopt;
            if (const auto* failed = std::get_if<Failed>(&progress))
                return failed->reason;
        }
        return "no answer from " + name_;
    }

    std::optional<std::string> start(const std::string& text, int wpm) override {
        if (auto problem = connectOnce())
            return problem;
        tag_ = std::to_string(++tags_);
        tag_.insert(tag_.begin(), 't');
        const std::vector<std::string> datagrams = CwdaemonTextDatagrams(text);
        if (auto problem = write(CwdaemonSpeedRequest(wpm)))
            return problem;
        for (std::size_t i = 0; i < datagrams.size(); ++i) {
            // The reply comes once the text after the request is sent: the last piece.
            if (i + 1 == datagrams.size())
                if (auto problem = write(CwdaemonReplyRequest(tag_)))
                    return problem;
            if (auto problem = write(datagrams[i]))
                return problem;
        }
        return std::nullopt;
    }

    Progress wait(std::chrono::milliseconds slice) override {
        if (socket_ < 0)
            return Failed{"no answer from " + name_};
        pollfd ready{socket_, POLLIN, 0};
        if (::poll(&ready, 1, static_cast<int>(slice.count())) <= 0)
            return Going{};
        char datagram[512];
        for (;;) {
            const ssize_t length = ::recv(socket_, datagram, sizeof datagram, MSG_DONTWAIT);
            if (length < 0) {
                if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)
                    return Going{};
                const std::string reason = failure(errno);
                disconnect();
                return Failed{reason};
            }
            // Replies to earlier texts, and "break" after an abort, are not this one's.
            if (IsCwdaemonReply(std::string_view(datagram, static_cast<std::size_t>(length)), tag_))
                return Sent{};
        }
    }

    void setSpeed(int wpm) override {
        if (socket_ >= 0)
            write(CwdaemonSpeedRequest(wpm));
    }

    void abort() override {
        if (socket_ >= 0)
            write(CwdaemonAbortRequest());
        tag_.clear();
    }

    std::chrono::milliseconds longestWait(const std::string& text, int wpm) const override {
        return MorseDuration(text, wpm) + kReplyGrace;
    }

private:
    std::optional<std::string> connectOnce() {
        if (socket_ >= 0)
            return std::nullopt;
        addrinfo hints{};
        hints.ai_family = AF_UNSPEC;
        hints.ai_socktype = SOCK_DGRAM;
        hints.ai_flags = AI_NUMERICSERV;
        addrinfo* found = nullptr;
        const std::string port = std::to_string(address_.port);
        if (const int code = ::getaddrinfo(address_.host.c_str(), port.c_str(), &hints, &found);
            code != 0)
            return "cannot find " + address_.host + " (" + ::gai_strerror(code) + ")";
        std::string problem;
        for (const addrinfo* each = found; each != nullptr && socket_ < 0; each = each->ai_next) {
            const int candidate =
                ::socket(each->ai_family, each->ai_socktype | SOCK_CLOEXEC, each->ai_protocol);
            if (candidate < 0) {
                problem = failure(errno);
                continue;
            }
            if (::connect(candidate, each->ai_addr, each->ai_addrlen) == 0) {
                socket_ = candidate;
            } else {
                problem = failure(errno);
                ::close(candidate);
            }
        }
        ::freeaddrinfo(found);
        if (socket_ < 0)
            return problem.empty() ? "cannot reach " + name_ : problem;
        return std::nullopt;
    }

    void disconnect() {
        if (socket_ >= 0)
            ::close(socket_);
        socket_ = -1;
    }

    std::optional<std::string> write(const std::string& datagram) {
        if (::send(socket_, datagram.data(), datagram.size(), MSG_NOSIGNAL) >= 0)
            return std::nullopt;
        const std::string reason = failure(errno);
        disconnect();
        return reason;
    }

    std::string failure(int error) const {
        if (error == ECONNREFUSED)
            return "no cwdaemon listens at " + name_.substr(name_.find(" at ") + 4) +
                   " (is it running?)";
        return name_ + ": " + std::strerror(error);
    }

    const CwdaemonAddress address_;
    const std::string name_;
    int socket_ = -1;
    unsigned long tags_ = 0;
    // The reply asked for with the last text; empty once it is cut short.
    std::string tag_;
};

} // namespace

std::unique_ptr<KeyerLink> CwdaemonLink(const CwdaemonAddress& address) {
    return std::make_unique<Cwdaemon>(address);
}

} // namespace tessarin
