// SPDX-License-Identifier: GPL-3.0-or-later
// A multi-band entry on the real pages: the set-up page's choice of contest rules, SER NO
// following the band FREQ is on, the worked-before line under the known locator as STATION is
// typed, and a duplicate on its band logged with a notice that leaves the focus where it is.
#include "support/hamlib_daemon.h"
#include "support/page_test_fixture.h"
#include "support/program_pages.h"
#include "ui/duplicate_notice.h"

#include <QComboBox>
#include <QLabel>

using namespace tessarin;
using namespace tessarin::testing;

namespace {

// Hamlib's simulated radio behind rigctld, its dial turned by a second client.
class SimulatedRadio : public HamlibDaemon {
public:
    SimulatedRadio() : HamlibDaemon("rigctld", "rigctl", {"-m", "1"}, {"f"}) {}

    bool tune(qint64 hertz) const { return control({"F", QString::number(hertz)}); }
};

const QStringList kHeader{"IARU UHF", "E71W", "SO", "Ann", "Zagreb", "a@b.c", "2019", "JN95"};

} // namespace

class BandEntryPageTest : public PageTest {
    Q_OBJECT

    QComboBox* rulesChoice() { return child<QComboBox>(pages_->setup, "RulesChoice"); }
    QLabel* workedLine() { return child<QLabel>(pages_->entry, "WorkedBefore"); }
    DuplicateNotice* notice() {
        return pages_->entry.window()->findChild<DuplicateNotice*>("DuplicateNotice");
    }
    bool stationMarked() {
        return pages_->edit("Edit4")->testAttribute(Qt::WA_SetPalette) &&
               pages_->edit("Edit4")->palette().color(QPalette::Base) != QColor(Qt::white);
    }

    // Chosen from the keyboard: Alt+R to the choice, Down to the IARU rules.
    void chooseIaruRules() {
        QTest::keyClick(&pages_->setup, Qt::Key_R, Qt::AltModifier);
        QCOMPARE(QApplication::focusWidget(), rulesChoice());
        QTest::keyClick(rulesChoice(), Qt::Key_Down);
        QCOMPARE(rulesChoice()->currentText(),
                 QString("IARU Region 1 VHF/UHF/SHF: each station once per band"));
    }

private Q_SLOTS:
    // Nothing chosen: one log, a station once in it, no worked-before line, the refusal as ever.
    void theDefaultIsTodaysLog() {
        QCOMPARE(rulesChoice()->accessibleName(), QString("contest rules"));
        QCOMPARE(rulesChoice()->currentText(), QString("Every station once in the log"));
        QVERIFY(pages_->begin(kHeader));
        ENTER(*pages_, {"144.300", "HG1Z", {}, "59 001", "KN22DF", "", {}, {}});
        pages_->type({"432.200", "HG1Z", {}, "59 002", "KN22DF", "", {}, {}});
        QCOMPARE(pages_->text("Edit1"), QString("002"));
        QVERIFY(stationMarked());
        QCOMPARE(workedLine()->text(), QString());
        const SeenDialog seen = answerDialog(pressKey(Qt::Key_Return),
                                             [this] { pages_->click(pages_->entry, "Button2"); });
        QCOMPARE(seen.text, QString("DUPLICATE CONTACT"));
    }

