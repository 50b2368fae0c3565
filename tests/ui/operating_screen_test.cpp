// SPDX-License-Identifier: GPL-3.0-or-later
// The entry page as an operator meets it on common screens, on its real widgets: the UTC clock
// and the radio's line in the page's free space, the DUPLICATE CONTACT box wide enough for its
// caption, and the page within the screen's free area, scrolled where the screen is too small
// for it, so that every control stays reachable. Registered for a 1366 x 768 and a 1024 x 600
// screen, in a time zone far from UTC.
#include "support/caption_ink.h"
#include "support/page_test_fixture.h"
#include "support/program_pages.h"

#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QStyle>

using namespace tessarin;
using namespace tessarin::testing;

namespace {

QRect AvailableArea() {
    return QGuiApplication::primaryScreen()->availableGeometry();
}

QString Where(const QRect& r) {
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// Where the control shows within the page's window, in the window's coordinates.
QRect InWindow(const QWidget* control) {
    return QRect(control->mapTo(control->window(), QPoint(0, 0)), control->size());
}

// The part of the page's window that shows the page: the window but for its scroll bars.
QRect ShownPart(QWidget& page) {
    auto* area = page.findChild<QScrollArea*>("PageScrollArea");
    return area ? QRect(area->viewport()->mapTo(&page, QPoint(0, 0)), area->viewport()->size())
                : page.rect();
}

// Every control the operator uses: the fields, the buttons and the list, and the score line.
QList<QWidget*> Controls(QWidget& page) {
    QList<QWidget*> controls;
    for (QWidget* control : page.findChildren<QWidget*>()) {
        const bool used =
            qobject_cast<QLineEdit*>(control) || qobject_cast<QAbstractButton*>(control) ||
            control->objectName() == "ListBox2" || control->objectName() == "ScoreLine";
        if (used && control->isVisibleTo(&page))
            controls << control;
    }
    return controls;
}

// Whether each corner of the control can be brought into view, as the operator does with the
// page's scroll bars, and then lies on the screen. A control wider than a small window (the
// list, the score line) is seen end by end.
bool Reachable(QWidget& page, QWidget* control) {
    auto* area = page.findChild<QScrollArea*>("PageScrollArea");
    const QRect inside = control->rect().adjusted(2, 2, -2, -2);
    for (const QPoint corner :
         {inside.topLeft(), inside.topRight(), inside.bottomLeft(), inside.bottomRight()}) {
        if (area) {
            const QPoint at = control->mapTo(area->widget(), corner);
            area->ensureVisible(at.x(), at.y(), 8, 8);
        }
        if (!ShownPart(page).contains(control->mapTo(&page, corner)) ||
            !AvailableArea().contains(control->mapToGlobal(corner)))
            return false;
    }
    return true;
}

} // namespace

class OperatingScreenTest : public PageTest {
    Q_OBJECT

private Q_SLOTS:
    // HH:MM:SS in UTC, not in the computer's time zone (five and three quarter hours off here),
    // moving on every second, read by its name; a label in the free space given to it.
    void clockShowsUtc() {
        QVERIFY(QDateTime::currentDateTime().offsetFromUtc() != 0);
        QVERIFY(pages_->begin());
        auto* clock = child<QLabel>(pages_->entry, "UtcClock");
        QVERIFY(clock->isVisible());
        QCOMPARE(clock->accessibleName(), QStringLiteral("UTC time"));
        QCOMPARE(clock->geometry(), QRect(16, 28, 130, 17));
        // The clock shows the second of its last tick: the time now or, when the second has
        // just turned and the tick is still to come, the one before; never a local time.
        const auto checkShowsUtcNow = [](const QString& shown) {
            QVERIFY(QRegularExpression("^\\d\\d:\\d\\d:\\d\\d$").match(shown).hasMatch());
            const QTime now = QDateTime::currentDateTimeUtc().time();
            const int behind = (QTime::fromString(shown, "HH:mm:ss").secsTo(now) + 86400) % 86400;
            QVERIFY2(behind <= 1, qPrintable(shown + " at " + now.toString("HH:mm:ss")));
        };
        const QString shown = clock->text();
        checkShowsUtcNow(shown);
        QTRY_VERIFY_WITH_TIMEOUT(clock->text() != shown, 1500);
        checkShowsUtcNow(clock->text());
        QVERIFY2(ShowsWholeCaption(*clock), "clock cut off");
    }

    // Without a radio named, nothing of a radio shows; the lines cover no control of the page.
    void radioLineOnlyWithARadio() {
        QVERIFY(pages_->begin());
        auto* line = child<QLabel>(pages_->entry, "RadioLine");
        QVERIFY(!line->isVisible());
        QCOMPARE(line->accessibleName(), QStringLiteral("radio"));
        QCOMPARE(line->geometry(), QRect(16, 48, 260, 17));
        for (const char* name : {"UtcClock", "RadioLine"}) {
            const QWidget* added = child<QWidget>(pages_->entry, name);
            for (const QObject* other : added->parentWidget()->children()) {
                const auto* widget = qobject_cast<const QWidget*>(other);
                if (widget && widget != added && !widget->objectName().isEmpty())
                    QVERIFY2(!widget->geometry().intersects(added->geometry()),
                             qPrintable(QString(name) + " covers " + widget->objectName()));
            }
        }
    }

