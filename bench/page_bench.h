// SPDX-License-Identifier: GPL-3.0-or-later
// What the benchmarks of the real pages share: the event loop run until it is idle, and a main
// on Qt's offscreen platform, in a fresh working folder where a page writes its files.
#pragma once

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>
#include <optional>

// Delivers what is posted and runs the event loop until nothing is left to do, so a benchmark
// times an action with the painting and the queued work it causes.
inline void RunUntilIdle() {
    QCoreApplication::sendPostedEvents();
    while (QAbstractEventDispatcher::instance()->processEvents(QEventLoop::AllEvents))
        QCoreApplication::sendPostedEvents();
}

enum class BenchFolder {
    Kept,      // the benchmark writes no file of its own
    Temporary, // BEGIN writes the recovery copy there
};

// Runs the registered benchmarks on the offscreen platform; with BenchFolder::Temporary in a
// fresh folder made from `folderTemplate` (the system's temporary folder when none is given;
// "/var/tmp/…" puts it on a disk, not in memory). Returns the program's exit status.
inline int RunPageBenchmarks(int argc, char** argv, BenchFolder folder,
                             const std::optional<QString>& folderTemplate = std::nullopt) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    std::unique_ptr<QTemporaryDir> working;
    if (folder == BenchFolder::Temporary) {
        working = folderTemplate ? std::make_unique<QTemporaryDir>(*folderTemplate)
                                 : std::make_unique<QTemporaryDir>();
        if (!working->isValid() || !QDir::setCurrent(working->path()))
            return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
