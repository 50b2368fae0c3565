// SPDX-License-Identifier: GPL-3.0-or-later
// What the pages give a screen reader, read through QAccessible on the real widgets: the fields
// described in words, the list's name, the dialogs as alerts with their text, the news of a
// logged contact; and the worked-before mark on STATION, seen and told.
#include "support/page_test_fixture.h"
#include "support/program_pages.h"
#include "ui/station_field.h"

#include <QClipboard>

using namespace tessarin;
using namespace tessarin::testing;

namespace {

QAccessibleInterface* accessible(QWidget* widget) {
    QAccessibleInterface* found = QAccessible::queryAccessibleInterface(widget);
    if (!found)
        qFatal("%s has no accessible interface", qPrintable(widget->objectName()));
    return found;
}

QString description(QWidget* widget) {
    return accessible(widget)->text(QAccessible::Description);
}

// The notification a screen reader spoke last on the page, if any is showing.
QString shownNotification(QWidget& page) {
    for (QWidget* child : page.findChildren<QWidget*>()) {
        QAccessibleInterface* candidate = accessible(child);
        if (candidate->role() == QAccessible::Notification && child->isVisible())
            return candidate->text(QAccessible::Name);
    }
    return {};
}

// The colour drawn inside the field, right of any text.
QColor drawnBackground(QLineEdit* field) {
    return field->grab().toImage().pixelColor(field->width() - 5, field->height() / 2);
}

} // namespace

class ScreenReaderTest : public PageTest {
    Q_OBJECT

