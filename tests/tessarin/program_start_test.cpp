// SPDX-License-Identifier: GPL-3.0-or-later
// The program as it starts: the set-up page alone, on the screen before any question about a
// recovery copy, and the entry page built only when the first BEGIN or a reopened recovery copy
// needs it, then working as ever.
#include "recovery/recovery_copy.h"
#include "support/page_test_fixture.h"

#include <QDialog>

using namespace tessarin;
using namespace tessarin::testing;

namespace {

int EntryPages() {
    int count = 0;
    for (QWidget* window : QApplication::topLevelWidgets())
        count += qobject_cast<EntryPage*>(window) ? 1 : 0;
    return count;
}

// A copy left by an earlier run that ended without closing its log.
void LeaveCopyBehind() {
    RecoveryCopy copy;
    QCOMPARE(copy.start(".", {{"VHF Contest", "E71W"}}, EntryMode::RealTime), CopyWrite::Written);
    copy.release();
}

QAbstractButton* Button(QWidget& page, const char* name) {
    return child<QAbstractButton>(page, name);
}

// Notes which comes first: the page's first paint or the first dialog shown.
class FirstPaintOrDialog : public QObject {
public:
    explicit FirstPaintOrDialog(QWidget& page) : page_(page) { qApp->installEventFilter(this); }
    ~FirstPaintOrDialog() override { qApp->removeEventFilter(this); }
    FirstPaintOrDialog(const FirstPaintOrDialog&) = delete;
    FirstPaintOrDialog& operator=(const FirstPaintOrDialog&) = delete;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (first_.isEmpty() && event->type() == QEvent::Paint && watched == &page_)
            first_ = QStringLiteral("page painted");
        if (first_.isEmpty() && event->type() == QEvent::Show && qobject_cast<QDialog*>(watched))
            first_ = QStringLiteral("dialog shown");
        return false;
    }
    QString first() const { return first_; }

private:
    QWidget& page_;
    QString first_;
};

} // namespace

class ProgramStartTest : public FileFaultPageTest {
    Q_OBJECT

private Q_SLOTS:
    void entryPageWaitsForBegin_data() {
        QTest::addColumn<bool>("copyLeft");
        QTest::newRow("nothing offered") << false;
        QTest::newRow("copy offered and declined") << true;
    }
    void entryPageWaitsForBegin() {
        QFETCH(bool, copyLeft);
        if (copyLeft)
            LeaveCopyBehind();
        std::unique_ptr<Program> program;
        const auto start = [&] {
            program = std::make_unique<Program>(kTitle);
            program->start();
        };
        if (copyLeft) {
            // No to the question, then OK to the message that says where the copy went.
            ANSWER_DIALOG(question, clickButton("No"),
                          [&] { QVERIFY(answerDialog(pressKey(Qt::Key_Return), start).answered); });
        } else {
            start();
        }
        SetupPage& setup = program->setupPage();
        QVERIFY(QTest::qWaitForWindowActive(&setup));
        QCOMPARE(EntryPages(), 0);

        QTest::mouseClick(Button(setup, "Button4"), Qt::LeftButton);
        QCOMPARE(EntryPages(), 1);
        EntryPage& entry = program->entryPage();
        QVERIFY(QTest::qWaitForWindowActive(&entry));
        QVERIFY(!setup.isVisible());
        auto* station = child<QLineEdit>(entry, "Edit4");
        QTRY_COMPARE(QApplication::focusWidget(), child<QLineEdit>(entry, "Edit3"));
        typeText(QApplication::focusWidget(), QStringLiteral("144300"));
        QTest::mouseClick(station, Qt::LeftButton);
        typeText(station, QStringLiteral("YT0B"));
        QTest::keyClick(station, Qt::Key_Return);
        QCOMPARE(child<QLineEdit>(entry, "Edit12")->text(), QStringLiteral("YT0B"));
        QCOMPARE(child<ContactList>(entry, "ListBox2")->count(), 1);

        // EXIT and BEGIN again: the same page, not a second one.
        ANSWER_DIALOG(leaving, clickButton("Yes"),
                      [&] { QTest::mouseClick(Button(entry, "Button1"), Qt::LeftButton); });
        QVERIFY(QTest::qWaitForWindowActive(&setup));
        QTest::mouseClick(Button(setup, "Button4"), Qt::LeftButton);
        QVERIFY(QTest::qWaitForWindowActive(&entry));
        QCOMPARE(EntryPages(), 1);
        QCOMPARE(child<ContactList>(entry, "ListBox2")->count(), 0);
    }

    // The folder is looked through for left copies once the page is on the screen, so an
    // operator sees the window at once and the question, when there is one, over it.
    void pageIsPaintedBeforeTheOffer() {
        LeaveCopyBehind();
        Program program(kTitle);
        FirstPaintOrDialog order(program.setupPage());
        ANSWER_DIALOG(offer, clickButton("No"), [&] {
            QVERIFY(answerDialog(pressKey(Qt::Key_Return), [&] { program.start(); }).answered);
        });
        QCOMPARE(order.first(), QStringLiteral("page painted"));
    }

    void reopenedCopyBuildsThePage() {
        LeaveCopyBehind();
        std::unique_ptr<Program> program;
        ANSWER_DIALOG(offer, pressKey(Qt::Key_Return), [&] {
            program = std::make_unique<Program>(kTitle);
            QCOMPARE(EntryPages(), 0);
            program->start();
        });
        QCOMPARE(EntryPages(), 1);
        QVERIFY(QTest::qWaitForWindowActive(&program->entryPage()));
        QVERIFY(!program->setupPage().isVisible());
        QCOMPARE(program->session().log().header().values[0], std::string("VHF Contest"));
    }
};

QTEST_MAIN(ProgramStartTest)

#include "program_start_test.moc"
