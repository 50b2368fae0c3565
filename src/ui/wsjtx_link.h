// SPDX-License-Identifier: GPL-3.0-or-later
// The entry page's link to WSJT-X: the port is listened on while a log is open, what is heard
// is taken on the pages' thread a batch at a time (contacts logged through the page, the calls
// WSJT-X shows answered with a highlight when worked before), and the WSJT-X line shows where
// the program listens, whether WSJT-X is heard and the last contact taken.
#pragma once

#include "presentation/wsjtx_line.h"
#include "wsjtx/wsjtx_contact.h"
#include "wsjtx/wsjtx_listener.h"

#include <QObject>
#include <QTimer>
#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QLabel;

namespace tessarin {

class WsjtxLink : public QObject {
    Q_OBJECT
public:
    // Logs a contact taken from WSJT-X and returns what the line says of it.
    using Take = std::function<std::string(const wsjtx::TakenContact& contact)>;
    using IsWorked = std::function<bool(const std::string& call)>;

    WsjtxLink(const wsjtx::ListenAddress& address, QLabel& line, Take take, IsWorked isWorked,
              QObject* parent = nullptr);
    ~WsjtxLink() override;

    // A log opened on the page: the port is listened on from now on (or the line says why not).
    void logOpened();
    // The log was left: the port closes.
    void logClosed();
    // The log's worked calls changed (a contact logged, one struck out): the highlights in
    // WSJT-X follow.
    void workedCallsChanged();

    bool isListening() const { return listener_ != nullptr; }
    // Datagrams ignored on the port so far (the line shows the count at its next refresh).
    std::uint64_t ignored() const { return listener_ ? listener_->ignored() : state_.ignored; }
    const WsjtxLineState& state() const { return state_; }

private:
    void wake();
    void drain();
    void takeOne(wsjtx::Heard& heard);
    void highlight(const std::vector<std::string>& calls, bool worked);
    void rememberPeer(const wsjtx::Peer& peer);
    void showLine();

    wsjtx::ListenAddress address_;
    QLabel& line_;
    Take take_;
    IsWorked isWorked_;
    wsjtx::WorkedHighlights highlights_;
    // The WSJT-X instances heard in this log, which highlights go to.
    std::vector<wsjtx::Peer> peers_;
    std::chrono::steady_clock::time_point lastHeartbeat_{};
    WsjtxLineState state_;
    // Taken, not yet handled: handled a slice at a time so that the page stays responsive.
    std::deque<wsjtx::Heard> pending_;
    bool drainQueued_ = false;
    QTimer heartbeatWatch_;
    // Last: closed first, so nothing is heard for an object half gone.
    std::unique_ptr<wsjtx::Listener> listener_;
};

} // namespace tessarin
