// SPDX-License-Identifier: GPL-3.0-or-later
// Known stations on the real entry page, read from real files as start-up reads them and driven
// by keys and clicks: SQUARE filled on Tab with its text selected, a typed SQUARE kept and the
// difference shown, the distance-and-bearing line after every key and read by its name, a
// refused file told without a message or a move of the focus, and the new labels in free space.
#include "support/page_test_fixture.h"
#include "support/program_pages.h"
#include "ui/announcement.h"

#include <QAccessible>
#include <fstream>

using namespace tessarin;
using namespace tessarin::testing;

namespace {

const QString kDegree = QString(QChar(0x00B0));
const QStringList kHeader = {"VHF Contest", "LZ1ZZ", {}, {}, {}, {}, {}, "KN04FR"};

std::filesystem::path writeFile(const std::string& name, const std::string& text) {
    std::ofstream(name, std::ios::binary) << text;
    return std::filesystem::absolute(name);
}

} // namespace

class KnownStationsPageTest : public WorkingDirTest {
    Q_OBJECT

    std::unique_ptr<ProgramPages> pages_;

    // The pages with the known stations of these files, once they have arrived.
    bool open(std::vector<std::filesystem::path> files) {
        pages_ = std::make_unique<ProgramPages>(std::nullopt, KnownStationSources{{}, files});
        return QTest::qWaitFor([this] { return pages_->program.knownStationsRead(); }, 10000);
    }
    bool openWithList() {
        return open({writeFile("older.txt", "YU7ZX KN05FK 20230506\n"),
                     writeFile("newer.txt", "yu7zx kn05fj 20240504\nLZ1JH KN12PQ\n")});
    }
    QString hint() { return child<QLabel>(pages_->entry, "KnownLocator")->text(); }
    QLabel* line() { return child<QLabel>(pages_->entry, "DistanceAndBearing"); }
    QString lineText() { return line()->text(); }
    QLineEdit* station() { return pages_->edit("Edit4"); }
    QLineEdit* square() { return pages_->edit("Edit7"); }

private Q_SLOTS:
    void init() { emptyWorkDir(); }
    void cleanup() { pages_.reset(); }

