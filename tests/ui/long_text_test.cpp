// SPDX-License-Identifier: GPL-3.0-or-later
// Long text on the real widgets: a question or a message holding a megabyte still fits the
// screen with its buttons on it, shortened with an ellipsis. Runs on the offscreen platform, on
// a screen of 1024 x 768.
#include "support/page_test_fixture.h"
#include "support/program_pages.h"
#include "ui/error_report.h"
#include "ui/message_dialog.h"
#include "ui/recovery_offer.h"

#include <QScreen>
#include <filesystem>
#include <stdexcept>

using namespace tessarin;
using namespace tessarin::testing;

namespace {

const QChar kEllipsis(0x2026);

// What the operator saw of a dialog: where it stood, where its buttons stood and its text.
struct SeenOnScreen {
    bool appeared = false;
    QRect frame;
    QList<QRect> buttons;
    QString text;
};

// Runs the action; the modal dialog it opens is looked at, then answered with the button.
SeenOnScreen lookAtDialog(const QString& answer, const std::function<void()>& action) {
    SeenOnScreen seen;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog || !dialog->isVisible())
            return;
        poll.stop();
        seen.appeared = true;
        seen.frame = dialog->frameGeometry();
        const SeenDialog described = describe(dialog);
        seen.text = described.text;
        for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) {
            if (button->isVisible())
                seen.buttons << QRect(button->mapToGlobal(QPoint(0, 0)), button->size());
        }
        respond(dialog, clickButton(answer));
    });
    poll.start();
    action();
    poll.stop();
    return seen;
}

void verifyOnScreen(const SeenOnScreen& seen) {
    QVERIFY2(seen.appeared, "no dialog appeared");
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QVERIFY2(screen.contains(seen.frame),
             qPrintable(QStringLiteral("the dialog stands at %1,%2 %3x%4")
                            .arg(seen.frame.x())
                            .arg(seen.frame.y())
                            .arg(seen.frame.width())
                            .arg(seen.frame.height())));
    QVERIFY(!seen.buttons.isEmpty());
    for (const QRect& button : seen.buttons)
        QVERIFY(screen.contains(button));
}

// A megabyte of text, with or without spaces, or as many short lines.
QString megabyte(const QString& shape) {
    if (shape == QStringLiteral("one word"))
        return QString(1 << 20, u'W');
    if (shape == QStringLiteral("words"))
        return QStringLiteral("word ").repeated((1 << 20) / 5);
    return QStringLiteral("line\n").repeated((1 << 20) / 5);
}

} // namespace

class LongTextTest : public PageTest {
    Q_OBJECT

private Q_SLOTS:
    // The question names the contest; with a 1 MB title it still says what it asks.
    void reopenQuestionWithAMegabyteTitleFitsTheScreen() {
        const QString title(1 << 20, u'T');
        {
            RecoveryCopy copy;
            QCOMPARE(copy.start(".", {{title.toStdString(), "E71W"}}, EntryMode::RealTime),
                     CopyWrite::Written);
            QCOMPARE(copy.append(
                         {"070516", "1403", "144300", "YT0B", "59", "001", "0002", "KN04GL", ""}),
                     CopyWrite::Written);
            copy.release();
        }
        std::optional<FoundCopy> chosen;
        const SeenOnScreen seen = lookAtDialog(QStringLiteral("Yes"), [&] {
            chosen = OfferLeftCopies(pages_->session.takeOverLeftCopies(), &pages_->setup, kTitle);
        });
        verifyOnScreen(seen);
        QVERIFY(seen.text.startsWith(QStringLiteral("A log of \"TTT")));
        QVERIFY(seen.text.contains(kEllipsis));
        QVERIFY(seen.text.contains(QStringLiteral("its recovery copy holds 1 contact,")));
        QVERIFY(seen.text.endsWith(QStringLiteral("Continue with this log?")));
        QVERIFY(chosen);
        // Only what is shown is shortened: the log reopens with its whole title.
        QCOMPARE(chosen->log().header.values[0].size(), std::size_t{1 << 20});
        // Not offered again to the pages of the next case, which share the working folder.
        QVERIFY(std::filesystem::remove(chosen->path()));
    }

    void messagesWithAMegabyteFitTheScreen_data() {
        QTest::addColumn<QString>("shape");
        QTest::newRow("one word") << "one word";
        QTest::newRow("words") << "words";
        QTest::newRow("lines") << "lines";
    }
    void messagesWithAMegabyteFitTheScreen() {
        QFETCH(QString, shape);
        const QString text =
            QStringLiteral("Before. ") + megabyte(shape) + QStringLiteral(" After.");
        const SeenOnScreen message =
            lookAtDialog(QStringLiteral("OK"), [&] { ShowMessage(text, kTitle, &pages_->setup); });
        verifyOnScreen(message);
        QVERIFY(message.text.startsWith(QStringLiteral("Before. ")));
        QVERIFY(message.text.contains(kEllipsis));
        QVERIFY(message.text.endsWith(QStringLiteral("After.")));

        const SeenOnScreen report = lookAtDialog(QStringLiteral("OK"), [&] {
            RunHandler(kTitle, [&] { throw std::runtime_error(text.toStdString()); });
        });
        verifyOnScreen(report);
        QVERIFY(report.text.contains(kEllipsis));
    }

    // A text that fits is shown as it is, however it wraps.
    void textThatFitsIsKept() {
        const QString sentence = QStringLiteral("This log is not protected against a crash until "
                                                "it is saved with FINISHED: the recovery copy "
                                                "cannot be written (No space left on device).");
        for (const QString& text : {QStringLiteral("DUPLICATE CONTACT"), sentence,
                                    sentence + u'\n' + sentence + QStringLiteral("\n\nWhy?")})
            QCOMPARE(TextFittingScreen(text, pages_->setup.font(), &pages_->setup), text);
    }
};

QTEST_MAIN(LongTextTest)

#include "long_text_test.moc"