    // iaru-r1: SER NO follows FREQ as it is typed, the worked-before line follows STATION key by
    // key and is read with its description, STATION is marked only on a band it was worked on,
    // and the duplicate is logged with a notice that takes no focus, its line marked.
    void perBandEntry() {
        chooseIaruRules();
        QVERIFY(pages_->begin(kHeader));
        ENTER(*pages_, {"144.300", "HG1Z", {}, "59 001", "KN22DF", "", {}, {}});
        pages_->typeInto(pages_->edit("Edit3"), "432.200");
        QCOMPARE(pages_->text("Edit1"), QString("001"));
        pages_->typeInto(pages_->edit("Edit3"), "144.300");
        QCOMPARE(pages_->text("Edit1"), QString("002"));
        pages_->typeInto(pages_->edit("Edit3"), "432.200");
        pages_->typeInto(pages_->edit("Edit4"), "hg1");
        QCOMPARE(workedLine()->text(), QString());
        QTest::keyClick(pages_->edit("Edit4"), Qt::Key_Z);
        QCOMPARE(workedLine()->text(), QString("worked on 144 MHz (001)"));
        QVERIFY(pages_->edit("Edit4")->accessibleDescription().contains("worked on 144 MHz (001)"));
        QVERIFY(!stationMarked());
        ENTER(*pages_, {"432.200", "hg1z", {}, "59 003", "KN22DF", "", {}, {}});
        QCOMPARE(pages_->text("Edit2"), QString("001"));

        pages_->type({"144.310", "HG1Z", {}, "59 004", "KN22DF", "", {}, {}});
        QCOMPARE(workedLine()->text(), QString("worked on 144 MHz (001), 432 MHz (001)"));
        QVERIFY(stationMarked());
        QCOMPARE(pages_->text("Edit1"), QString("002"));
        ENTER(*pages_, {"144.310", "HG1Z", {}, "59 004", "KN22DF", "", {}, {}});
        QCOMPARE(pages_->text("Edit2"), QString("002"));
        QVERIFY(notice() && notice()->isVisible());
        QCOMPARE(notice()->text(),
                 QString("DUPLICATE CONTACT: logged without points, first worked as 001"));
        // Long enough for a window that would take the activation to have taken it.
        QTest::qWait(100);
        QCOMPARE(QApplication::focusWidget(), pages_->edit("Edit4"));
        QCOMPARE(QApplication::activeWindow(), pages_->entry.window());
        QVERIFY(pages_->edit("Edit4")->accessibleDescription().contains(
            "DUPLICATE CONTACT: logged without points, first worked as 001"));
        ContactList& list = *pages_->list();
        QCOMPARE(list.count(), 3);
        QVERIFY(list.line(2).contains("DUPE 0 pts"));
        QVERIFY(!list.line(0).contains("DUPE"));
        QCOMPARE(pages_->text("Edit1"), QString("003"));
        // The radio puts its frequency into FREQ as text, not as keys: SER NO follows it too.
        pages_->edit("Edit3")->setText(QStringLiteral("1296200"));
        QCOMPARE(pages_->text("Edit1"), QString("001"));
    }

    // With a radio: SER NO and STATION's mark follow the band the dial is turned to, between
    // two contacts and while a call is typed.
    void serialFollowsTheRadiosBand() {
        SimulatedRadio radio;
        QVERIFY(radio.start());
        QVERIFY(radio.tune(144300000));
        pages_.reset();
        pages_ = std::make_unique<ProgramPages>(RigOptions{2, radio.address().toStdString(), {}});
        QVERIFY(QTest::qWaitForWindowActive(&pages_->setup));
        chooseIaruRules();
        QVERIFY(pages_->begin(kHeader));
        QTRY_COMPARE(pages_->text("Edit3"), QStringLiteral("144.300"));
        pages_->typeInto(pages_->edit("Edit4"), "HG1Z");
        QTest::keyClick(pages_->edit("Edit4"), Qt::Key_Return);
        QTRY_COMPARE(pages_->text("Edit12"), QStringLiteral("HG1Z"));
        QCOMPARE(pages_->text("Edit1"), QString("002"));
        QVERIFY(radio.tune(432200000));
        QTRY_COMPARE(pages_->text("Edit3"), QStringLiteral("432.200"));
        QCOMPARE(pages_->text("Edit1"), QString("001"));
        pages_->typeInto(pages_->edit("Edit4"), "HG1Z");
        QVERIFY(!stationMarked());
        QCOMPARE(workedLine()->text(), QString("worked on 144 MHz (001)"));
        QVERIFY(radio.tune(144310000));
        QTRY_COMPARE(pages_->text("Edit1"), QString("002"));
        QVERIFY(stationMarked());
        pages_.reset();
    }
};

QTEST_MAIN(BandEntryPageTest)
#include "band_entry_page_test.moc"
