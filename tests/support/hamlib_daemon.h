// SPDX-License-Identifier: GPL-3.0-or-later
// Hamlib's simulated radio or rotator (model 1) behind rigctld or rotctld on the loopback, as
// one on another computer of the station: started and stopped by the test, paused (SIGSTOP)
// as a device that hangs, and driven by a second client as another program would drive it.
#pragma once

#include "support/slow_radio.h"

#include <QProcess>
#include <QStringList>
#include <QTest>
#include <csignal>

namespace tessarin::testing {

class HamlibDaemon {
public:
    // `daemon` ("rigctld") started with `arguments`, `client` ("rigctl") to drive it, and a
    // command the daemon answers once it listens.
    HamlibDaemon(QString daemon, QString client, QStringList arguments, QStringList readyCommand)
        : port_(FreeLoopbackPort()), daemon_(std::move(daemon)), client_(std::move(client)),
          arguments_(std::move(arguments)), readyCommand_(std::move(readyCommand)) {}
    ~HamlibDaemon() { stop(); }
    HamlibDaemon(const HamlibDaemon&) = delete;
    HamlibDaemon& operator=(const HamlibDaemon&) = delete;

    QString address() const { return QStringLiteral("127.0.0.1:%1").arg(port_); }

    // Starts the daemon on its port (the same port again after stop()).
    bool start() {
        process_.start(daemon_,
                       arguments_ + QStringList{"-T", "127.0.0.1", "-t", QString::number(port_)});
        if (!process_.waitForStarted())
            return false;
        // Listening once a client gets an answer.
        for (int tries = 0; tries < 50; ++tries) {
            if (control(readyCommand_))
                return true;
            QTest::qWait(100);
        }
        return false;
    }
    void stop() {
        if (process_.state() == QProcess::NotRunning)
            return;
        ::kill(static_cast<pid_t>(process_.processId()), SIGCONT);
        process_.kill();
        process_.waitForFinished();
    }
    void pause() { ::kill(static_cast<pid_t>(process_.processId()), SIGSTOP); }
    void resume() { ::kill(static_cast<pid_t>(process_.processId()), SIGCONT); }

    // Runs the client with `command` against the daemon; its output, or nothing if it failed.
    std::optional<QByteArray> ask(const QStringList& command) const {
        QProcess client;
        client.start(client_, QStringList{"-m", "2", "-r", address()} + command);
        if (!client.waitForFinished(5000) || client.exitStatus() != QProcess::NormalExit ||
            client.exitCode() != 0)
            return std::nullopt;
        return client.readAllStandardOutput();
    }
    bool control(const QStringList& command) const { return ask(command).has_value(); }

private:
    int port_;
    QString daemon_;
    QString client_;
    QStringList arguments_;
    QStringList readyCommand_;
    QProcess process_;
};

} // namespace tessarin::testing
