// The entry page at scale: ENTER CONTACT through the real page, with the list laid out and
// painted after each contact as the event loop does, at 10, 1,000 and 10,000 contacts.
#include "entry_page.h"
#include "open_log.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <benchmark/benchmark.h>
#include <memory>
#include <string>

namespace {

struct Program {
    tessarin::OpenLog log;
    tessarin::EntryPage entryPage{log, QStringLiteral("tessarin")};
    int nextCall = 0;

    Program() { entryPage.startLog(); }

    void type(const char* edit, const QString& text) {
        entryPage.findChild<QLineEdit*>(QString::fromLatin1(edit))->setText(text);
    }

    // A station never worked before, so no DUPLICATE CONTACT box stops the run.
    void enterNewContact() {
        type("Edit3", QStringLiteral("144.300"));
        type("Edit4", QStringLiteral("S%1").arg(++nextCall));
        type("Edit6", QStringLiteral("0042"));
        type("Edit7", QStringLiteral("JN94US"));
        entryPage.enterContact();
    }

    void fill(int contacts) {
        while (nextCall < contacts)
            enterNewContact();
        QApplication::processEvents();
    }
};

void BM_EnterContactOnPage(benchmark::State& state) {
    Program program;
    program.fill(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        program.enterNewContact();
        // The relayout and repaint of the list that follow each contact in the event loop.
        QApplication::processEvents();
    }
    state.counters["contacts_at_end"] = program.nextCall;
}
BENCHMARK(BM_EnterContactOnPage)
    ->Arg(10)
    ->Arg(1000)
    ->Arg(10000)
    ->Iterations(100)
    ->Unit(benchmark::kMillisecond);

void BM_DupTestOnPage(benchmark::State& state) {
    Program program;
    program.fill(static_cast<int>(state.range(0)));
    program.type("Edit4", QStringLiteral("ZZ9ZZZ"));
    for (auto _ : state)
        program.entryPage.testForDuplicate();
}
BENCHMARK(BM_DupTestOnPage)->Arg(10)->Arg(1000)->Arg(10000);

// Two key strokes in STATION, a letter and Backspace, each followed by the worked-before lookup
// and the repaint of the field. From a worked call the mark goes and comes back on every stroke;
// from a call not worked it stays away.
void BM_KeystrokesInStation(benchmark::State& state, const char* call) {
    Program program;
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

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
