// SPDX-License-Identifier: GPL-3.0-or-later
// Long text in a field, on the real pages: one key stroke in a field that holds a long text, and
// ENTER CONTACT with a long text in the row, each with the repaint that follows in the event
// loop, at 1,000 to 1,000,000 characters. The field length limit is chosen from these figures.
#include "page_bench.h"
#include "session/log_session.h"
#include "ui/entry_page.h"
#include "ui/setup_page.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

QString longText(benchmark::State& state) {
    // Words, as a pasted note would have: the shaping of a line breaks it at spaces.
    return QStringLiteral("abcdefghi ").repeated(state.range(0) / 10);
}

// A letter typed at the end of the long text, then Backspace, each followed by the repaint.
// Reported per key stroke.
void typeAtTheEnd(benchmark::State& state, QLineEdit* field) {
    field->setText(longText(state));
    field->setFocus();
    field->setCursorPosition(static_cast<int>(field->text().size()));
    RunUntilIdle();
    QKeyEvent letter(QEvent::KeyPress, Qt::Key_Z, Qt::NoModifier, QStringLiteral("z"));
    QKeyEvent backspace(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
    for (auto _ : state) {
        QApplication::sendEvent(field, &letter);
        RunUntilIdle();
        QApplication::sendEvent(field, &backspace);
        RunUntilIdle();
    }
    state.SetItemsProcessed(2 * state.iterations());
}

struct EntryProgram {
    tessarin::LogSession session;
    tessarin::EntryPage page{session, QStringLiteral("tessarin")};
    int nextCall = 0;
    EntryProgram() {
        page.startLog({});
        RunUntilIdle();
    }
    ~EntryProgram() { session.leave(); }
    QLineEdit* field(const char* name) {
        return page.findChild<QLineEdit*>(QString::fromLatin1(name));
    }
};

void BM_KeyInField(benchmark::State& state, const char* name) {
    EntryProgram program;
    typeAtTheEnd(state, program.field(name));
}
BENCHMARK_CAPTURE(BM_KeyInField, notes, "Edit8")
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(32000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_KeyInField, station, "Edit4")
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(32000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond);

void BM_KeyInContestTitle(benchmark::State& state) {
    tessarin::SetupPage page;
    page.show();
    typeAtTheEnd(state, page.findChild<QLineEdit*>(QStringLiteral("Edit20")));
}
BENCHMARK(BM_KeyInContestTitle)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(32000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond);

// ENTER CONTACT with the long text in the field: the contact taken, flushed into the recovery
// copy, shown in the previous-contact row and the list, and the page repainted.
void BM_EnterContactWithLongText(benchmark::State& state, const char* name) {
    EntryProgram program;
    const QString text = longText(state);
    for (auto _ : state) {
        state.PauseTiming();
        program.field("Edit3")->setText(QStringLiteral("144.300"));
        program.field("Edit4")->setText(QStringLiteral("S%1").arg(++program.nextCall));
        program.field(name)->setText(QString::fromLatin1(name) == QStringLiteral("Edit4")
                                         ? QString::number(program.nextCall) +
                                               text // a station not worked before
                                         : text);
        RunUntilIdle();
        state.ResumeTiming();
        program.page.enterContact();
        RunUntilIdle();
    }
}
BENCHMARK_CAPTURE(BM_EnterContactWithLongText, notes, "Edit8")
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(32000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_EnterContactWithLongText, station, "Edit4")
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(32000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QTemporaryDir onDisk(QStringLiteral("/var/tmp/bench_long_text-XXXXXX"));
    if (!onDisk.isValid() || !QDir::setCurrent(onDisk.path()))
        return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