    QLineEdit* station() { return pages_->edit("Edit4"); }
    bool markShown() { return description(station()).contains(QStringLiteral("worked before")); }

private Q_SLOTS:
    void fieldsAreDescribedInWords_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("description");
        const auto row = [](const char* field, const char* name, const char* description) {
            QTest::newRow(name) << field << name << description;
        };
        row("Edit17", "DATE", "date of the contact, typed");
        row("Edit18", "TIME", "time of the contact, typed");
        row("Edit3", "FREQ", "frequency");
        row("Edit4", "STATION", "station worked");
        row("Edit5", "RPT", "report sent");
        row("Edit1", "SER NO", "serial number sent, next contact");
        row("Edit6", "RCVD", "exchange received");
        row("Edit7", "SQUARE", "square received");
        row("Edit8", "NOTES", "notes");
        row("Edit9", "PREVIOUS QSO DATE", "previous contact: date");
        row("Edit10", "PREVIOUS QSO TIME", "previous contact: time");
        row("Edit11", "PREVIOUS QSO FREQ", "previous contact: frequency");
        row("Edit12", "PREVIOUS QSO STATION", "previous contact: station worked");
        row("Edit13", "PREVIOUS QSO RPT", "previous contact: report sent");
        row("Edit2", "PREVIOUS QSO SER NO", "previous contact: serial number sent");
        row("Edit14", "PREVIOUS QSO RCVD", "previous contact: exchange received");
        row("Edit15", "PREVIOUS QSO SQUARE", "previous contact: square received");
        row("Edit16", "PREVIOUS QSO NOTES", "previous contact: notes");
    }
    void fieldsAreDescribedInWords() {
        QFETCH(QString, field);
        QFETCH(QString, name);
        QFETCH(QString, description);
        QVERIFY(pages_->begin());
        QAccessibleInterface* read = accessible(pages_->edit(qPrintable(field)));
        QCOMPARE(read->role(), QAccessible::EditableText);
        QCOMPARE(read->text(QAccessible::Name), name);
        QCOMPARE(read->text(QAccessible::Description), description);
    }

    void listAndButtonsAreNamed() {
        QAccessibleInterface* list = accessible(child<QWidget>(pages_->entry, "ListBox2"));
        QCOMPARE(list->text(QAccessible::Name), QStringLiteral("contacts logged"));
        const auto button = [this](const char* name) {
            return accessible(pages_->button(pages_->entry, name));
        };
        QCOMPARE(button("Button3")->text(QAccessible::Name), QStringLiteral("DUP TEST"));
        QCOMPARE(button("Button3")->text(QAccessible::Description), QStringLiteral("Ctrl+D"));
        QCOMPARE(button("Button4")->text(QAccessible::Name),
                 QStringLiteral("FINISHED (Save File)"));
        QCOMPARE(button("Button4")->text(QAccessible::Description), QStringLiteral("Ctrl+S"));
        QCOMPARE(button("Button2")->text(QAccessible::Description),
                 QStringLiteral("Return in any field of the row"));
    }

    void dialogsAreAlertsWithTheirText_data() {
        QTest::addColumn<QString>("operatorAction");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("text");
        QTest::newRow("duplicate") << "Button2" << kTitle << "DUPLICATE CONTACT";
        QTest::newRow("saved") << "Button4" << kTitle << "log is saved in conlog.txt";
        QTest::newRow("leave question") << "Button1"
                                        << "morlent"
                                        << "ARE YOU SURE, You will lose your contacts !!";
        QTest::newRow("error report") << "read-only save" << kTitle << "File access denied.";
    }
    void dialogsAreAlertsWithTheirText() {
        QFETCH(QString, operatorAction);
        QFETCH(QString, caption);
        QFETCH(QString, text);
        QVERIFY(pages_->begin());
        ENTER(*pages_, {"144300", "YT0B", {}, "001", "KN04GL", {}, {}, {}});
        pages_->typeInto(station(), QStringLiteral("YT0B"));
        QString button = operatorAction;
        if (operatorAction == "read-only save") {
            button = "Button4";
            QFile existing(QStringLiteral("conlog.txt"));
            QVERIFY(existing.open(QIODevice::WriteOnly));
            existing.close();
            QVERIFY(QFile::setPermissions(QStringLiteral("conlog.txt"), QFileDevice::ReadOwner));
        }

        ANSWER_DIALOG(seen, pressKey(Qt::Key_Escape),
                      [&] { pages_->click(pages_->entry, qPrintable(button)); });
        QCOMPARE(seen.text, text);
        QCOMPARE(seen.role, QAccessible::AlertMessage);
        QCOMPARE(seen.accessibleName, caption);
        QCOMPARE(seen.accessibleTexts, QStringList{text});
    }

    void loggedContactIsToldInStation() {
        QVERIFY(pages_->begin());
        QCOMPARE(shownNotification(pages_->entry), QString());
        ENTER(*pages_, {"144300", "YT0B", {}, "001", "KN04GL", {}, {}, {}});
        QCOMPARE(description(station()),
                 QStringLiteral("station worked. Logged: YT0B serial 001. Next serial 002."));
        QCOMPARE(shownNotification(pages_->entry),
                 QStringLiteral("Logged: YT0B serial 001. Next serial 002."));

        pages_->typeInto(station(), QStringLiteral("YT0B"));
        QCOMPARE(description(station()), QStringLiteral("station worked, worked before. Logged: "
                                                        "YT0B serial 001. Next serial 002."));
        ENTER(*pages_, {"144300", "YU4ZZ", {}, "004", "JN94US", {}, {}, {}});
        QCOMPARE(description(station()),
                 QStringLiteral("station worked. Logged: YU4ZZ serial 002. Next serial 003."));
        QCOMPARE(shownNotification(pages_->entry),
                 QStringLiteral("Logged: YU4ZZ serial 002. Next serial 003."));

        // A new log has logged nothing yet.
        QVERIFY(pages_->leaveWithYes());
        QVERIFY(pages_->begin());
        QCOMPARE(description(station()), QStringLiteral("station worked"));
    }

    void workedBeforeMarkFollowsTheDuplicateRule_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("worked");
        // The rule's other cases are the entry row's (entry_row_test): here the page hands the
        // text over as typed, spaces and letter case included.
        QTest::newRow("in the log") << "YT0B" << true;
        QTest::newRow("in the log, trailing spaces") << "YT0B  " << true;
        QTest::newRow("another letter case") << "yt0b" << false;
    }
    void workedBeforeMarkFollowsTheDuplicateRule() {
        QFETCH(QString, typed);
        QFETCH(bool, worked);
        QVERIFY(pages_->begin());
        ENTER(*pages_, {"144300", "YT0B", {}, "001", "KN04GL", {}, {}, {}});
        ENTER(*pages_, {"144300", "YU4ZZ", {}, "004", "JN94US", {}, {}, {}});
        const QColor unmarked = drawnBackground(station());

        pages_->typeInto(station(), typed);
        QCOMPARE(markShown(), worked);
        QCOMPARE(drawnBackground(station()) != unmarked, worked);
        // DUP TEST says the same of the same text.
        const SeenDialog dupTest = answerDialog(
            pressKey(Qt::Key_Escape), [this] { pages_->click(pages_->entry, "Button3"); });
        QCOMPARE(dupTest.appeared, worked);
    }

    void workedBeforeMarkFollowsTheText() {
        QVERIFY(pages_->begin());
        ENTER(*pages_, {"144300", "YT0B", {}, "001", "KN04GL", {}, {}, {}});
        QLineEdit* field = station();
        field->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), field);

        typeText(field, QStringLiteral("YT0"));
        QVERIFY(!markShown());
        typeText(field, QStringLiteral("B"));
        QVERIFY(markShown());
        QTest::keyClick(field, Qt::Key_Backspace);
        QVERIFY(!markShown());

        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QApplication::clipboard()->setText(QStringLiteral("YT0B"));
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(field->text(), QStringLiteral("YT0B"));
        QVERIFY(markShown());

        // Entering another station clears the field, and the mark with it.
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        typeText(field, QStringLiteral("E71W"));
        QVERIFY(!markShown());
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(pages_->session.log().contacts().size(), std::size_t{2});
        QVERIFY(field->text().isEmpty());
        QVERIFY(!markShown());
        typeText(field, QStringLiteral("E71W"));
        QVERIFY(markShown());

        // A new log has worked nothing, though the field still holds the call.
        QVERIFY(pages_->leaveWithYes());
        QVERIFY(pages_->begin());
        QCOMPARE(field->text(), QStringLiteral("E71W"));
        QVERIFY(!markShown());
        QCOMPARE(field->palette().color(QPalette::Base),
                 pages_->entry.palette().color(QPalette::Base));
    }

    void workedBeforeMarkIsReadable_data() {
        QTest::addColumn<bool>("darkPage");
        QTest::newRow("light page") << false;
        QTest::newRow("dark page") << true;
    }
    void workedBeforeMarkIsReadable() {
        QFETCH(bool, darkPage);
        QCOMPARE(ContrastRatio(Qt::black, Qt::white), 21.0);
        QCOMPARE(ContrastRatio(Qt::white, Qt::white), 1.0);
        if (darkPage) {
            QPalette dark = pages_->entry.palette();
            dark.setColor(QPalette::Window, QColor(0x2d, 0x2d, 0x2d));
            dark.setColor(QPalette::Base, QColor(0x1e, 0x1e, 0x1e));
            dark.setColor(QPalette::Text, QColor(0xe0, 0xe0, 0xe0));
            pages_->entry.setPalette(dark);
        }
        QVERIFY(pages_->begin());
        ENTER(*pages_, {"144300", "YT0B", {}, "001", "KN04GL", {}, {}, {}});
        const QColor unmarked = drawnBackground(station());

        pages_->typeInto(station(), QStringLiteral("YT0B"));
        QVERIFY(markShown());
        const QColor marked = drawnBackground(station());
        QCOMPARE(marked, station()->palette().color(QPalette::Base));
        const QColor text = station()->palette().color(QPalette::Text);
        QVERIFY2(ContrastRatio(text, marked) >= 4.5, qPrintable(marked.name() + " " + text.name()));
        // The mark stands out from the field as it is otherwise drawn.
        QVERIFY2(ContrastRatio(marked, unmarked) >= 3.0,
                 qPrintable(marked.name() + " " + unmarked.name()));
    }
};

// The platform, time zone and locale come from CTest (tests/CMakeLists.txt).
QTEST_MAIN(ScreenReaderTest)

#include "screen_reader_test.moc"
