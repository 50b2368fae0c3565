// SPDX-License-Identifier: GPL-3.0-or-later
// Both pages on a 1280 x 800 screen scaled to 125 % (the font DPI raised to 120): the designed
// places would put the entry page's buttons and the set-up page's EXIT off the screen, so the
// pages are moved, never resized, to lie on it. Runs on the offscreen platform.
#include "support/page_test_fixture.h"
#include "support/program_pages.h"
#include "ui/page_placement.h"

#include <QScreen>

using namespace tessarin;
using namespace tessarin::testing;

namespace {

QRect AvailableArea() {
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// Every pixel of the window, its frame included, is on the screen.
bool LiesOnTheScreen(const QWidget& window) {
    return AvailableArea().contains(window.frameGeometry());
}

} // namespace

class PagePlacementTest : public PageTest {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        enterWorkDir();
        // 1280 x 800 pixels at 125 % leave 1024 x 640 for the pages, laid out at 100 %.
        QCOMPARE(AvailableArea().size(), QSize(1024, 640));
    }

    void fittedPosition_data() {
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QPoint>("fitted");

        const QRect screen(0, 0, 1024, 640);
        QTest::newRow("fits: stays") << QRect(231, 4, 700, 600) << screen << QPoint(231, 4);
        QTest::newRow("fits exactly: stays") << QRect(0, 0, 1024, 640) << screen << QPoint(0, 0);
        QTest::newRow("past the right edge: moved left")
            << QRect(227, 110, 874, 504) << screen << QPoint(150, 110);
        QTest::newRow("past the right and the bottom: moved left and up")
            << QRect(231, 134, 968, 634) << screen << QPoint(56, 6);
        QTest::newRow("left of and above the area: moved right and down")
            << QRect(-40, -10, 400, 300) << QRect(0, 30, 1024, 610) << QPoint(0, 30);
        QTest::newRow("wider than the area: its left edge")
            << QRect(300, 100, 1100, 400) << screen << QPoint(0, 100);
        QTest::newRow("taller than the area: its top edge")
            << QRect(300, 100, 400, 700) << screen << QPoint(300, 0);
        QTest::newRow("larger than the area: its top left corner")
            << QRect(231, 134, 1205, 788) << QRect(0, 24, 1024, 616) << QPoint(0, 24);
        QTest::newRow("on a second screen to the right")
            << QRect(1280 + 231, 134, 968, 634) << QRect(1280, 0, 1024, 640)
            << QPoint(1280 + 56, 6);
    }
    void fittedPosition() {
        QFETCH(QRect, frame);
        QFETCH(QRect, available);
        QFETCH(QPoint, fitted);
        QCOMPARE(FittedFramePosition(frame, available), fitted);
    }

    void setupPageIsMovedOntoTheScreen() {
        QCOMPARE(pages_->setup.size(), QSize(870, 500));
        QVERIFY2(LiesOnTheScreen(pages_->setup),
                 qPrintable(QStringLiteral("frame at %1, %2")
                                .arg(pages_->setup.frameGeometry().x())
                                .arg(pages_->setup.frameGeometry().y())));
        // Moved no further than it takes: its top stays where it was laid out.
        QCOMPARE(pages_->setup.pos().y(), 110);
    }

    void entryPageIsMovedOntoTheScreen() {
        QVERIFY(pages_->begin());
        QCOMPARE(pages_->entry.size(), QSize(964, 630));
        QVERIFY(LiesOnTheScreen(pages_->entry));
        for (const char* button : {"Button1", "Button2", "Button3", "Button4"}) {
            QWidget* control = pages_->button(pages_->entry, button);
            const QRect onScreen(control->mapToGlobal(QPoint(0, 0)), control->size());
            QVERIFY2(AvailableArea().contains(onScreen), button);
        }

        // It stays on the screen when a later BEGIN shows it again.
        QVERIFY(pages_->leaveWithYes());
        QVERIFY(LiesOnTheScreen(pages_->setup));
        QVERIFY(pages_->begin());
        QVERIFY(LiesOnTheScreen(pages_->entry));
    }
};

// Its own main(): QTEST_MAIN would set Qt::AA_Use96Dpi, which holds fonts at 96 DPI whatever
// QT_FONT_DPI (set by CTest, with the screen) says, and so would undo the 125 % scaling.
int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    PagePlacementTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "page_placement_test.moc"
