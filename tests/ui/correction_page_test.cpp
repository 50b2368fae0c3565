// SPDX-License-Identifier: GPL-3.0-or-later
// Correcting the log on the real pages, from the keyboard as an operator does it in a contest:
// Ctrl+L to the list, Return, F2 or a double-click to "Edit contact NNN" and its keys, Delete and
// its question, the struck-out line as it is drawn and read, and OPEN… with Ctrl+O.
#include "support/file_fixtures.h"
#include "support/page_test_fixture.h"
#include "support/program_pages.h"
#include "ui/edit_contact_dialog.h"

#include <QAccessible>
#include <QImage>
#include <QMessageBox>

using namespace tessarin;
using namespace tessarin::testing;

namespace {

QWidget* focused() {
    return QApplication::focusWidget();
}

// Runs the action and, once the edit dialog is up, hands it to `work`; the dialog is closed
// afterwards if `work` left it open. True when a dialog came.
bool withEditDialog(const std::function<void()>& action,
                    const std::function<void(EditContactDialog&)>& work) {
    bool came = false;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<EditContactDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        poll.stop();
        came = true;
        if (!QTest::qWaitForWindowActive(dialog))
            qWarning("the edit dialog did not become active");
        work(*dialog);
        if (dialog->isVisible())
            dialog->reject();
    });
    poll.start();
    action();
    return came;
}

// The list's line as drawn: whether a struck-out line's pixels differ from the same text drawn
// plainly is what the operator sees.
QImage lineImage(ContactList& list, int index) {
    return list.viewport()->grab(list.lineRect(index)).toImage();
}

} // namespace

class CorrectionPageTest : public PageTest {
    Q_OBJECT

    void logThree() {
        QVERIFY(pages_->begin({"VHF", "E71W", "SO", "Ann", "Zagreb", "a@b.c", "2019", "JN95"}));
        ENTER(*pages_, {"144.300", "LZ6Z", {}, "59 011", "KN13OL", "", {}, {}});
        ENTER(*pages_, {"144.300", "9A1A", {}, "59 004", "JN75ES", "", {}, {}});
        // A refused duplicate is listed, as no contact of the log.
        pages_->type({"144.300", "LZ6Z", {}, "59 011", "KN13OL", "", {}, {}});
        answerDialog(pressKey(Qt::Key_Return), [this] { pages_->click(pages_->entry, "Button2"); });
        ENTER(*pages_, {"144.300", "S57O", {}, "59 018", "JN86DT", "", {}, {}});
        pages_->entry.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&pages_->entry));
        pages_->edit("Edit6")->setFocus();
    }

