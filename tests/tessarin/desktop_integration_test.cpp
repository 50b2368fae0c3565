// SPDX-License-Identifier: GPL-3.0-or-later
// The program on a desktop in another language: its own icon on every window, Qt's translated
// standard buttons, and its own texts unchanged. Runs on the offscreen platform in German.
#include "support/dialog_answers.h"
#include "support/program_pages.h"
#include "tessarin/desktop_integration.h"

#include <QFontInfo>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QScopeGuard>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTranslator>

using namespace tessarin;
using namespace tessarin::testing;

namespace {

// The family the pages' layout files name: metric-compatible with the sans-serif font the
// layout's positions and widths were made for.
constexpr const char* kPageFontFamily = "Liberation Sans";

} // namespace

class DesktopIntegrationTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { IntegrateWithDesktop(*qApp); }

    void everyWindowCarriesTheProgramIcon() {
        QVERIFY(!QApplication::windowIcon().isNull());
        QVERIFY(!QApplication::windowIcon().pixmap(32, 32).isNull());
        ProgramPages pages;
        QCOMPARE(pages.setup.windowIcon().cacheKey(), QApplication::windowIcon().cacheKey());
        QCOMPARE(pages.entry.windowIcon().cacheKey(), QApplication::windowIcon().cacheKey());
    }

    void typicalValuesFitTheirFields_data() {
        QTest::addColumn<bool>("onSetupPage");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::newRow("retrospective DATE") << false << "Edit17"
                                            << "07-05-2024";
        QTest::newRow("TIME") << false << "Edit18"
                              << "23:59";
        QTest::newRow("FREQ") << false << "Edit3"
                              << "1296.200";
        QTest::newRow("SQUARE") << false << "Edit7"
                                << "JN88GR";
        QTest::newRow("previous DATE") << false << "Edit9"
                                       << "07-05-2024";
        QTest::newRow("Callsign Sent") << true << "Edit21"
                                       << "OE3ABC/P";
    }

    // Measured with the font the pages really draw in, inside the text area the style leaves.
    void typicalValuesFitTheirFields() {
        QFETCH(bool, onSetupPage);
        QFETCH(QString, field);
        QFETCH(QString, value);
        ProgramPages pages;
        QLineEdit* edit =
            onSetupPage ? pages.setupEdit(qPrintable(field)) : pages.edit(qPrintable(field));
        QCOMPARE(QFontInfo(edit->font()).family(), QString::fromLatin1(kPageFontFamily));
        QStyleOptionFrame option;
        option.initFrom(edit);
        option.lineWidth = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit);
        const QRect textArea =
            edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit);
        constexpr int kLineEditSideMargins = 2 * 2; // QLineEdit's own margin on either side
        const int room = textArea.width() - kLineEditSideMargins;
        const int needed = edit->fontMetrics().horizontalAdvance(value);
        QVERIFY2(needed <= room,
                 qPrintable(QStringLiteral("%1 px needed, %2 px room").arg(needed).arg(room)));
    }

    // The program's own message dialog takes the toolkit's translation of OK too.
    void messageButtonFollowsTheLanguage() {
        QTranslator korean;
        QVERIFY(korean.load(QLocale(QLocale::Korean), QStringLiteral("qtbase"), QStringLiteral("_"),
                            QLibraryInfo::path(QLibraryInfo::TranslationsPath)));
        QApplication::installTranslator(&korean);
        const auto removed = qScopeGuard([&] { QApplication::removeTranslator(&korean); });
        ProgramPages pages;
        QVERIFY(pages.begin());
        ENTER(pages, {"144300", "DL1ABC", {}, "001", "JO62", {}, {}, {}});
        pages.typeInto(pages.edit("Edit4"), QStringLiteral("DL1ABC"));
        ANSWER_DIALOG(message, pressKey(Qt::Key_Return),
                      [&] { pages.click(pages.entry, "Button3"); });
        QCOMPARE(message.buttons, QStringList{QStringLiteral("확인")});
        QCOMPARE(message.text, QStringLiteral("DUPLICATE CONTACT"));
    }

    void standardButtonsFollowTheLanguageAndOwnTextsStay() {
        ProgramPages pages;
        QVERIFY(pages.begin());
        ENTER(pages, {"144300", "DL1ABC", {}, "001", "JO62", {}, {}, {}});

        const SeenDialog question =
            answerDialog(pressKey(Qt::Key_Escape), [&] { pages.click(pages.entry, "Button1"); });
        QVERIFY(question.appeared);
        QCOMPARE(question.buttons, (QStringList{"Ja", "Nein"}));
        QCOMPARE(question.text, QStringLiteral("ARE YOU SURE, You will lose your contacts !!"));
        QCOMPARE(question.caption, QStringLiteral("morlent"));
    }
};

// The platform, time zone and locale come from CTest (tests/CMakeLists.txt).
QTEST_MAIN(DesktopIntegrationTest)

#include "desktop_integration_test.moc"
