// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/wsjtx_link.h"

#include "ui/widget_text.h"

#include <QLabel>
#include <QPointer>

namespace tessarin {

namespace {

// WSJT-X beats every 15 seconds: two beats missed and a little more, and it is not heard.
constexpr auto kHeardFor = std::chrono::seconds(35);
// The pages' thread handles what was heard for at most this long before it lets the page paint
// and take keys again.
constexpr auto kSlice = std::chrono::milliseconds(20);
// Worked before: dark text on a light red, which reads as "already in the log" in WSJT-X's
// band activity.
constexpr wsjtx::Rgb kWorkedBackground{0xff, 0xb4, 0xb4};
constexpr wsjtx::Rgb kWorkedText{0x00, 0x00, 0x00};

} // namespace

WsjtxLink::WsjtxLink(const wsjtx::ListenAddress& address, QLabel& line, Take take,
                     IsWorked isWorked, QObject* parent)
    : QObject(parent), address_(address), line_(line), take_(std::move(take)),
      isWorked_(std::move(isWorked)) {
    state_.address = address_.text();
    line_.setAccessibleName(QStringLiteral("WSJT-X"));
    heartbeatWatch_.setInterval(5000);
    connect(&heartbeatWatch_, &QTimer::timeout, this, &WsjtxLink::showLine);
    showLine();
}

WsjtxLink::~WsjtxLink() = default;

void WsjtxLink::logOpened() {
    highlights_.forget();
    peers_.clear();
    pending_.clear();
    state_.lastContact.clear();
    if (!listener_) {
        std::string problem;
        QPointer<WsjtxLink> self(this);
        listener_ = wsjtx::Listener::Open(
            address_,
            [self] {
                QMetaObject::invokeMethod(
                    self,
                    [self] {
                        if (self)
                            self->wake();
                    },
                    Qt::QueuedConnection);
            },
            &problem);
        state_.problem = listener_ ? std::nullopt : std::optional<std::string>(problem);
    }
    heartbeatWatch_.start();
    showLine();
}

void WsjtxLink::logClosed() {
    // The calls this log highlighted are no longer worked in any log open here.
    highlight(highlights_.recheck([](const std::string&) { return false; }).clear, false);
    // What is still waiting was sent to a log that is no longer open.
    listener_.reset();
    pending_.clear();
    peers_.clear();
    lastHeartbeat_ = {};
    heartbeatWatch_.stop();
    state_.heard = false;
    showLine();
}

void WsjtxLink::wake() {
    if (!listener_)
        return;
    for (wsjtx::Heard& heard : listener_->take())
        pending_.push_back(std::move(heard));
    drain();
}

// In the order heard: a contact is logged, and so in the recovery copy, before a later message
// is answered.
void WsjtxLink::drain() {
    drainQueued_ = false;
    const auto until = std::chrono::steady_clock::now() + kSlice;
    bool took = false;
    while (!pending_.empty() && listener_) {
        wsjtx::Heard heard = std::move(pending_.front());
        pending_.pop_front();
        takeOne(heard);
        took = true;
        if (std::chrono::steady_clock::now() >= until)
            break;
    }
    if (!pending_.empty() && !drainQueued_) {
        drainQueued_ = true;
        QTimer::singleShot(0, this, &WsjtxLink::drain);
    }
    if (took)
        showLine();
}

void WsjtxLink::takeOne(wsjtx::Heard& heard) {
    if (auto* contact = std::get_if<wsjtx::ContactHeard>(&heard)) {
        rememberPeer(contact->from);
        if (const std::optional<wsjtx::TakenContact> taken = wsjtx::ContactOf(contact->qso)) {
            state_.lastContact = take_(*taken);
            workedCallsChanged();
        }
    } else if (auto* shown = std::get_if<wsjtx::CallsShown>(&heard)) {
        rememberPeer(shown->from);
        highlight(highlights_.seen(shown->calls, isWorked_), true);
    } else if (auto* beat = std::get_if<wsjtx::HeartbeatHeard>(&heard)) {
        rememberPeer(beat->from);
        lastHeartbeat_ = std::chrono::steady_clock::now();
        state_.version = beat->version;
    } else if (auto* closed = std::get_if<wsjtx::PeerClosed>(&heard)) {
        std::erase_if(peers_, [&](const wsjtx::Peer& peer) {
            return peer.address == closed->from.address && peer.port == closed->from.port;
        });
        if (peers_.empty())
            lastHeartbeat_ = {};
    }
}

void WsjtxLink::workedCallsChanged() {
    const wsjtx::WorkedHighlights::Changes changes = highlights_.recheck(isWorked_);
    highlight(changes.highlight, true);
    highlight(changes.clear, false);
}

void WsjtxLink::highlight(const std::vector<std::string>& calls, bool worked) {
    if (!listener_)
        return;
    for (const wsjtx::Peer& peer : peers_)
        for (const std::string& call : calls)
            listener_->send(peer, wsjtx::HighlightCallsignDatagram(
                                      peer.schema, peer.id, call,
                                      worked ? std::optional(kWorkedBackground) : std::nullopt,
                                      worked ? std::optional(kWorkedText) : std::nullopt));
}

// One entry for each instance: WSJT-X started again sends from a new port.
void WsjtxLink::rememberPeer(const wsjtx::Peer& peer) {
    for (wsjtx::Peer& known : peers_) {
        if (known.id == peer.id && known.address == peer.address) {
            known = peer;
            return;
        }
    }
    if (peers_.size() < 16)
        peers_.push_back(peer);
}

void WsjtxLink::showLine() {
    state_.heard = lastHeartbeat_ != std::chrono::steady_clock::time_point{} &&
                   std::chrono::steady_clock::now() - lastHeartbeat_ < kHeardFor;
    state_.ignored = listener_ ? listener_->ignored() : state_.ignored;
    const QString text = WidgetText(WsjtxLineText(state_));
    if (line_.text() != text)
        line_.setText(text);
    const QString details = WidgetText(WsjtxLineDetails(state_));
    if (line_.toolTip() != details) {
        line_.setToolTip(details);
        line_.setAccessibleDescription(details);
    }
}

} // namespace tessarin
