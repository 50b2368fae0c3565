// SPDX-License-Identifier: GPL-3.0-or-later
// The entry page given a radio when the Hamlib the program finds cannot be used: CTest puts a
// library by Hamlib's name without its functions first on LD_LIBRARY_PATH. The command line
// refuses such a radio before any window opens; a program started with one in hand (as the
// tests start it) says why on FREQ, once, and logs what the operator types as without a radio.
#include "support/page_test_fixture.h"
#include "ui/radio_link.h"

using namespace tessarin::testing;

class RadioUnusableHamlibTest : public PageTest {
    Q_OBJECT

private Q_SLOTS:
    void unusableHamlibIsSaidAndThePageLogsAsWithoutARadio() {
        // As the program starts with a radio named on its command line.
        pages_.reset();
        pages_ = std::make_unique<ProgramPages>(tessarin::RigOptions{1, {}, {}});
        QLineEdit* freq = pages_->edit("Edit3");
        QVERIFY(pages_->begin({"CONTEST", "E71W"}));
        QTRY_VERIFY(freq->toolTip().startsWith(QStringLiteral("radio not answering: ")));
        const QString status = freq->toolTip();
        QVERIFY2(status.contains(QStringLiteral("undefined symbol: rig_")), qPrintable(status));
        QCOMPARE(freq->accessibleDescription(), "frequency, " + status);
        QCOMPARE(freq->text(), QString());
        QCOMPARE(pages_->text("Edit5"), QStringLiteral("59"));

        pages_->typeInto(freq, QStringLiteral("144.300"));
        pages_->typeInto(pages_->edit("Edit4"), QStringLiteral("YT0B"));
        QTest::keyClick(pages_->edit("Edit4"), Qt::Key_Return);
        QTRY_COMPARE(pages_->text("Edit12"), QStringLiteral("YT0B"));
        ANSWER_DIALOG(seen, pressKey(Qt::Key_Return),
                      [this] { pages_->click(pages_->entry, "Button4"); });
        const QByteArray file = pages_->logFile();
        QVERIFY2(file.contains("\t144.300\tYT0B    59001\t"), file.constData());
        QCOMPARE(freq->toolTip(), status);
    }
};

QTEST_MAIN(RadioUnusableHamlibTest)

#include "radio_unusable_hamlib_test.moc"