private Q_SLOTS:
    // Ctrl+L from any field puts the focus on the list with the newest logged contact selected;
    // Return opens its dialog, titled with its serial, its fields named as the row's, STATION
    // focused with its text selected; Return in a field saves, and the list line, the previous
    // row and the score follow; Esc cancels and changes nothing.
    void ctrlLReturnAndTheDialogsKeys() {
        logThree();
        ContactList& list = *pages_->list();
        QCOMPARE(list.count(), 4);
        QTest::keyClick(pages_->edit("Edit6"), Qt::Key_L, Qt::ControlModifier);
        QCOMPARE(focused(), &list);
        QCOMPARE(list.currentLine(), 3);

        const bool came =
            withEditDialog([&] { QTest::keyClick(&list, Qt::Key_Return); },
                           [&](EditContactDialog& dialog) {
                               QCOMPARE(dialog.windowTitle(), QStringLiteral("Edit contact 003"));
                               auto* station = qobject_cast<QLineEdit*>(focused());
                               QVERIFY(station);
                               QCOMPARE(station->accessibleName(), QStringLiteral("STATION"));
                               QCOMPARE(station->selectedText(), QStringLiteral("S57O"));
                               auto* serial = dialog.findChild<QLineEdit*>("serial");
                               QVERIFY(serial->isReadOnly());
                               QCOMPARE(serial->text(), QStringLiteral("003"));
                               typeText(station, "S57OO");
                               QTest::keyClick(station, Qt::Key_Return);
                               QVERIFY(!dialog.isVisible());
                           });
        QVERIFY(came);
        QVERIFY(list.line(3).contains("S57OO"));
        QCOMPARE(pages_->text("Edit12"), QStringLiteral("S57OO"));
        QCOMPARE(pages_->session.log().contacts().entries()[2].station, std::string("S57OO"));
        QVERIFY(pages_->session.asksBeforeLeaving());

        // Esc leaves the contact as it was; F2 opens the dialog as Return does (once the page
        // has its activation back, as it has long before an operator's next key).
        QVERIFY(QTest::qWaitFor([] { return QApplication::activeModalWidget() == nullptr; }));
        QTest::qWait(20);
        QVERIFY(withEditDialog([&] { QTest::keyClick(&list, Qt::Key_F2); },
                               [&](EditContactDialog& dialog) {
                                   QLineEdit& station = dialog.field("STATION");
                                   QCOMPARE(focused(), &station);
                                   typeText(&station, "XX");
                                   QTest::keyClick(&station, Qt::Key_Escape);
                                   QVERIFY(!dialog.isVisible());
                               }));
        QCOMPARE(pages_->session.log().contacts().entries()[2].station, std::string("S57OO"));
    }

    // A change that makes a duplicate is refused with "DUPLICATE CONTACT", the dialog staying
    // open with the values typed; a double-click opens the dialog too.
    void aDuplicateKeepsTheDialogOpen() {
        logThree();
        ContactList& list = *pages_->list();
        list.showLine(1);
        bool stayed = false;
        QString typedBack;
        QVERIFY(withEditDialog(
            [&] {
                QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, list.lineRect(1).center());
            },
            [&](EditContactDialog& dialog) {
                QCOMPARE(dialog.windowTitle(), QStringLiteral("Edit contact 002"));
                QLineEdit& station = dialog.field("STATION");
                QCOMPARE(focused(), &station);
                typeText(&station, "LZ6Z");
                QString said;
                QTimer poll;
                poll.setInterval(10);
                QObject::connect(&poll, &QTimer::timeout, [&] {
                    QWidget* box = QApplication::activeModalWidget();
                    if (!box || box == &dialog || !box->isVisible())
                        return;
                    poll.stop();
                    said = describe(box).text;
                    respond(box, pressKey(Qt::Key_Return));
                });
                poll.start();
                QTest::keyClick(&station, Qt::Key_Return);
                QCOMPARE(said, QStringLiteral("DUPLICATE CONTACT"));
                stayed = dialog.isVisible();
                typedBack = dialog.field("STATION").text();
            }));
        QVERIFY(stayed);
        QCOMPARE(typedBack, QStringLiteral("LZ6Z"));
        QCOMPARE(pages_->session.log().contacts().entries()[1].station, std::string("9A1A"));
    }

    // Delete asks, No the default: Return keeps the contact. Yes strikes it out: the line is
    // drawn struck out and read "struck out", the next serial stays, its station may be logged
    // again. Delete again asks to restore it.
    void deleteStrikesOutAndRestores() {
        logThree();
        ContactList& list = *pages_->list();
        QTest::keyClick(pages_->edit("Edit4"), Qt::Key_L, Qt::ControlModifier);
        list.showLine(1);
        const QImage plain = lineImage(list, 1);
        const SeenDialog kept =
            answerDialog(pressKey(Qt::Key_Return), [&] { QTest::keyClick(&list, Qt::Key_Delete); });
        QCOMPARE(kept.text, QStringLiteral("Strike out contact 002 9A1A?"));
        QCOMPARE(kept.defaultButton, QStringLiteral("No"));
        QCOMPARE(pages_->session.log().contacts().size(), std::size_t{3});

        const SeenDialog struck =
            answerDialog(clickButton("Yes"), [&] { QTest::keyClick(&list, Qt::Key_Delete); });
        QVERIFY(struck.answered);
        QVERIFY(list.isStruckOut(1));
        QVERIFY(lineImage(list, 1) != plain);
        QAccessibleInterface* line = QAccessible::queryAccessibleInterface(&list)->child(1);
        QVERIFY(line);
        QVERIFY2(line->text(QAccessible::Name).endsWith(", struck out"),
                 qPrintable(line->text(QAccessible::Name)));
        QCOMPARE(pages_->text("Edit1"), QStringLiteral("004"));
        QVERIFY(child<QLabel>(pages_->entry, "ScoreLine")->text().startsWith("2 contacts"));
        ENTER(*pages_, {"144.300", "9A1A", {}, "59 020", "JN75ES", "", {}, {}});

        QTest::keyClick(pages_->edit("Edit4"), Qt::Key_L, Qt::ControlModifier);
        list.showLine(1);
        // Logged again since: Yes is refused, and the line stays struck out.
        QStringList seen;
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QWidget* dialog = QApplication::activeModalWidget();
            if (!dialog || !dialog->isVisible() || dialog->property("seen").toBool())
                return;
            dialog->setProperty("seen", true);
            seen << describe(dialog).text;
            respond(dialog, seen.size() == 1 ? clickButton("Yes") : pressKey(Qt::Key_Return));
        });
        poll.start();
        QTest::keyClick(&list, Qt::Key_Delete);
        poll.stop();
        QCOMPARE(seen, (QStringList{"Restore contact 002 9A1A?", "DUPLICATE CONTACT"}));
        QVERIFY(list.isStruckOut(1));
    }

    // OPEN… on the set-up page (Ctrl+O) opens a saved log on the entry page with its contacts,
    // the next serial after the highest and the mode's buttons offered again; a file that is not
    // a log is refused in words and the set-up page stays.
    void ctrlOOpensASavedLog() {
        writeBytes("saved.txt",
                   "VHF\r\nE71W\r\nSO\r\nAnn\r\nZagreb\r\na@b.c\r\n2019\r\nJN95\r\n\r\n"
                   "06.05.16\t14:01\t144.300\tLZ6Z    59002\t59 011\tKN13OL\t\r\n"
                   "06.05.16\t14:07\t144.300\t9A1A    59005\t59 004\tJN75ES\t\r\n\r\n");
        writeBytes("other.txt", "not a log\r\n");
        std::filesystem::path chosen = "other.txt";
        pages_->program.setLogChooser([&] { return std::optional(chosen); });
        QVERIFY(QTest::qWaitForWindowActive(&pages_->setup));
        const SeenDialog refused = answerDialog(pressKey(Qt::Key_Return), [&] {
            QTest::keyClick(pages_->setupEdit("Edit20"), Qt::Key_O, Qt::ControlModifier);
        });
        QVERIFY2(refused.text.contains("other.txt"), qPrintable(refused.text));
        QVERIFY(pages_->setup.isVisible());
        QVERIFY(QTest::qWaitForWindowActive(&pages_->setup));
        QTest::qWait(20);

        chosen = "saved.txt";
        QTest::keyClick(pages_->setupEdit("Edit20"), Qt::Key_O, Qt::ControlModifier);
        QVERIFY(QTest::qWaitForWindowActive(&pages_->entry));
        QCOMPARE(pages_->list()->count(), 2);
        QCOMPARE(pages_->text("Edit1"), QStringLiteral("006"));
        QCOMPARE(pages_->text("Edit12"), QStringLiteral("9A1A"));
        QVERIFY(pages_->radio("RadioButton2")->isVisible());
        QCOMPARE(pages_->setupEdit("Edit21")->text(), QStringLiteral("E71W"));
        const QByteArray before = readBytes("saved.txt");
        const SeenDialog saved = answerDialog(pressKey(Qt::Key_Return),
                                              [&] { pages_->click(pages_->entry, "Button4"); });
        QCOMPARE(saved.text, QStringLiteral("log is saved in saved.txt"));
        QCOMPARE(readBytes("saved.txt"), before);
    }
};

QTEST_MAIN(CorrectionPageTest)
#include "correction_page_test.moc"