    // The call is known from the newer file, the older named beside it, on the key that
    // completes it; Tab fills SQUARE with its text selected, so that typing replaces it, and the
    // contact is logged and saved with SQUARE as it stands at ENTER CONTACT.
    void aKnownCallFillsSquareOnTab() {
        QVERIFY(openWithList());
        QVERIFY(pages_->begin(kHeader));
        pages_->typeInto(pages_->edit("Edit3"), "144300");
        QTest::mouseClick(station(), Qt::LeftButton);
        const QStringList hints{"", "", "", "", "KN05FJ, also KN05FK"};
        for (int i = 0; i < hints.size(); ++i) {
            QTest::keyClick(station(), QString("yu7zx").at(i).toLatin1());
            QCOMPARE(hint(), hints[i]);
        }
        QCOMPARE(square()->text(), QString());
        QTest::keyClick(station(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), pages_->edit("Edit5"));
        QCOMPARE(square()->text(), QString("KN05FJ"));
        QCOMPARE(lineText(), "KN05FJ  74 km  0" + kDegree);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), square());
        QCOMPARE(square()->selectedText(), QString("KN05FJ"));
        typeText(square(), "KN05FK");
        QCOMPARE(square()->text(), QString("KN05FK"));
        QCOMPARE(hint(), QString("known as KN05FJ, also KN05FK"));
        QCOMPARE(lineText(), "KN05FK  78 km  0" + kDegree);

        QTest::keyClick(square(), Qt::Key_Return);
        QCOMPARE(pages_->session.log().contacts().contacts().back().square, std::string("KN05FK"));
        QFile copy(QStringLiteral("conlog-recovery.txt"));
        QVERIFY(copy.open(QIODevice::ReadOnly));
        QVERIFY(copy.readAll().contains("KN05FK"));
        // The row is cleared for the next call, and so are the hint and the line.
        QCOMPARE(hint(), QString());
        QCOMPARE(lineText(), QString());
        const SeenDialog saved = answerDialog(pressKey(Qt::Key_Return),
                                              [this] { pages_->click(pages_->entry, "Button4"); });
        QVERIFY(saved.answered);
        const QByteArray log = ProgramPages::logFile();
        QVERIFY2(log.contains("\tKN05FK\t") && !log.contains("KN05FJ"), log.constData());
        QVERIFY(pages_->leaveWithYes() || QTest::qWaitForWindowActive(&pages_->setup));
    }

    // A SQUARE the operator typed stays, whether STATION is left by Tab or a click, and the hint
    // says what the call is known as; an empty SQUARE is filled on a click too, and a call not
    // known fills nothing. Nothing is refused.
    void aTypedSquareIsKeptAndTheDifferenceShown() {
        QVERIFY(openWithList());
        QVERIFY(pages_->begin(kHeader));
        pages_->typeInto(square(), "jn94us");
        pages_->typeInto(station(), "YU7ZX");
        QCOMPARE(hint(), QString("known as KN05FJ, also KN05FK"));
        QTest::mouseClick(pages_->edit("Edit8"), Qt::LeftButton);
        QCOMPARE(square()->text(), QString("jn94us"));
        QCOMPARE(hint(), QString("known as KN05FJ, also KN05FK"));
        QCOMPARE(lineText(), "JN94US  59 km  275" + kDegree);

        // Leaving STATION by a click fills an empty SQUARE too; a click into SQUARE itself
        // finds the text selected, so that typing replaces it.
        pages_->typeInto(square(), "");
        pages_->typeInto(station(), "LZ1JH");
        QTest::mouseClick(pages_->edit("Edit8"), Qt::LeftButton);
        QCOMPARE(square()->text(), QString("KN12PQ"));
        QVERIFY(!square()->hasSelectedText());
        pages_->typeInto(square(), "");
        pages_->typeInto(station(), "LZ1JH");
        QTest::mouseClick(square(), Qt::LeftButton);
        QTRY_COMPARE(square()->selectedText(), QString("KN12PQ"));
        typeText(square(), "KN12");
        QCOMPARE(square()->text(), QString("KN12"));

        pages_->typeInto(square(), "");
        pages_->typeInto(station(), "YT0B");
        QTest::keyClick(station(), Qt::Key_Tab);
        QCOMPARE(square()->text(), QString());
        QCOMPARE(hint(), QString());
        ENTER((*pages_), {"144300", "YT0B", {}, "001", "", {}, {}, {}});
        QCOMPARE(pages_->session.log().contacts().contacts().back().square, std::string());
        QVERIFY(pages_->leaveWithYes());
    }

    // A call refused as a duplicate, its square filled from the known stations, and the right
    // call typed over it: the square follows the new call, so the contact is not logged with the
    // refused call's locator.
    void aCallTypedOverARefusedOneTakesItsOwnSquare() {
        QVERIFY(open({writeFile("known.txt", "9A4V JN95KI\nHA8IH KN06LN\n")}));
        QVERIFY(pages_->begin(kHeader));
        ENTER((*pages_), {"144300", "9A4V", {}, "001", "JN95KI", {}, {}, {}});
        pages_->typeInto(station(), "9A4V");
        QTest::keyClick(station(), Qt::Key_Tab);
        QCOMPARE(square()->text(), QString("JN95KI"));
        QTest::mouseClick(station(), Qt::LeftButton);
        ANSWER_DIALOG(seen, pressKey(Qt::Key_Return),
                      [this] { QTest::keyClick(station(), Qt::Key_Return); });
        QCOMPARE(seen.text, QStringLiteral("DUPLICATE CONTACT"));
        QTRY_COMPARE(QApplication::focusWidget(), station());
        QCOMPARE(station()->selectedText(), QString("9A4V"));
        typeText(station(), "HA8IH");
        QCOMPARE(square()->text(), QString("KN06LN"));
        QCOMPARE(hint(), QString("KN06LN"));
        QTest::keyClick(station(), Qt::Key_Return);
        const Contact& logged = pages_->session.log().contacts().contacts().back();
        QCOMPARE(logged.station, std::string("HA8IH"));
        QCOMPARE(logged.square, std::string("KN06LN"));

        // Typed over with a call not known, the square is emptied rather than left wrong.
        pages_->typeInto(station(), "9A4V");
        QTest::keyClick(station(), Qt::Key_Tab);
        QTest::mouseClick(station(), Qt::LeftButton);
        ANSWER_DIALOG(again, pressKey(Qt::Key_Return),
                      [this] { QTest::keyClick(station(), Qt::Key_Return); });
        QCOMPARE(again.text, QStringLiteral("DUPLICATE CONTACT"));
        QTRY_COMPARE(QApplication::focusWidget(), station());
        typeText(station(), "YT0B");
        QCOMPARE(square()->text(), QString());
        QVERIFY(pages_->leaveWithYes());
    }

    // The line follows every key in SQUARE, says once what is missing without a valid own
    // square, and a screen reader reads it by its name with the same text.
    void theLineFollowsEveryKeyAndIsNamed() {
        // No file: the line needs no known stations.
        pages_ = std::make_unique<ProgramPages>();
        QVERIFY(pages_->begin(kHeader));
        QTest::mouseClick(square(), Qt::LeftButton);
        const QStringList lines{
            "", "", "", "KN05  95 km  26" + kDegree, "", "KN05FJ  74 km  0" + kDegree};
        for (int i = 0; i < lines.size(); ++i) {
            QTest::keyClick(square(), QString("KN05FJ").at(i).toLatin1());
            QCOMPARE(lineText(), lines[i]);
        }
        QAccessibleInterface* readable = QAccessible::queryAccessibleInterface(line());
        QVERIFY(readable);
        QCOMPARE(readable->text(QAccessible::Name), QString("distance and bearing"));
        QCOMPARE(readable->text(QAccessible::Description), lineText());
        QTest::keyClick(square(), Qt::Key_Backspace);
        QCOMPARE(lineText(), QString());
        QCOMPARE(readable->text(QAccessible::Description), QString());
        QVERIFY(pages_->leaveWithYes() || QTest::qWaitForWindowActive(&pages_->setup));

        // A new log without a grid square measures from nothing.
        pages_->setupEdit("Edit27")->clear();
        QVERIFY(pages_->begin());
        pages_->typeInto(square(), "KN05FJ");
        QCOMPARE(lineText(), QString("KN05FJ  no distance or bearing: the grid square on the "
                                     "set-up page is not a locator"));
    }

    // Files that cannot be used are named once on the page and to screen readers, no message
    // opens and the focus stays; the good file still counts.
    void aRefusedFileIsToldWithoutTakingTheFocus() {
        const std::filesystem::path binary = writeFile("calls.bin", std::string("\x7F"
                                                                                "ELF\0\0\0\1",
                                                                                8));
        pages_ = std::make_unique<ProgramPages>(
            std::nullopt, KnownStationSources{{},
                                              {binary, std::filesystem::absolute("missing.txt"),
                                               writeFile("good.txt", "YU7ZX KN05FJ\n")}});
        QVERIFY(QTest::qWaitForWindowActive(&pages_->setup));
        QWidget* focused = QApplication::focusWidget();
        QVERIFY(QTest::qWaitFor([this] { return pages_->program.knownStationsRead(); }, 10000));
        QCOMPARE(QApplication::focusWidget(), focused);
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        QVERIFY(pages_->begin(kHeader));
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        auto* status = child<QLabel>(pages_->entry, "KnownStationsStatus");
        const QString told = status->text();
        QVERIFY2(told.startsWith("Known stations: ") && told.contains("calls.bin is not a list") &&
                     told.contains("missing.txt cannot be read"),
                 qPrintable(told));
        QCOMPARE(status->accessibleDescription(), told);
        // And screen readers are told it as news, as they are of the radio's state.
        bool announced = false;
        for (const Announcement* news : pages_->entry.findChildren<Announcement*>())
            announced = announced || (news->accessibleName() == told && news->isVisible());
        QVERIFY(announced);
        QCOMPARE(status->focusPolicy(), Qt::NoFocus);
        pages_->typeInto(station(), "YU7ZX");
        QCOMPARE(hint(), QString("KN05FJ"));
        QVERIFY(pages_->leaveWithYes() || QTest::qWaitForWindowActive(&pages_->setup));
    }

    // A name with a line separator, a right-to-left override or NEL stays one line, read in
    // order, on the page and by screen readers: each such character shown as "?".
    void aFileNameStaysOneLineInOrder() {
        const std::filesystem::path named =
            writeFile("calls\u2028\u202e\u0085.bin", std::string("\x7F"
                                                                 "ELF\0\0\0\1",
                                                                 8));
        pages_ = std::make_unique<ProgramPages>(std::nullopt, KnownStationSources{{}, {named}});
        QVERIFY(QTest::qWaitFor([this] { return pages_->program.knownStationsRead(); }, 10000));
        QVERIFY(pages_->begin(kHeader));
        auto* status = child<QLabel>(pages_->entry, "KnownStationsStatus");
        const QString told = status->text();
        QVERIFY2(told.contains("calls???.bin is not a list"), qPrintable(told));
        for (const QString& text : {told, status->accessibleDescription(), status->toolTip()}) {
            for (const QChar steering : {QChar(0x2028), QChar(0x202e), QChar(0x0085)})
                QVERIFY2(!text.contains(steering), qPrintable(text));
        }
        QVERIFY(pages_->leaveWithYes() || QTest::qWaitForWindowActive(&pages_->setup));
    }

    // Without a file nothing is read and the row is as it always was: no hint, no fill.
    void withoutFilesNothingChanges() {
        pages_ = std::make_unique<ProgramPages>();
        QVERIFY(pages_->begin(kHeader));
        QVERIFY(!pages_->program.knownStationsRead());
        pages_->typeInto(station(), "YU7ZX");
        QTest::keyClick(station(), Qt::Key_Tab);
        QCOMPARE(square()->text(), QString());
        QCOMPARE(hint(), QString());
        QCOMPARE(lineText(), QString());
        QCOMPARE(child<QLabel>(pages_->entry, "KnownStationsStatus")->text(), QString());
    }

    // The new labels lie in free space: none covers a control of the page.
    void theNewLabelsCoverNoControl() {
        pages_ = std::make_unique<ProgramPages>();
        const QStringList added{"KnownLocator", "DistanceAndBearing", "KnownStationsStatus",
                                "FrequencyNote"};
        const QWidget* layout = pages_->entry.findChild<QWidget*>("EntryPageLayout");
        QVERIFY(layout);
        for (const QString& name : added) {
            const QWidget* label = pages_->entry.findChild<QWidget*>(name);
            QVERIFY(label && label->parentWidget() == layout);
            for (const QObject* other : layout->children()) {
                const auto* widget = qobject_cast<const QWidget*>(other);
                if (!widget || widget == label || widget->objectName().isEmpty())
                    continue;
                QVERIFY2(!widget->geometry().intersects(label->geometry()),
                         qPrintable(name + " covers " + widget->objectName()));
            }
        }
    }
};

QTEST_MAIN(KnownStationsPageTest)
#include "known_stations_page_test.moc"
