// The program on a desktop in another language: its own icon on every window, Qt's translated
// standard buttons, and its own texts unchanged. Runs on the offscreen platform in German.
#include "desktop_integration.h"
#include "dialog_answers.h"
#include "program_pages.h"

#include <QMessageBox>

using namespace tessarin;
using namespace tessarin::testing;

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

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("LC_ALL", "de_DE.UTF-8");
    qputenv("LANG", "de_DE.UTF-8");
    QApplication application(argc, argv);
    DesktopIntegrationTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "desktop_integration_test.moc"
