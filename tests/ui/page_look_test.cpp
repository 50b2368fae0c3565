// SPDX-License-Identifier: GPL-3.0-or-later
// Both pages on a desktop with a dark theme, on their real widgets: they follow it, every text
// stays readable against its background, measured on the painted pixels, and the layout's
// coloured caption keeps its hue. The dark palette is the application's before the pages are
// made, as a desktop theme sets it; a desktop that changes its scheme while the program runs is
// followed both ways. On a desktop with a font of its own the pages keep theirs and leave the
// desktop's as they were.
#include "support/page_test_fixture.h"
#include "support/program_pages.h"
#include "ui/page_font.h"

#include <QFontInfo>
#include <QHash>
#include <QPainter>
#include <QScopeGuard>
#include <QStyle>
#include <QStyleOptionButton>
#include <algorithm>
#include <cmath>

using namespace tessarin;
using namespace tessarin::testing;

namespace {

// A dark desktop theme's palette, every role set.
QPalette DarkThemePalette() {
    const QColor window(49, 54, 59), text(239, 240, 241), base(35, 38, 41);
    QPalette dark(text, window, QColor(64, 70, 76), QColor(30, 33, 36), QColor(43, 47, 51), text,
                  Qt::white, base, window);
    dark.setColor(QPalette::Highlight, QColor(61, 174, 233));
    dark.setColor(QPalette::HighlightedText, QColor(252, 252, 252));
    dark.setColor(QPalette::AlternateBase, window);
    dark.setColor(QPalette::PlaceholderText, QColor(161, 169, 177));
    return dark;
}

double Luminance(QRgb pixel) {
    const auto linear = [](int channel) {
        const double c = channel / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(qRed(pixel)) + 0.7152 * linear(qGreen(pixel)) +
           0.0722 * linear(qBlue(pixel));
}

double Contrast(QRgb a, QRgb b) {
    const double lighter = std::max(Luminance(a), Luminance(b));
    const double darker = std::min(Luminance(a), Luminance(b));
    return (lighter + 0.05) / (darker + 0.05);
}

struct Colours {
    QRgb background;   // the colour most pixels of the area have
    QRgb strongestInk; // the pixel that stands out most from it
    QRgb commonestInk; // the colour most pixels have that are not background: the text colour
};

Colours ColoursIn(const QImage& image, const QRect& area) {
    QHash<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[image.pixel(x, y)];
    const auto byCount = [](const auto& a, const auto& b) { return a.second < b.second; };
    Colours colours{};
    colours.background =
        std::max_element(counts.constKeyValueBegin(), counts.constKeyValueEnd(), byCount)->first;
    colours.strongestInk = colours.background;
    for (auto it = counts.constKeyValueBegin(); it != counts.constKeyValueEnd(); ++it) {
        if (Contrast(it->first, colours.background) >
            Contrast(colours.strongestInk, colours.background))
            colours.strongestInk = it->first;
    }
    counts.remove(colours.background);
    colours.commonestInk = counts.isEmpty() ? colours.background
                                            : std::max_element(counts.constKeyValueBegin(),
                                                               counts.constKeyValueEnd(), byCount)
                                                  ->first;
    return colours;
}

// The selected part of a field's text, in the field's coordinates.
QRect SelectionArea(const QLineEdit* field) {
    const QRect cursor = field->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    const QRect anchor = field->inputMethodQuery(Qt::ImAnchorRectangle).toRect();
    return QRect(QPoint(std::min(cursor.left(), anchor.left()) + 1, cursor.top() + 1),
                 QPoint(std::max(cursor.left(), anchor.left()) - 1, cursor.bottom() - 1));
}

// Where a control's text stands, in the control's coordinates, away from frames and the
// radio button's dot.
QRect TextArea(QWidget* control) {
    QStyle* style = control->style();
    if (auto* field = qobject_cast<QLineEdit*>(control)) {
        QStyleOptionFrame option;
        option.initFrom(field);
        option.lineWidth = style->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, field);
        return style->subElementRect(QStyle::SE_LineEditContents, &option, field);
    }
    if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        const bool radio = qobject_cast<QRadioButton*>(button);
        return style->subElementRect(radio ? QStyle::SE_RadioButtonContents
                                           : QStyle::SE_PushButtonContents,
                                     &option, button);
    }
    if (auto* list = qobject_cast<QAbstractScrollArea*>(control))
        return list->viewport()->geometry();
    return control->contentsRect();
}

