// SPDX-License-Identifier: GPL-3.0-or-later
// The program as start-up makes it, both pages over one log session, with the moves of an
// operator: typing into fields, pressing buttons, beginning, entering and leaving a log.
#pragma once

#include "support/dialog_answers.h"
#include "tessarin/program.h"
#include "ui/contact_list.h"
#include "ui/entry_page.h"

#include <QFile>
#include <QLineEdit>
#include <QRadioButton>

namespace tessarin::testing {

// One contact as typed on the entry page; a null text leaves its field as it is.
struct Typed {
    QString freq, station, report, received, square, notes, date, time;
};

class ProgramPages {
public:
    Program program;
    LogSession& session = program.session();
    SetupPage& setup = program.setupPage();
    // Taken once the program has started: a reopened copy has built the page by then, as in the
    // program; otherwise it is built here, still hidden, where the program builds it at BEGIN.
    EntryPage& entry = started().entryPage();

    // With a radio (and a rotator), driven from start-up on as the program drives one named on
    // its command line; known stations from `known`, read as start-up reads them.
    explicit ProgramPages(const std::optional<RigOptions>& radio = std::nullopt,
                          KnownStationSources known = {},
                          const std::optional<RotatorOptions>& rotator = std::nullopt,
                          const std::optional<wsjtx::ListenAddress>& wsjtx = std::nullopt,
                          const std::optional<KeyerOptions>& keyer = std::nullopt)
        : program(kTitle, radio, std::move(known), rotator, wsjtx, keyer) {}
    ProgramPages(const ProgramPages&) = delete;
    ProgramPages& operator=(const ProgramPages&) = delete;

    QLineEdit* setupEdit(const char* name) { return child<QLineEdit>(setup, name); }
    QLineEdit* edit(const char* name) { return child<QLineEdit>(entry, name); }
    QAbstractButton* button(QWidget& page, const char* name) {
        return child<QAbstractButton>(page, name);
    }
    QRadioButton* radio(const char* name) { return child<QRadioButton>(entry, name); }
    ContactList* list() { return child<ContactList>(entry, "ListBox2"); }
    QString text(const char* name) { return edit(name)->text(); }
    QString heading() { return child<QLabel>(entry, "Label12")->text(); }

    void click(QWidget& page, const char* name) {
        QTest::mouseClick(button(page, name), Qt::LeftButton);
    }

    // Clicks into the field, selects what it holds and types over it.
    void typeInto(QLineEdit* field, const QString& value) {
        QTest::mouseClick(field, Qt::LeftButton);
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        if (value.isEmpty())
            QTest::keyClick(field, Qt::Key_Delete);
        else
            typeText(field, value);
    }

    // Types the header field after field with Tab, as the operator does, and presses BEGIN.
    bool begin(const QStringList& header = {}) {
        if (!QTest::qWaitForWindowActive(&setup))
            return false;
        for (const QString& value : header) {
            typeText(QApplication::focusWidget(), value);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        click(setup, "Button4");
        return QTest::qWaitForWindowActive(&entry);
    }

    void type(const Typed& contact) {
        if (!contact.date.isNull())
            typeInto(edit("Edit17"), contact.date);
        if (!contact.time.isNull())
            typeInto(edit("Edit18"), contact.time);
        typeInto(edit("Edit3"), contact.freq);
        typeInto(edit("Edit4"), contact.station);
        if (!contact.report.isNull())
            typeInto(edit("Edit5"), contact.report);
        typeInto(edit("Edit6"), contact.received);
        typeInto(edit("Edit7"), contact.square);
        typeInto(edit("Edit8"), contact.notes);
    }

    // Types the contact and presses ENTER CONTACT; the text of a dialog it opened, if any.
    QString enter(const Typed& contact) {
        type(contact);
        const SeenDialog seen =
            answerDialog(pressKey(Qt::Key_Return), [this] { click(entry, "Button2"); });
        return seen.appeared ? "unexpected dialog: " + seen.text : QString();
    }

    // EXIT from an unsaved log, answered Yes; true once the set-up page is back.
    bool leaveWithYes() {
        const SeenDialog seen =
            answerDialog(clickButton("Yes"), [this] { click(entry, "Button1"); });
        return seen.answered && QTest::qWaitForWindowActive(&setup);
    }

    static QByteArray logFile() {
        QFile file(QStringLiteral("conlog.txt"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<no file>");
    }

private:
    // Started as the program starts: the set-up page shows, and a copy left behind is offered.
    Program& started() {
        program.start();
        return program;
    }
};

// Enters the contact, failing the test if ENTER CONTACT opened a dialog.
#define ENTER(pages, ...)                                                                          \
    do {                                                                                           \
        const QString dialog = (pages).enter(__VA_ARGS__);                                         \
        QVERIFY2(dialog.isEmpty(), qPrintable(dialog));                                            \
    } while (false)

} // namespace tessarin::testing