    // The box's frame has room for the program's title beside the frame's buttons, as a window
    // manager draws it: a box only as wide as "DUPLICATE CONTACT" cut the title off.
    void duplicateBoxHoldsItsCaption() {
        QVERIFY(pages_->begin());
        ENTER(*pages_, {"144.300", "9A4V", {}, "59001", "JN95KI", {}, {}, {}});
        pages_->typeInto(pages_->edit("Edit4"), "9A4V");
        const SeenDialog seen = answerDialog(pressKey(Qt::Key_Return),
                                             [&] { pages_->click(pages_->entry, "Button3"); });
        QCOMPARE(seen.text, QStringLiteral("DUPLICATE CONTACT"));
        const QString caption = seen.caption;
        const int width = seen.frame.width();
        QCOMPARE(caption, kTitle);
        // The caption in bold beside a window menu, a close box and one more button of 32
        // pixels each, as the common desktops' title bars have them.
        QFont titleFont = QApplication::font("QMdiSubWindowTitleBar");
        titleFont.setBold(true);
        const int needed = QFontMetrics(titleFont).horizontalAdvance(caption) + 3 * 32 + 16;
        QVERIFY2(width >= needed, qPrintable(QStringLiteral("%1 < %2").arg(width).arg(needed)));
    }

    // On the screen's free area, its top left where it fits; every control can be brought into
    // view, by the keyboard's focus too, and the whole list and the score line can be seen.
    void pageFitsTheScreen() {
        QVERIFY(pages_->begin());
        EntryPage& page = pages_->entry;
        // (A window manager frames the window a moment after it shows.)
        QTRY_VERIFY2(AvailableArea().contains(page.frameGeometry()),
                     qPrintable(Where(page.frameGeometry())));
        const bool fits = AvailableArea().height() >= 630 && AvailableArea().width() >= 964;
        if (fits)
            QCOMPARE(page.size(), QSize(964, 630));
        for (QWidget* control : Controls(page))
            QVERIFY2(Reachable(page, control), qPrintable(control->objectName()));
        auto* area = page.findChild<QScrollArea*>("PageScrollArea");
        QVERIFY(area);
        // Only the bar the screen makes needed: a page too low for it scrolls up and down.
        const int bar = page.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &page);
        QTRY_COMPARE(area->horizontalScrollBar()->isVisible(),
                     AvailableArea().width() < 964 + (fits ? 0 : bar));
        QCOMPARE(area->verticalScrollBar()->isVisible(), !fits);
        // Tab goes round the page's controls as before, never into its scroll bars, and brings
        // each control it enters into view, from wherever the page was scrolled to.
        area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
        QLineEdit* frequency = pages_->edit("Edit3");
        QTest::mouseClick(frequency, Qt::LeftButton);
        QSet<QWidget*> entered;
        for (int press = 0; press < 40; ++press) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* now = QApplication::focusWidget();
            QVERIFY(now && page.isAncestorOf(now) && !qobject_cast<QScrollBar*>(now));
            entered << now;
            const QRect shown = InWindow(now);
            if (shown.width() <= ShownPart(page).width() &&
                shown.height() <= ShownPart(page).height())
                QVERIFY2(ShownPart(page).contains(shown), qPrintable(now->objectName()));
        }
        QVERIFY(entered.contains(frequency) && entered.contains(pages_->button(page, "Button4")));
        // The layout itself is as it was.
        QCOMPARE(child<QWidget>(page, "ListBox2")->geometry(), QRect(16, 296, 913, 289));
        QCOMPARE(child<QWidget>(page, "Button2")->geometry(), QRect(808, 168, 105, 25));
    }

    // A window the operator makes smaller scrolls, with every button still reachable.
    void smallerWindowScrolls() {
        QVERIFY(pages_->begin());
        EntryPage& page = pages_->entry;
        page.resize(480, 320);
        QTRY_COMPARE(page.size(), QSize(480, 320));
        auto* area = page.findChild<QScrollArea*>("PageScrollArea");
        QVERIFY(area);
        QTRY_VERIFY(area->verticalScrollBar()->isVisible() &&
                    area->horizontalScrollBar()->isVisible());
        for (QWidget* control : Controls(page))
            QVERIFY2(Reachable(page, control), qPrintable(control->objectName()));

        // ENTER CONTACT, scrolled to at the page's right: the cursor goes to STATION for the
        // next call, and the page scrolls back to show it whole.
        pages_->type({"144.300", "LZ6Z", {}, "59001", "KN13OL", {}, {}, {}});
        QWidget* enter = pages_->button(page, "Button2");
        QVERIFY(Reachable(page, enter));
        QTest::mouseClick(enter, Qt::LeftButton);
        QLineEdit* station = pages_->edit("Edit4");
        QTRY_COMPARE(QApplication::focusWidget(), station);
        QCOMPARE(pages_->text("Edit12"), QStringLiteral("LZ6Z"));
        QVERIFY(ShownPart(page).contains(InWindow(station)));
    }
};

QTEST_MAIN(OperatingScreenTest)
#include "operating_screen_test.moc"
