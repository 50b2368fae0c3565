// SPDX-License-Identifier: GPL-3.0-or-later
// How long the pages' thread could not have answered a key: the longest time its event loop
// went without running a 5 ms timer, less the time the system gave the processor to other
// programs meanwhile.
#pragma once

#include <QElapsedTimer>
#include <QFile>
#include <QTimer>
#include <algorithm>

namespace tessarin::testing {

// Nanoseconds this thread has waited, runnable, for a processor: on a machine shared with
// other work, time the page was not held up by its own code.
inline qint64 RunQueueWaitNs() {
    QFile stats(QStringLiteral("/proc/thread-self/schedstat"));
    if (!stats.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = stats.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() : 0;
}

class Heartbeat {
public:
    Heartbeat() {
        QObject::connect(&timer_, &QTimer::timeout, [this] { beat(); });
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.start(5);
        lastWaitNs_ = RunQueueWaitNs();
        sinceLast_.start();
    }
    qint64 longestBlockMs() const { return longestBlockNs_ / 1000000; }
    qint64 longestGapMs() const { return longestGapNs_ / 1000000; }
    double longestBlockMsExact() const { return longestBlockNs_ / 1e6; }

private:
    void beat() {
        const qint64 gapNs = sinceLast_.nsecsElapsed();
        sinceLast_.restart();
        const qint64 waitNs = RunQueueWaitNs();
        longestGapNs_ = std::max(longestGapNs_, gapNs);
        longestBlockNs_ = std::max(longestBlockNs_, gapNs - (waitNs - lastWaitNs_));
        lastWaitNs_ = waitNs;
    }

    QTimer timer_;
    QElapsedTimer sinceLast_;
    qint64 lastWaitNs_ = 0;
    qint64 longestGapNs_ = 0;
    qint64 longestBlockNs_ = 0;
};

} // namespace tessarin::testing
