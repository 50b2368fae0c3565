// SPDX-License-Identifier: GPL-3.0-or-later
// The entry row following the radio, without a widget or an application: the radio's answers
// read into its state and the operator's typing, step by step, and what FREQ, RPT and FREQ's
// tooltip and description then hold, as the page applies RadioRow's views.
#include "presentation/radio_row.h"

#include <QTest>
#include <string>
#include <vector>

using namespace tessarin;

namespace {

// What the row shows of the radio; the page writes each part a view gives.
struct Shown {
    std::string frequency;
    std::string report = "59";
    std::string status;
    std::string description = "frequency";

    bool operator==(const Shown&) const = default;
};

enum class Act { Radio, Silent, TypeFrequency, TypeReport, LeaveFrequency, RowReady };

struct Step {
    Act act;
    // The frequency read, the reason of a silent radio, or the text typed.
    std::string text;
    RadioMode mode = RadioMode::Other;
};

Step Radio(std::string frequency, RadioMode mode = RadioMode::Other) {
    return {Act::Radio, std::move(frequency), mode};
}
Step Silent(std::string reason) {
    return {Act::Silent, std::move(reason)};
}
Step Type(Act field, std::string text) {
    return {field, std::move(text)};
}
const Step kLeaveFrequency{Act::LeaveFrequency, {}};
const Step kRowReady{Act::RowReady, {}};

// The row as the page would show it after the steps; statusesTold() counts the views that told a
// status.
class RowOnPage {
public:
    void take(const Step& step) {
        switch (step.act) {
        case Act::Radio:
            apply(row_.hear({{true, "radio answering"}, RadioReading{step.text, step.mode}},
                            shown_.report));
            break;
        case Act::Silent:
            apply(row_.hear({{false, "radio not answering: " + step.text}, {}}, shown_.report));
            break;
        case Act::TypeFrequency:
            shown_.frequency = step.text;
            row_.typedFrequency();
            break;
        case Act::TypeReport:
            shown_.report = step.text;
            row_.typedReport();
            break;
        case Act::LeaveFrequency:
            row_.leftFrequency();
            break;
        case Act::RowReady:
            apply(row_.rowReady());
            break;
        }
    }
    const Shown& shown() const { return shown_; }
    int statusesTold() const { return statusesTold_; }

private:
    void apply(const RadioRowView& view) {
        if (view.frequency)
            shown_.frequency = *view.frequency;
        if (view.report)
            shown_.report = *view.report;
        if (view.status) {
            QVERIFY(view.frequencyDescription);
            shown_.status = *view.status;
            shown_.description = *view.frequencyDescription;
            ++statusesTold_;
        }
    }

    RadioState state_;
    RadioRow row_{"frequency", state_};
    Shown shown_;
    int statusesTold_ = 0;
};

const std::string kAnswering = "radio answering";

} // namespace

Q_DECLARE_METATYPE(std::vector<Step>)
Q_DECLARE_METATYPE(Shown)

class RadioRowTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void rowFollowsTheRadio_data() {
        QTest::addColumn<std::vector<Step>>("steps");
        QTest::addColumn<Shown>("shown");
        QTest::addColumn<int>("statusesTold");
        const Shown answering{"144.300", "59", kAnswering, "frequency, " + kAnswering};
        auto with = [&answering](std::string frequency, std::string report) {
            Shown shown = answering;
            shown.frequency = std::move(frequency);
            shown.report = std::move(report);
            return shown;
        };

        QTest::newRow("FREQ follows the dial, the status told once")
            << std::vector{Radio("144.300"), Radio("432.200"), Radio("1296.200"), Radio("50.150")}
            << with("50.150", "59") << 1;
        QTest::newRow("RPT offers the mode's report: CW, FM, CW")
            << std::vector{Radio("144.300"), Radio("144.300", RadioMode::Cw),
                           Radio("144.300", RadioMode::Other), Radio("144.300", RadioMode::Cw)}
            << with("144.300", "599") << 1;
        QTest::newRow("a typed report stays when the mode changes")
            << std::vector{Radio("144.300"), Type(Act::TypeReport, "579"),
                           Radio("144.300", RadioMode::Cw)}
            << with("144.300", "579") << 1;
        QTest::newRow("a report typed as the offer stays too")
            << std::vector{Radio("144.300"), Type(Act::TypeReport, "59"),
                           Radio("144.300", RadioMode::Cw)}
            << with("144.300", "59") << 1;
        QTest::newRow("the next contact is offered the mode's report again, and follows it")
            << std::vector{Radio("144.300"), Type(Act::TypeReport, "579"), kRowReady,
                           Radio("144.300", RadioMode::Cw)}
            << with("144.300", "599") << 1;
        QTest::newRow("a ready row takes the report of the radio's mode")
            << std::vector{Radio("144.300", RadioMode::Cw), Type(Act::TypeReport, "579"), kRowReady}
            << with("144.300", "599") << 1;

