// SPDX-License-Identifier: GPL-3.0-or-later
// Both pages on a 1280 x 800 screen scaled to 125 % (the font DPI raised to 120): the designed
// places would put the entry page's buttons and the set-up page's EXIT off the screen, so the
// pages are moved, never resized, to lie on it. Runs on the offscreen platform.
#include "support/page_test_fixture.h"
#include "support/program_pages.h"
#include "ui/page_placement.h"
#include "ui/scrolled_page.h"
#include "ui/window_beside.h"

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

    // Where the map's window opens for a page's frame: beside it at its size where there is
    // room, else narrowed on the roomier side, else over the page below the part kept clear.
    void frameBesidePage_data() {
        QTest::addColumn<QRect>("page");
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QRect>("placed");

        const QSize wanted(760, 640);
        const QRect page(231, 134, 964, 630);
        QTest::addColumn<QSize>("wanted");
        QTest::newRow("room on the right")
            << page << QRect(0, 0, 1960, 1080) << QRect(1195, 134, 760, 640) << wanted;
        QTest::newRow("room on the left only")
            << QRect(900, 100, 964, 630) << QRect(0, 0, 1920, 1080) << QRect(140, 100, 760, 640)
            << wanted;
        QTest::newRow("kept within the area's height")
            << QRect(231, 500, 964, 530) << QRect(0, 0, 1960, 1080) << QRect(1195, 440, 760, 640)
            << wanted;
        QTest::newRow("narrowed to the roomier side")
            << page << QRect(0, 0, 1920, 1080) << QRect(1195, 134, 725, 640) << wanted;
        QTest::newRow("no room beside: below the part kept clear, at the right edge")
            << page << QRect(0, 0, 1280, 1024) << QRect(520, 430, 760, 594) << wanted;
        QTest::newRow("a small screen: below the part kept clear")
            << QRect(0, 0, 1024, 600) << QRect(0, 0, 1024, 600) << QRect(264, 296, 760, 304)
            << wanted;
        QTest::newRow("too small for that: the area's bottom right corner")
            << QRect(0, 0, 800, 480) << QRect(0, 0, 800, 480) << QRect(40, 0, 760, 480) << wanted;
    }
    void frameBesidePage() {
        QFETCH(QRect, page);
        QFETCH(QRect, available);
        QFETCH(QRect, placed);
        QFETCH(QSize, wanted);
        const BesideRequest request{page, available, wanted, QSize(400, 300), page.top() + 296};
        QCOMPARE(FrameBesidePage(request), placed);
        QVERIFY(available.contains(FrameBesidePage(request)));
    }

    // The entry page's window on a free area: the page's size where it fits, else the area's,
    // with room for the scroll bar the cut direction needs where the area has it.
    void scrolledWindowSize_data() {
        QTest::addColumn<QSize>("available");
        QTest::addColumn<QSize>("frame");
        QTest::addColumn<QSize>("window");
        QTest::newRow("fits") << QSize(1366, 768) << QSize(2, 27) << QSize(964, 630);
        QTest::newRow("fits exactly") << QSize(964, 630) << QSize(0, 0) << QSize(964, 630);
        QTest::newRow("too low: the area's height, a bar's width more")
            << QSize(1024, 600) << QSize(0, 0) << QSize(978, 600);
        QTest::newRow("too low, framed") << QSize(1024, 600) << QSize(2, 27) << QSize(978, 573);
        QTest::newRow("too low, no room for the bar: both bars")
            << QSize(970, 600) << QSize(0, 0) << QSize(970, 600);
        QTest::newRow("too narrow: the area's width, a bar's height more")
            << QSize(800, 1000) << QSize(0, 0) << QSize(800, 644);
        QTest::newRow("too small both ways") << QSize(640, 480) << QSize(0, 0) << QSize(640, 480);
    }
    void scrolledWindowSize() {
        QFETCH(QSize, available);
        QFETCH(QSize, frame);
        QFETCH(QSize, window);
        QCOMPARE(ScrolledWindowSize(QSize(964, 630), available, frame, 14), window);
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
