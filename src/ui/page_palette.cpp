// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/page_palette.h"

#include <QApplication>
#include <QEvent>
#include <QPalette>
#include <QPointer>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <vector>

namespace tessarin {

namespace {

constexpr QPalette::ColorGroup kGroups[] = {QPalette::Active, QPalette::Inactive,
                                            QPalette::Disabled};

void setInEveryGroup(QPalette& palette, QPalette::ColorRole role, const QColor& colour) {
    for (const QPalette::ColorGroup group : kGroups)
        palette.setColor(group, role, colour);
}

double luminance(const QColor& colour) {
    const auto linear = [](double c) {
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
           0.0722 * linear(colour.blueF());
}

double contrast(const QColor& a, const QColor& b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

bool isTextRole(QPalette::ColorRole role) {
    switch (role) {
    case QPalette::WindowText:
    case QPalette::Text:
    case QPalette::ButtonText:
    case QPalette::BrightText:
    case QPalette::HighlightedText:
    case QPalette::ToolTipText:
    case QPalette::PlaceholderText:
        return true;
    default:
        return false;
    }
}

// The background a text role is read against.
QPalette::ColorRole backgroundOf(QPalette::ColorRole text) {
    switch (text) {
    case QPalette::Text:
    case QPalette::PlaceholderText:
        return QPalette::Base;
    case QPalette::ButtonText:
        return QPalette::Button;
    case QPalette::HighlightedText:
        return QPalette::Highlight;
    case QPalette::ToolTipText:
        return QPalette::ToolTipBase;
    default:
        return QPalette::Window;
    }
}

// The light look with the layout's colours over it.
QPalette lightWithLayout(const QPalette& laidOut, const QPalette& under) {
    QPalette complete = under;
    for (const QPalette::ColorGroup group : kGroups) {
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            const auto colourRole = static_cast<QPalette::ColorRole>(role);
            if (colourRole != QPalette::NoRole && laidOut.isBrushSet(group, colourRole))
                complete.setBrush(group, colourRole, laidOut.brush(group, colourRole));
        }
    }
    return complete;
}

// The desktop's dark colours, with the layout's coloured texts lightened over them; the
// layout's backgrounds give way to the desktop's.
QPalette darkWithLayout(const QPalette& laidOut, const QPalette& desktop) {
    QPalette complete = desktop;
    // Many dark themes select in a light blue that their white selected text stands at 2.5:1
    // on; the selection is darkened, keeping its hue, until that text reads (with a margin for
    // the lighter edges of anti-aliased letters).
    for (const QPalette::ColorGroup group : kGroups) {
        const QColor text = desktop.color(group, QPalette::HighlightedText);
        QColor selection = desktop.color(group, QPalette::Highlight).toHsl();
        while (contrast(text, selection.toRgb()) < 4.8 && selection.lightness() > 0)
            selection.setHsl(selection.hslHue(), selection.hslSaturation(),
                             std::max(0, selection.lightness() - 5));
        complete.setColor(group, QPalette::Highlight, selection.toRgb());
    }
    for (const QPalette::ColorGroup group : kGroups) {
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            const auto colourRole = static_cast<QPalette::ColorRole>(role);
            if (colourRole == QPalette::NoRole || !isTextRole(colourRole) ||
                !laidOut.isBrushSet(group, colourRole))
                continue;
            complete.setColor(group, colourRole,
                              TextColourOnDark(laidOut.color(group, colourRole),
                                               desktop.color(group, backgroundOf(colourRole)),
                                               desktop.color(group, colourRole)));
        }
    }
    return complete;
}

// Remembers what the layout gave the page and each control with colours of its own, and paints
// them from the desktop's scheme now and whenever the desktop's colours change.
class LayoutColours : public QObject {
public:
    explicit LayoutColours(QWidget& page) : QObject(&page) {
        laidOut_.push_back({&page, page.palette()});
        for (QWidget* control : page.findChildren<QWidget*>()) {
            if (control->testAttribute(Qt::WA_SetPalette))
                laidOut_.push_back({control, control->palette()});
        }
        // The application hears of the desktop's new colours; a control with colours of its own
        // is not told.
        QCoreApplication::instance()->installEventFilter(this);
        apply();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == QCoreApplication::instance() &&
            event->type() == QEvent::ApplicationPaletteChange)
            apply();
        return false;
    }

private:
    struct LaidOut {
        QPointer<QWidget> widget;
        QPalette palette;
    };

