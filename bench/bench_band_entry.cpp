// SPDX-License-Identifier: GPL-3.0-or-later
// A key in STATION on the real entry page of a log kept by the IARU Region 1 rules, its contacts
// on five bands with serials per band: a letter and Backspace, each followed by the duplicate
// lookup on FREQ's band, the worked-before line with its five bands and the field's description,
// and the repaint, at 1,000 to 100,000 contacts (opened from a saved conlog.txt).
#include "conlog/log_file_format.h"
#include "page_bench.h"
#include "session/log_session.h"
#include "ui/entry_page.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <array>
#include <fstream>
#include <string>

namespace {

using namespace tessarin;

constexpr std::array<const char*, 5> kBands = {"50.150", "144.300", "432.200", "1296.200",
                                               "2320.200"};

// Every station worked once on each of the five bands, band after band in turn: the n-th
// station is serial n on each.
void writeLog(const char* file, std::size_t contacts) {
    ContactStore store;
    store.reserve(contacts);
    const char* squares[] = {"JN86KU", "KN05RK", "JO70FB", "JN45AB", "IO91VL", "KN22HB"};
    for (std::size_t i = 0; i < contacts; ++i) {
        const std::size_t n = i / kBands.size() + 1;
        const std::string number = std::to_string(n);
        store.commit({"07/05/2016", "14:07", kBands[i % kBands.size()], "S5" + number + "X", "59",
                      SerialText(n), "59 " + number, squares[n % 6], ""});
    }
    EntrantHeader header;
    header.values[EntrantHeader::kCallSignSent] = "LZ1JH";
    header.values[EntrantHeader::kGridSquareSent] = "JN93GT";
    std::ofstream(file, std::ios::binary) << LogFileText(header, store);
}

void BM_KeyInStationOnFiveBands(benchmark::State& state) {
    const auto contacts = static_cast<std::size_t>(state.range(0));
    writeLog("saved.txt", contacts);
    LogSession session;
    session.chooseRules(ContestRules::IaruRegion1);
    EntryPage page(session, QStringLiteral("tessarin"));
    page.openLog("saved.txt");
    RunUntilIdle();
    auto* frequency = page.findChild<QLineEdit*>(QStringLiteral("Edit3"));
    auto* station = page.findChild<QLineEdit*>(QStringLiteral("Edit4"));
    auto* line = page.findChild<QLabel*>(QStringLiteral("WorkedBefore"));
    frequency->setText(QStringLiteral("432.200"));
    // A station of the middle of the log: "S5<n>" and then X makes a call worked on every band.
    station->setText(QStringLiteral("S5%1").arg(contacts / kBands.size() / 2));
    QKeyEvent letter(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("X"));
    QKeyEvent backspace(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
    QApplication::sendEvent(station, &letter);
    if (!line || line->text().count(QStringLiteral("MHz")) + line->text().count("GHz") != 5) {
        state.SkipWithError("the worked-before line does not show the five bands");
        return;
    }
    QApplication::sendEvent(station, &backspace);
    for (auto _ : state) {
        QApplication::sendEvent(station, &letter);
        RunUntilIdle();
        QApplication::sendEvent(station, &backspace);
        RunUntilIdle();
    }
    session.leave();
}
BENCHMARK(BM_KeyInStationOnFiveBands)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    return RunPageBenchmarks(argc, argv, BenchFolder::Temporary);
}