        QTest::newRow("typing in FREQ wins over the dial")
            << std::vector{Radio("144.300"), Type(Act::TypeFrequency, "1296.2"), Radio("432.200"),
                           Type(Act::TypeFrequency, "1296.20"), Radio("432.300")}
            << with("1296.20", "59") << 1;
        QTest::newRow("after the contact FREQ shows the radio's frequency again")
            << std::vector{Radio("144.300"), Type(Act::TypeFrequency, "1296.2"), Radio("432.300"),
                           kRowReady}
            << with("432.300", "59") << 1;
        QTest::newRow("...and follows the dial")
            << std::vector{Radio("144.300"), Type(Act::TypeFrequency, "1296.2"), kRowReady,
                           Radio("144.310")}
            << with("144.310", "59") << 1;
        QTest::newRow("left without a contact, the typed text stays until the dial turns")
            << std::vector{Radio("144.300"), Type(Act::TypeFrequency, "10368.1"), kLeaveFrequency,
                           Radio("144.300")}
            << with("10368.1", "59") << 1;
        QTest::newRow("left, the next turn of the dial is shown")
            << std::vector{Radio("144.300"), Type(Act::TypeFrequency, "10368.1"), kLeaveFrequency,
                           Radio("144.320")}
            << with("144.320", "59") << 1;
        QTest::newRow("typing in FREQ leaves the mode's report to follow")
            << std::vector{Radio("144.300"), Type(Act::TypeFrequency, "1296.2"),
                           Radio("144.300", RadioMode::Cw)}
            << with("1296.2", "599") << 1;

        const Shown silent{"", "59", "radio not answering: IO error",
                           "frequency, radio not answering: IO error"};
        QTest::newRow("a radio that never answers: told, FREQ the operator's")
            << std::vector{Silent("IO error"), Silent("IO error"),
                           Type(Act::TypeFrequency, "144.3"), kRowReady}
            << Shown{"144.3", "59", silent.status, silent.description} << 1;
        QTest::newRow("the reason changed is told again")
            << std::vector{Radio("144.300"), Silent("Communication timed out"), Silent("IO error")}
            << Shown{"144.300", "59", silent.status, silent.description} << 3;
        QTest::newRow("back after silence: its frequency replaces what was typed meanwhile")
            << std::vector{Radio("144.300"), Silent("IO error"),
                           Type(Act::TypeFrequency, "144.305"), kLeaveFrequency, Radio("144.300")}
            << with("144.300", "59") << 3;
        QTest::newRow("back after silence, still typing in FREQ: the operator's text stays")
            << std::vector{Radio("144.300"), Silent("IO error"),
                           Type(Act::TypeFrequency, "144.305"), Radio("144.300")}
            << with("144.305", "59") << 3;
        QTest::newRow("a silent radio leaves FREQ as typed at the next contact")
            << std::vector{Radio("144.300", RadioMode::Cw), Silent("IO error"),
                           Type(Act::TypeFrequency, "432.1"), Type(Act::TypeReport, "57"),
                           kRowReady}
            << Shown{"432.1", "599", silent.status, silent.description} << 2;
    }
    void rowFollowsTheRadio() {
        QFETCH(std::vector<Step>, steps);
        QFETCH(Shown, shown);
        QFETCH(int, statusesTold);
        RowOnPage row;
        for (const Step& step : steps)
            row.take(step);
        QCOMPARE(row.shown().frequency, shown.frequency);
        QCOMPARE(row.shown().report, shown.report);
        QCOMPARE(row.shown().status, shown.status);
        QCOMPARE(row.shown().description, shown.description);
        QCOMPARE(row.statusesTold(), statusesTold);
    }

    // An answer that changes nothing writes nothing, so a field the operator is in is never
    // disturbed; a mode's report goes only into an RPT that holds the report offered before (an
    // empty one is a page whose log has not begun: BEGIN offers the report).
    void onlyChangesAreWritten() {
        const RadioAnswer answer{{true, kAnswering}, RadioReading{"144.300", RadioMode::Other}};
        const RadioAnswer cw{{true, kAnswering}, RadioReading{"144.300", RadioMode::Cw}};
        for (const std::string_view reportHeld : {"", "59"}) {
            RadioState state;
            RadioRow row("frequency", state);
            QCOMPARE(row.hear(answer, "59"), (RadioRowView{"144.300", std::nullopt, kAnswering,
                                                           "frequency, " + kAnswering}));
            QCOMPARE(row.hear(answer, "59"), RadioRowView{});
            QCOMPARE(row.hear(cw, reportHeld).report,
                     reportHeld.empty() ? std::nullopt : std::optional<std::string>("599"));
        }
    }

    // A row that starts following a radio heard since start-up (the entry page is built at the
    // first BEGIN): the whole state at once, RPT left to BEGIN's offer, then the ready row.
    void aLateRowTakesTheWholeState() {
        RadioState state;
        state.hear({{true, kAnswering}, RadioReading{"144.300", RadioMode::Other}});
        state.hear({{true, kAnswering}, RadioReading{"144.300", RadioMode::Cw}});
        RadioRow row("frequency", state);
        QCOMPARE(row.readSoFar(""),
                 (RadioRowView{"144.300", std::nullopt, kAnswering, "frequency, " + kAnswering}));
        QCOMPARE(row.rowReady(), (RadioRowView{"144.300", "599", std::nullopt, std::nullopt}));

        RadioState silent;
        silent.hear({{false, "radio not answering: IO error"}, {}});
        RadioRow silentRow("frequency", silent);
        QCOMPARE(silentRow.readSoFar(""),
                 (RadioRowView{std::nullopt, std::nullopt, "radio not answering: IO error",
                               "frequency, radio not answering: IO error"}));
        QCOMPARE(silentRow.rowReady(), RadioRowView{});
    }
};

QTEST_APPLESS_MAIN(RadioRowTest)
#include "radio_row_test.moc"
