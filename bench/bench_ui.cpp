// SPDX-License-Identifier: GPL-3.0-or-later
// The entry page at scale: ENTER CONTACT through the real page, with everything the event loop
// does after each contact (the list's and the fields' repaint, the score line) and the contact
// flushed into the recovery copy on a real disk, at 10 to 100,000 contacts stamped as a 24-hour
// contest's are; and EXPORT of a 10,000-contact log through the page, its EDI file written.
#include "page_bench.h"
#include "session/log_session.h"
#include "ui/entry_page.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <cstdint>
#include <memory>
#include <string>

namespace {

constexpr std::int64_t kContestBegins = 1462629600; // 2016-05-07 14:00 UTC

// Runs the event loop until it has nothing left to do, as it does between two contacts: one
// pass can leave work that the first pass posts (a repaint after a layout, a flush).
// The entry page alone over its session: the set-up page plays no part here.
struct Program {
    tessarin::LogSession session;
    tessarin::EntryPage entryPage{session, QStringLiteral("tessarin")};
    int nextCall = 0;

    // With a call and a grid square, so every contact is scored for the score line and the log
    // can be exported, as in a contest. The clock stamps the contacts as a 24-hour contest of
    // `contacts` does, evenly from its start, so the score line's rate counts the last hour's
    // contacts, not the whole log.
    explicit Program(int contacts) {
        entryPage.setClock([this, contacts] {
            const std::int64_t utc =
                kContestBegins + static_cast<std::int64_t>(nextCall) * 86400 / contacts;
            const std::int64_t minute = utc / 60;
            return tessarin::ClockReading{utc < kContestBegins + 36000 ? "07.05.16" : "08.05.16",
                                          static_cast<int>(minute / 60 % 24),
                                          static_cast<int>(minute % 60), ":", utc};
        });
        tessarin::EntrantHeader header;
        header.values[tessarin::EntrantHeader::kCallSignSent] = "LZ1JH";
        header.values[tessarin::EntrantHeader::kGridSquareSent] = "JN93GT";
        entryPage.startLog(header);
    }
    ~Program() { session.leave(); }

    void type(const char* edit, const QString& text) {
        entryPage.findChild<QLineEdit*>(QString::fromLatin1(edit))->setText(text);
    }

    // A station never worked before, so no DUPLICATE CONTACT box stops the run.
    void enterNewContact() {
        type("Edit3", QStringLiteral("144.300"));
        type("Edit4", QStringLiteral("S%1").arg(++nextCall));
        type("Edit6", QStringLiteral("59042"));
        type("Edit7", QStringLiteral("JN94US"));
        entryPage.enterContact();
    }

    void fill(int contacts) {
        while (nextCall < contacts)
            enterNewContact();
        RunUntilIdle();
    }
};

void BM_EnterContactOnPage(benchmark::State& state) {
    Program program(static_cast<int>(state.range(0)));
    program.fill(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        program.enterNewContact();
        // The repaint that follows each contact in the event loop.
        RunUntilIdle();
    }
    state.counters["contacts_at_end"] = program.nextCall;
}
BENCHMARK(BM_EnterContactOnPage)
    ->Arg(10)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Iterations(100)
    ->Unit(benchmark::kMicrosecond);

// The same with the map's window open beside the page (Ctrl+M), following each contact.
void BM_EnterContactWithMapOpen(benchmark::State& state) {
    Program program(static_cast<int>(state.range(0)));
    program.fill(static_cast<int>(state.range(0)));
    program.entryPage.showMap();
    RunUntilIdle();
    for (auto _ : state) {
        program.enterNewContact();
        RunUntilIdle();
    }
    state.counters["contacts_at_end"] = program.nextCall;
}
BENCHMARK(BM_EnterContactWithMapOpen)
    ->Arg(1000)
    ->Arg(10000)
    ->Iterations(100)
    ->Unit(benchmark::kMicrosecond);

void BM_DupTestOnPage(benchmark::State& state) {
    Program program(static_cast<int>(state.range(0)));
    program.fill(static_cast<int>(state.range(0)));
    program.type("Edit4", QStringLiteral("ZZ9ZZZ"));
    for (auto _ : state)
        program.entryPage.testForDuplicate();
}
BENCHMARK(BM_DupTestOnPage)->Arg(10)->Arg(1000)->Arg(10000)->Arg(100000);

// Two key strokes in STATION, a letter and Backspace, each followed by the worked-before lookup
// and the repaint of the field. From a worked call the mark goes and comes back on every stroke;
// from a call not worked it stays away.
void BM_KeystrokesInStation(benchmark::State& state, const char* call) {
    Program program(static_cast<int>(state.range(0)));
    program.fill(static_cast<int>(state.range(0)));
    auto* station = program.entryPage.findChild<QLineEdit*>(QStringLiteral("Edit4"));
    station->setText(QString::fromLatin1(call));
    QKeyEvent letter(QEvent::KeyPress, Qt::Key_Z, Qt::NoModifier, QStringLiteral("Z"));
    QKeyEvent backspace(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
    for (auto _ : state) {
        QApplication::sendEvent(station, &letter);
        QApplication::processEvents();
        QApplication::sendEvent(station, &backspace);
        QApplication::processEvents();
    }
}
BENCHMARK_CAPTURE(BM_KeystrokesInStation, mark_toggles, "S1")->Arg(10)->Arg(1000)->Arg(10000);
BENCHMARK_CAPTURE(BM_KeystrokesInStation, no_mark, "ZZ9ZZZ")->Arg(10)->Arg(1000)->Arg(10000);

// EXPORT through the page at 10,000 contacts: the dialog with its proposal (the export planned
// once for the claim it shows), Return, the EDI file written by the safe replace, and the
// message naming it, answered with Return. The file is removed between rounds, untimed, so each
// round writes a new one; a round that wrote none ends the benchmark with an error.
void BM_ExportThroughPage(benchmark::State& state) {
    Program program(static_cast<int>(state.range(0)));
    program.fill(static_cast<int>(state.range(0)));
    QTimer answer;
    answer.setInterval(0);
    QObject::connect(&answer, &QTimer::timeout, [] {
        if (QWidget* dialog = QApplication::activeModalWidget()) {
            QWidget* target = dialog->focusWidget() ? dialog->focusWidget() : dialog;
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(target, &press);
        }
    });
    answer.start();
    const QString written = QStringLiteral("LZ1JH_144MHz.edi");
    for (auto _ : state) {
        program.entryPage.exportLog();
        state.PauseTiming();
        const bool exported = QFile::remove(written);
        state.ResumeTiming();
        if (!exported) {
            state.SkipWithError("EXPORT wrote no LZ1JH_144MHz.edi");
            break;
        }
    }
}
BENCHMARK(BM_ExportThroughPage)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return RunPageBenchmarks(argc, argv, BenchFolder::Temporary,
                             QStringLiteral("/var/tmp/bench_ui-XXXXXX"));
}