    void apply() {
        const QPalette desktop = QApplication::palette();
        const bool dark = IsDarkScheme(desktop);
        const QPalette light = LightPagePalette();
        for (std::size_t i = 0; i < laidOut_.size(); ++i) {
            const LaidOut& entry = laidOut_[i];
            if (!entry.widget)
                continue;
            // A control's own colours lie over the page's.
            const QPalette under =
                i == 0 ? (dark ? desktop : light) : laidOut_[0].widget->palette();
            entry.widget->setPalette(dark ? darkWithLayout(entry.palette, under)
                                          : lightWithLayout(entry.palette, under));
        }
    }

    std::vector<LaidOut> laidOut_;
};

} // namespace

bool IsDarkScheme(const QPalette& desktop) {
    return desktop.color(QPalette::Active, QPalette::Window).lightness() <
           desktop.color(QPalette::Active, QPalette::WindowText).lightness();
}

QColor TextColourOnDark(const QColor& laidOut, const QColor& background, const QColor& text) {
    const QColor hsl = laidOut.toHsl();
    if (hsl.hslSaturation() < 32)
        return text;
    QColor lighter = hsl;
    for (int lightness = hsl.lightness(); lightness <= 255; lightness += 5) {
        lighter.setHsl(hsl.hslHue(), hsl.hslSaturation(), lightness);
        if (contrast(lighter.toRgb(), background) >= 4.8)
            return lighter.toRgb();
    }
    return text;
}

QPalette LightPagePalette() {
    const QColor face(239, 239, 239);
    QPalette palette;
    setInEveryGroup(palette, QPalette::Window, face);
    setInEveryGroup(palette, QPalette::WindowText, Qt::black);
    setInEveryGroup(palette, QPalette::Base, Qt::white);
    setInEveryGroup(palette, QPalette::AlternateBase, QColor(247, 247, 247));
    setInEveryGroup(palette, QPalette::Text, Qt::black);
    setInEveryGroup(palette, QPalette::PlaceholderText, QColor(112, 112, 112));
    setInEveryGroup(palette, QPalette::Button, face);
    setInEveryGroup(palette, QPalette::ButtonText, Qt::black);
    setInEveryGroup(palette, QPalette::BrightText, Qt::white);
    setInEveryGroup(palette, QPalette::Light, Qt::white);
    setInEveryGroup(palette, QPalette::Midlight, QColor(202, 202, 202));
    setInEveryGroup(palette, QPalette::Mid, QColor(184, 184, 184));
    setInEveryGroup(palette, QPalette::Dark, QColor(159, 159, 159));
    setInEveryGroup(palette, QPalette::Shadow, QColor(118, 118, 118));
    // Darker than the usual light-theme blue (3.7:1 against white), so selected text reads.
    setInEveryGroup(palette, QPalette::Highlight, QColor(38, 106, 158));
    setInEveryGroup(palette, QPalette::HighlightedText, Qt::white);
    setInEveryGroup(palette, QPalette::Link, QColor(0, 0, 238));
    setInEveryGroup(palette, QPalette::LinkVisited, QColor(85, 26, 139));
    setInEveryGroup(palette, QPalette::ToolTipBase, QColor(255, 255, 220));
    setInEveryGroup(palette, QPalette::ToolTipText, Qt::black);

    const QColor disabledText(120, 120, 120);
    for (const QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, disabledText);
    palette.setColor(QPalette::Disabled, QPalette::Base, face);
    palette.setColor(QPalette::Disabled, QPalette::Highlight, QColor(145, 145, 145));
    return palette;
}

void KeepLayoutColours(QWidget& page) {
    new LayoutColours(page);
}

} // namespace tessarin
