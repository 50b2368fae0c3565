// SPDX-License-Identifier: GPL-3.0-or-later
// Checks both pages share, each run on rows of data the test of one page gives: the layout of
// a widget, the names screen readers speak for the fields, and the order Tab goes round in.
#pragma once

#include "support/caption_ink.h"
#include "support/program_pages.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

namespace tessarin::testing {

inline QWidget& PageOf(ProgramPages& pages, bool onSetupPage) {
    return onSetupPage ? static_cast<QWidget&>(pages.setup) : pages.entry;
}

// The widget's place, shown caption and font; an empty size in geometry checks the position
// only. A label or a radio button must show its whole caption.
inline void CheckLayout(ProgramPages& pages, bool onSetupPage, const QString& name,
                        const QRect& geometry, const QString& caption, int pointSize, bool bold) {
    QWidget& page = PageOf(pages, onSetupPage);
    QWidget* widget = page.objectName() == name ? &page : page.findChild<QWidget*>(name);
    QVERIFY2(widget, qPrintable(name));
    const QRect actual =
        widget->isWindow() ? QRect(widget->pos(), widget->size()) : widget->geometry();
    if (geometry.isEmpty())
        QCOMPARE(actual.topLeft(), geometry.topLeft());
    else
        QCOMPARE(actual, geometry);

    QString shown;
    if (widget->isWindow())
        shown = widget->windowTitle();
    else if (const auto* label = qobject_cast<QLabel*>(widget))
        shown = label->text();
    else if (const auto* pressable = qobject_cast<QAbstractButton*>(widget))
        shown = pressable->text();
    QCOMPARE(shown, caption);
    QCOMPARE(widget->font().pointSize(), pointSize);
    QCOMPARE(widget->font().bold(), bold);
    if (auto* label = qobject_cast<QLabel*>(widget))
        QVERIFY2(ShowsWholeCaption(*label), "caption cut off");
    if (const auto* radio = qobject_cast<QRadioButton*>(widget))
        QVERIFY2(radio->sizeHint().width() <= radio->width(), "caption cut off");
}

// The field is on the page under its accessible name, and its label (if it has one) names it
// for screen readers; no field of the page goes without an accessible name.
inline void CheckNamedForScreenReaders(ProgramPages& pages, bool onSetupPage, const QString& name,
                                       const QString& accessibleName, const QString& label) {
    QWidget& page = PageOf(pages, onSetupPage);
    const auto* field = page.findChild<QLineEdit*>(name);
    QVERIFY(field);
    QCOMPARE(field->accessibleName(), accessibleName);
    if (!label.isEmpty())
        QCOMPARE(page.findChild<QLabel*>(label)->buddy(), field);
    for (const QLineEdit* any : page.findChildren<QLineEdit*>())
        QVERIFY2(!any->accessibleName().isEmpty(), qPrintable(any->objectName()));
}

// Tab goes from the first widget of the order through the others, selecting the whole text of
// each field it enters. The entry page is checked in real-time or retrospective entry.
inline void CheckTabOrder(ProgramPages& pages, bool onSetupPage, bool retrospective,
                          const QStringList& order) {
    // A field that holds text, to see that Tab selects all of it.
    if (onSetupPage) {
        pages.typeInto(pages.setupEdit("Edit21"), QStringLiteral("E71W"));
    } else {
        QVERIFY(pages.begin());
        if (retrospective)
            pages.click(pages.entry, "RadioButton2");
    }
    QWidget& page = PageOf(pages, onSetupPage);
    QWidget* first = page.findChild<QWidget*>(order.first());
    first->setFocus(Qt::OtherFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), first);

    QStringList visited{order.first()};
    for (qsizetype step = 1; step < order.size(); ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* now = QApplication::focusWidget();
        QVERIFY(now);
        visited << now->objectName();
        // Entering an edit with Tab selects its whole text.
        if (const auto* field = qobject_cast<QLineEdit*>(now))
            QCOMPARE(field->selectedText(), field->text());
    }
    QCOMPARE(visited, order);
}

} // namespace tessarin::testing