bool HoldsText(QWidget* control) {
    if (auto* label = qobject_cast<QLabel*>(control))
        return !label->text().isEmpty();
    if (auto* field = qobject_cast<QLineEdit*>(control))
        return !field->text().isEmpty();
    return qobject_cast<QAbstractButton*>(control) || qobject_cast<QAbstractScrollArea*>(control);
}

} // namespace

class PageLookTest : public PageTest {
    Q_OBJECT

private:
    // The contrast of every text of the page with its background, as painted: each control's
    // text, the selected text of each field and the first line of the list, which the test
    // selects.
    void checkEveryTextReadable(QWidget& page) {
        const QImage painted = page.grab().toImage();
        QList<std::pair<QString, QRect>> areas;
        for (QWidget* control : page.findChildren<QWidget*>()) {
            if (!control->isVisible() || !HoldsText(control) ||
                control->objectName() == QStringLiteral("Panel1") ||
                control->objectName() == QStringLiteral("PageScrollArea"))
                continue;
            const QPoint onPage = control->mapTo(&page, QPoint(0, 0));
            const auto* field = qobject_cast<QLineEdit*>(control);
            if (field && field->hasSelectedText())
                areas.append(
                    {control->objectName() + " selected", SelectionArea(field).translated(onPage)});
            else
                areas.append({control->objectName(), TextArea(control).translated(onPage)});
            if (auto* list = qobject_cast<QAbstractScrollArea*>(control)) {
                const QRect firstLine(0, 0, list->viewport()->width() / 3,
                                      list->fontMetrics().height());
                areas.append({control->objectName() + " selected line",
                              firstLine.translated(list->viewport()->mapTo(&page, QPoint(0, 0)))});
            }
        }
        for (const auto& [name, area] : areas) {
            const Colours colours = ColoursIn(painted, area & painted.rect());
            const double contrast = Contrast(colours.strongestInk, colours.background);
            QVERIFY2(contrast >= 4.5, qPrintable(QStringLiteral("%1: %2 on %3, %4:1")
                                                     .arg(name, QColor(colours.strongestInk).name(),
                                                          QColor(colours.background).name())
                                                     .arg(contrast, 0, 'f', 1)));
        }
        QVERIFY(areas.size() > 10);
    }

private Q_SLOTS:
    void initTestCase() {
        enterWorkDir();
        // As a dark desktop theme does, before any page exists. (No environment variable sets a
        // palette on the offscreen platform.)
        QApplication::setPalette(DarkThemePalette());
    }

    void setupPageReadable() {
        QVERIFY(QApplication::palette().color(QPalette::Window).lightness() < 80);
        pages_->typeInto(pages_->setupEdit("Edit20"), QStringLiteral("VHF Contest"));
        pages_->typeInto(pages_->setupEdit("Edit21"), QStringLiteral("G4ABC"));
        // Selected text, as a field entered with Tab shows it.
        pages_->setupEdit("Edit21")->selectAll();
        checkEveryTextReadable(pages_->setup);
        if (QTest::currentTestFailed())
            return;

        // The desktop's dark page, with the layout's red caption lightened to read on it.
        const QImage painted = pages_->setup.grab().toImage();
        auto* panel = child<QLabel>(pages_->setup, "Panel1");
        const Colours caption = ColoursIn(painted, panel->contentsRect().translated(panel->pos()));
        const QColor window = DarkThemePalette().color(QPalette::Window);
        QCOMPARE(QColor(caption.background), window);
        const QColor ink = QColor(caption.commonestInk).toHsl();
        QVERIFY2((ink.hslHue() <= 10 || ink.hslHue() >= 350) && ink.hslSaturation() > 150,
                 qPrintable(ink.name()));
        QVERIFY(Contrast(caption.commonestInk, caption.background) >= 4.5);
        QCOMPARE(QColor(painted.pixel(10, 10)), window);
    }

    // Turned dark while the program runs, and light again: the pages follow at once, back to
    // the layout's silver and red.
    void pagesFollowTheDesktopChangingItsScheme() {
        const QPalette light(Qt::black, QColor(239, 239, 239));
        const auto putBack = qScopeGuard([] { QApplication::setPalette(DarkThemePalette()); });
        QApplication::setPalette(light);
        const auto windowColour = [](QWidget& page) {
            return QColor(page.grab().toImage().pixel(10, 10));
        };
        QCOMPARE(windowColour(pages_->setup), QColor(192, 192, 192));
        QCOMPARE(child<QLabel>(pages_->setup, "Panel1")->palette().color(QPalette::WindowText),
                 QColor(Qt::red));
        QApplication::setPalette(DarkThemePalette());
        QCOMPARE(windowColour(pages_->setup), DarkThemePalette().color(QPalette::Window));
        QCOMPARE(windowColour(pages_->entry), DarkThemePalette().color(QPalette::Window));
        QApplication::setPalette(light);
        QCOMPARE(windowColour(pages_->setup), QColor(192, 192, 192));
        QCOMPARE(child<QLabel>(pages_->setup, "Panel1")->palette().color(QPalette::WindowText),
                 QColor(Qt::red));
    }

    void entryPageReadable() {
        QVERIFY(pages_->begin());
        ENTER(*pages_, {"144300", "YT0B", "57", "0002", "KN04GL", "loud", {}, {}});
        ENTER(*pages_, {"144300", "YU4ZZ", "57", "0007", "JN94US", {}, {}, {}});
        pages_->typeInto(pages_->edit("Edit4"), QStringLiteral("9A0V"));
        pages_->edit("Edit4")->selectAll();
        // A line of the list selected, too.
        QTest::mouseClick(pages_->list()->viewport(), Qt::LeftButton, {}, QPoint(20, 4));
        checkEveryTextReadable(pages_->entry);
        if (QTest::currentTestFailed())
            return;

        // The layout's black text is the desktop's light text, on the desktop's window.
        const QImage painted = pages_->entry.grab().toImage();
        auto* heading = child<QLabel>(pages_->entry, "Label9");
        const Colours colours =
            ColoursIn(painted, heading->contentsRect().translated(heading->pos()));
        QCOMPARE(QColor(colours.background), DarkThemePalette().color(QPalette::Window));
        QVERIFY2(QColor(colours.strongestInk).lightness() > 200,
                 qPrintable(QColor(colours.strongestInk).name()));
    }

    // The pages are built with their own font as the application's default, and every field
    // ends in the font it would have had anyway: the layout's family and size over the
    // desktop's font (italic here). Afterwards the desktop's default font, which the message
    // dialogs use, and the fonts its theme gives single kinds of widget are what they were.
    void pagesKeepTheirFontAndLeaveTheDesktopsFonts() {
        const QFont before = QApplication::font();
        const auto putBack = qScopeGuard([&] { QApplication::setFont(before); });
        QFont desktop(QStringLiteral("DejaVu Serif"), 13);
        desktop.setItalic(true);
        QApplication::setFont(desktop);
        const QFont messageLabel(QStringLiteral("DejaVu Sans Mono"), 11);
        QApplication::setFont(messageLabel, "QMessageBoxLabel");

        ProgramPages pages;
        QCOMPARE(QApplication::font(), desktop);
        QCOMPARE(QApplication::font("QMessageBoxLabel"), messageLabel);
        QCOMPARE(PageFont().families(), QStringList{QStringLiteral("Liberation Sans")});
        for (QLineEdit* field : {pages.setupEdit("Edit21"), pages.edit("Edit3")}) {
            QCOMPARE(field->font(), PageFont());
            QCOMPARE(QFontInfo(field->font()).family(), QStringLiteral("Liberation Sans"));
            QCOMPARE(field->font().pointSize(), 8);
            QVERIFY(field->font().italic());
        }
    }
};

QTEST_MAIN(PageLookTest)

#include "page_look_test.moc"
