// The two pages on their real widgets, driven as an operator drives them: typed keys, clicks on
// the buttons and answers to the dialogs. Runs on the offscreen platform.
#include "Unit1.h"
#include "Unit4.h"
#include "contest_data.h"
#include "error_report.h"
#include "locale_clock.h"
#include "log_writer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cerrno>
#include <functional>
#include <memory>
#include <stdexcept>

namespace {

const QString kTitle = QStringLiteral("Logbook");
constexpr int kDialogWaitMs = 5000;

// What the operator saw of a modal dialog before answering it.
struct SeenDialog {
    bool appeared = false;
    bool answered = false; // closed by the answer, not by the safety net
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons; // captions without mnemonics, sorted
    QString defaultButton;
    Qt::WindowModality modality = Qt::NonModal;
    QPoint centre;
};

// How the operator answers a dialog: a key, a click on the button with this caption, or the
// close box of its frame.
struct Answer {
    enum Kind { Key, Click, CloseBox } kind;
    Qt::Key key = Qt::Key_unknown;
    QString button;
};

Answer pressKey(Qt::Key key) {
    return {Answer::Key, key, {}};
}
Answer clickButton(const QString& caption) {
    return {Answer::Click, Qt::Key_unknown, caption};
}

QString withoutMnemonic(QString caption) {
    return caption.remove(u'&');
}

SeenDialog describe(QWidget* dialog) {
    SeenDialog seen;
    seen.appeared = true;
    seen.caption = dialog->windowTitle();
    seen.modality = dialog->windowModality();
    seen.centre = dialog->frameGeometry().center();
    if (const auto* box = qobject_cast<QMessageBox*>(dialog)) {
        seen.text = box->text();
        seen.icon = box->icon();
    } else {
        for (const QLabel* label : dialog->findChildren<QLabel*>()) {
            if (!label->pixmap().isNull())
                seen.icon = QMessageBox::Information; // some icon, whichever
            else
                seen.text = label->text();
        }
    }
    for (const QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) {
        if (!button->isVisible())
            continue;
        seen.buttons << withoutMnemonic(button->text());
        const auto* push = qobject_cast<const QPushButton*>(button);
        if (push && push->isDefault())
            seen.defaultButton = withoutMnemonic(push->text());
    }
    seen.buttons.sort();
    return seen;
}

void respond(QWidget* dialog, const Answer& answer) {
    switch (answer.kind) {
    case Answer::Key: {
        QWidget* target = dialog->focusWidget() ? dialog->focusWidget() : dialog;
        QTest::keyClick(target, answer.key);
        break;
    }
    case Answer::Click:
        for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) {
            if (withoutMnemonic(button->text()) == answer.button) {
                QTest::mouseClick(button, Qt::LeftButton);
                break;
            }
        }
        break;
    case Answer::CloseBox:
        dialog->close();
        break;
    }
}

// Runs the operator's action; answers the modal dialog it opens, as the operator would, and
// tells what the dialog showed. A dialog the answer does not close is closed after a while so
// that the test ends; `answered` is then false.
SeenDialog answerDialog(const Answer& answer, const std::function<void()>& operatorAction) {
    SeenDialog seen;
    QElapsedTimer waited;
    waited.start();
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog || !dialog->isVisible()) {
            if (waited.elapsed() > kDialogWaitMs)
                poll.stop();
            return;
        }
        poll.stop();
        seen = describe(dialog);
        seen.answered = true;
        respond(dialog, answer);
        // The safety net: a dialog the answer left open is closed so that the test goes on.
        QTimer::singleShot(kDialogWaitMs, dialog, [dialog, &seen] {
            if (dialog->isVisible()) {
                seen.answered = false;
                dialog->close();
            }
        });
    });
    poll.start();
    operatorAction();
    poll.stop();
    return seen;
}

// Fails the test unless the action opened a modal dialog that the answer closed.
#define ANSWER_DIALOG(seen, answer, action)                                                        \
    const SeenDialog seen = answerDialog(answer, action);                                          \
    QVERIFY2(seen.appeared, "no dialog appeared");                                                 \
    QVERIFY2(seen.answered, "the answer did not close the dialog")

// Types the text key by key into the widget, letters beyond ASCII included.
void typeText(QWidget* widget, const QString& text) {
    for (const QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClick(widget, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

template <typename Widget> Widget* child(QWidget& page, const char* name) {
    auto* found = page.findChild<Widget*>(QString::fromLatin1(name));
    if (!found)
        qFatal("%s has no %s", qPrintable(page.objectName()), name);
    return found;
}

// One contact as typed on the entry page.
struct Typed {
    QString freq, station, report, received, square, notes, date, time;
};

} // namespace

class UiTest : public QObject {
    Q_OBJECT

private:
    // The program's two pages over one set of contest data.
    struct Pages {
        tessarin::ContestData data;
        TForm1 Form1{data, kTitle};
        TForm4 Form4{data, Form1, kTitle};
    };

    QTemporaryDir workDir_;
    QString startDir_;
    std::unique_ptr<Pages> pages_;

    TForm1& setup() { return pages_->Form1; }
    TForm4& entry() { return pages_->Form4; }
    QLineEdit* setupEdit(const char* name) { return child<QLineEdit>(setup(), name); }
    QLineEdit* edit(const char* name) { return child<QLineEdit>(entry(), name); }
    QAbstractButton* button(QWidget& page, const char* name) {
        return child<QAbstractButton>(page, name);
    }
    QListWidget* list() { return child<QListWidget>(entry(), "ListBox2"); }
    QString text(const char* name) { return edit(name)->text(); }
    QString heading() { return child<QLabel>(entry(), "Label12")->text(); }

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
    void begin(const QStringList& header = {}) {
        for (const QString& value : header) {
            typeText(QApplication::focusWidget(), value);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        click(setup(), "Button4");
        QVERIFY(QTest::qWaitForWindowActive(&entry()));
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

    // Types the contact and presses ENTER CONTACT; it must not be refused.
    void enter(const Typed& contact) {
        type(contact);
        const SeenDialog seen =
            answerDialog(pressKey(Qt::Key_Return), [this] { click(entry(), "Button2"); });
        QVERIFY2(!seen.appeared, qPrintable("unexpected dialog: " + seen.text));
    }

    void leaveWithYes() {
        ANSWER_DIALOG(seen, clickButton("Yes"), [this] { click(entry(), "Button1"); });
        QVERIFY(QTest::qWaitForWindowActive(&setup()));
    }

    QByteArray logFile() {
        QFile file(QStringLiteral("conlog.txt"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<no file>");
    }

    static Typed yt0b() {
        return {"144300", "YT0B", {}, "0002", "KN04GL", "first", "070516", "1403"};
    }
    static Typed yu4zz() { return {"144300", "YU4ZZ", "57", "0007", "JN94US", {}, {}, "1407"}; }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(workDir_.isValid());
        startDir_ = QDir::currentPath();
        // conlog.txt is written to the working directory.
        QVERIFY(QDir::setCurrent(workDir_.path()));
    }

    void cleanupTestCase() { QDir::setCurrent(startDir_); }

    void init() {
        QFile::setPermissions(QStringLiteral("conlog.txt"),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QFile::remove(QStringLiteral("conlog.txt"));
        pages_ = std::make_unique<Pages>();
        setup().showSetupPage();
        QVERIFY(QTest::qWaitForWindowActive(&setup()));
    }

    void cleanup() { pages_.reset(); }

    void layoutIsData_data() {
        QTest::addColumn<bool>("onSetupPage");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry"); // an empty size checks the position only
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("pointSize");
        QTest::addColumn<bool>("bold");

        const auto row = [](const char* tag, bool setupPage, const char* name, QRect geometry,
                            const char* caption, int pointSize, bool bold) {
            QTest::newRow(tag) << setupPage << QString::fromLatin1(name) << geometry
                               << QString::fromLatin1(caption) << pointSize << bold;
        };
        row("set-up window", true, "Form1", {227, 110, 870, 500}, "Tessarin V2.1", 8, false);
        row("set-up panel", true, "Panel1", {296, 8, 249, 41}, "VARNOK CONTEST ENTRY UTILITY ", 10,
            true);
        row("set-up EXIT", true, "Button3", {776, 0, 75, 25}, "EXIT", 8, false);
        row("BEGIN", true, "Button4", {416, 416, 75, 25}, "BEGIN", 8, false);
        row("contest title label", true, "Label2", {64, 136, 0, 0}, "ContestTitle", 10, true);
        row("grid square label", true, "Label9", {496, 304, 0, 0}, "Grid Square Sent", 10, true);
        row("contest title", true, "Edit20", {224, 128, 121, 21}, "", 8, false);
        row("address", true, "Edit24", {568, 136, 273, 21}, "", 8, false);
        row("grid square sent", true, "Edit27", {640, 304, 121, 21}, "", 8, false);
        row("entry window", false, "Form4", {231, 134, 964, 630}, "Entry Page", 8, false);
        row("real time entry", false, "RadioButton1", {288, 48, 113, 17}, "Real Time Entry", 8,
            false);
        row("retrospective entry", false, "RadioButton2", {592, 48, 0, 0}, "Retrospective Entry", 8,
            false);
        row("mode heading", false, "Label12", {432, 48, 0, 0}, "REAL TIME ENTRY", 8, true);
        row("entry EXIT", false, "Button1", {856, 0, 67, 25}, "EXIT", 8, false);
        row("DUP TEST", false, "Button3", {824, 88, 75, 25}, "DUP TEST", 8, false);
        row("ENTER CONTACT", false, "Button2", {808, 168, 105, 25}, "ENTER CONTACT", 8, false);
        row("FINISHED", false, "Button4", {800, 240, 121, 25}, "FINISHED (Save File)", 8, false);
        row("SENT heading", false, "Label5", {496, 112, 0, 0}, "SENT", 8, false);
        row("NOTES heading", false, "Label8", {728, 137, 0, 0}, "NOTES", 8, false);
        row("PREVIOUS QSO heading", false, "Label9", {48, 240, 0, 0}, "PREVIOUS QSO", 8, false);
        row("typed date", false, "Edit17", {160, 168, 65, 21}, "", 8, false);
        row("next serial", false, "Edit1", {512, 168, 41, 21}, "", 8, false);
        row("notes", false, "Edit8", {720, 168, 57, 21}, "", 8, false);
        row("previous date", false, "Edit9", {152, 240, 73, 21}, "", 8, false);
        row("previous serial", false, "Edit2", {512, 240, 41, 21}, "", 8, false);
        row("contacts list", false, "ListBox2", {16, 296, 913, 289}, "", 8, true);
    }

    void layoutIsData() {
        QFETCH(bool, onSetupPage);
        QFETCH(QString, name);
        QFETCH(QRect, geometry);
        QFETCH(QString, caption);
        QFETCH(int, pointSize);
        QFETCH(bool, bold);

        QWidget& page = onSetupPage ? static_cast<QWidget&>(setup()) : entry();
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
        if (const auto* label = qobject_cast<QLabel*>(widget)) {
            const int inked = label->fontMetrics().horizontalAdvance(caption.trimmed());
            QVERIFY2(inked <= label->contentsRect().width(), "caption cut off");
        }
        if (const auto* radio = qobject_cast<QRadioButton*>(widget))
            QVERIFY2(radio->sizeHint().width() <= radio->width(), "caption cut off");
    }

    void pagesLook() {
        QCOMPARE(setup().palette().color(QPalette::Window), QColor(192, 192, 192));
        QVERIFY(setup().autoFillBackground());
        QCOMPARE(child<QLabel>(setup(), "Panel1")->palette().color(QPalette::WindowText),
                 QColor(Qt::red));
        QCOMPARE(edit("Edit1")->focusPolicy(), Qt::ClickFocus);

        const QListWidget* contacts = list();
        QCOMPARE(contacts->flow(), QListView::TopToBottom);
        QVERIFY(contacts->isWrapping());
        QCOMPARE(contacts->gridSize().width(), 304);
        QCOMPARE(contacts->gridSize().height(), contacts->fontMetrics().height());
        QVERIFY(contacts->uniformItemSizes());
        QCOMPARE(contacts->selectionMode(), QAbstractItemView::SingleSelection);
        QVERIFY(!contacts->isSortingEnabled());
    }

    void everyFieldIsNamedForScreenReaders_data() {
        QTest::addColumn<bool>("onSetupPage");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("accessibleName");
        QTest::addColumn<QString>("label");

        QTest::newRow("contest title") << true << "Edit20"
                                       << "ContestTitle"
                                       << "Label2";
        QTest::newRow("e-mail") << true << "Edit25"
                                << "Email"
                                << "Label6";
        QTest::newRow("grid square sent") << true << "Edit27"
                                          << "Grid Square Sent"
                                          << "Label9";
        QTest::newRow("frequency") << false << "Edit3"
                                   << "FREQ"
                                   << "Label3";
        QTest::newRow("next serial") << false << "Edit1"
                                     << "SER NO"
                                     << "Label11";
        QTest::newRow("received") << false << "Edit6"
                                  << "RCVD"
                                  << "Label6";
        QTest::newRow("previous station") << false << "Edit12"
                                          << "PREVIOUS QSO STATION"
                                          << "";
        QTest::newRow("previous serial") << false << "Edit2"
                                         << "PREVIOUS QSO SER NO"
                                         << "";
    }

    void everyFieldIsNamedForScreenReaders() {
        QFETCH(bool, onSetupPage);
        QFETCH(QString, name);
        QFETCH(QString, accessibleName);
        QFETCH(QString, label);

        QWidget& page = onSetupPage ? static_cast<QWidget&>(setup()) : entry();
        const auto* field = page.findChild<QLineEdit*>(name);
        QVERIFY(field);
        QCOMPARE(field->accessibleName(), accessibleName);
        if (!label.isEmpty())
            QCOMPARE(page.findChild<QLabel*>(label)->buddy(), field);
        for (const QLineEdit* any : page.findChildren<QLineEdit*>())
            QVERIFY2(!any->accessibleName().isEmpty(), qPrintable(any->objectName()));
    }

    void tabOrder_data() {
        QTest::addColumn<bool>("onSetupPage");
        QTest::addColumn<bool>("retrospective");
        QTest::addColumn<QStringList>("order"); // from the first, round to the first again

        QTest::newRow("set-up page")
            << true << false
            << QStringList{"Button3", "Edit20", "Edit21", "Edit22",  "Edit23", "Edit24",
                           "Edit25",  "Edit26", "Edit27", "Button4", "Button3"};
        const QStringList afterTypedTime = {"Edit3",  "Edit4",   "Edit5",   "Edit6",    "Edit7",
                                            "Edit8",  "Button1", "Button2", "Edit9",    "Edit10",
                                            "Edit11", "Edit12",  "Edit13",  "Edit14",   "Edit15",
                                            "Edit16", "Button4", "Button3", "ListBox2", "Edit2"};
        QTest::newRow("entry page, real-time entry")
            << false << false << afterTypedTime + QStringList{"RadioButton1", "Edit3"};
        QTest::newRow("entry page, retrospective entry")
            << false << true
            << QStringList{"Edit17", "Edit18"} + afterTypedTime +
                   QStringList{"RadioButton2", "Edit17"};
    }

    void tabOrder() {
        QFETCH(bool, onSetupPage);
        QFETCH(bool, retrospective);
        QFETCH(QStringList, order);

        // A field that holds text, to see that Tab selects all of it.
        if (onSetupPage) {
            typeInto(setupEdit("Edit21"), QStringLiteral("E71W"));
        } else {
            begin();
            if (retrospective)
                click(entry(), "RadioButton2");
        }
        QWidget& page = onSetupPage ? static_cast<QWidget&>(setup()) : entry();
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

    void beginTakesHeaderAndStartsLog() {
        QVERIFY(setup().isVisible());
        QVERIFY(!entry().isVisible());
        QCOMPARE(QApplication::focusWidget(), setupEdit("Edit20"));

        const QStringList header = {"VHF Day of Radio", "E71W",       "SINGLE OP 144",
                                    "Žarko Grüße",      "Main St. 5", "e71w@example.org",
                                    "20160507",         "JN93GT"};
        begin(header);

        for (std::size_t i = 0; i < tessarin::EntrantHeader::kValueCount; ++i)
            QCOMPARE(pages_->data.header.values[i],
                     header[static_cast<qsizetype>(i)].toUtf8().toStdString());
        QVERIFY(!setup().isVisible());
        QVERIFY(entry().isVisible());
        QCOMPARE(text("Edit5"), QStringLiteral("59"));
        QCOMPARE(text("Edit1"), QStringLiteral("001"));
        QCOMPARE(list()->count(), 0);
        QVERIFY(child<QRadioButton>(entry(), "RadioButton1")->isChecked());
        QVERIFY(!child<QRadioButton>(entry(), "RadioButton2")->isChecked());
        QVERIFY(!edit("Edit17")->isVisible());
        QVERIFY(!edit("Edit18")->isVisible());
        QCOMPARE(heading(), QStringLiteral("REAL TIME ENTRY"));
        QTRY_COMPARE(QApplication::focusWidget(), edit("Edit3"));
    }

    void realTimeContactIsStampedByTheClock() {
        begin();
        const QDateTime before = QDateTime::currentDateTime();
        enter({"144300", "YT0B", "57", "0002", "KN04GL", "loud", {}, {}});
        const QDateTime after = QDateTime::currentDateTime();

        const QStringList dates = {
            QLocale::system().toString(before.date(), QLocale::ShortFormat) + u'\t',
            QLocale::system().toString(after.date(), QLocale::ShortFormat) + u'\t'};
        QVERIFY2(dates.contains(text("Edit9")), qPrintable(text("Edit9")));
        const QString stamped = text("Edit10");
        QVERIFY2(stamped.endsWith(u'\t'), qPrintable(stamped));
        const QTime time = QTime::fromString(stamped.chopped(1), QStringLiteral("HH:mm"));
        QVERIFY2(time.isValid(), qPrintable(stamped));
        QVERIFY(time >= QTime(before.time().hour(), before.time().minute()) ||
                before.date() != after.date());
        QVERIFY(time <= after.time());

        const QString line = list()->item(0)->text();
        QCOMPARE(line, stamped + QStringLiteral("  YT0B     57001\t  0002\t  KN04GL\t"));
        QCOMPARE(text("Edit11"), QStringLiteral("144300"));
        QCOMPARE(text("Edit3"), QStringLiteral("144300"));
        QCOMPARE(text("Edit12"), QStringLiteral("YT0B"));
        QCOMPARE(text("Edit13"), QStringLiteral("57"));
        QCOMPARE(text("Edit2"), QStringLiteral("001"));
        QCOMPARE(text("Edit14"), QStringLiteral("0002"));
        QCOMPARE(text("Edit15"), QStringLiteral("KN04GL"));
        QCOMPARE(text("Edit16"), QStringLiteral("loud"));
        for (const char* cleared : {"Edit4", "Edit6", "Edit7", "Edit8"})
            QVERIFY2(text(cleared).isEmpty(), cleared);
        QCOMPARE(text("Edit5"), QStringLiteral("59"));
        QCOMPARE(text("Edit1"), QStringLiteral("002"));
        QVERIFY(!child<QRadioButton>(entry(), "RadioButton1")->isVisible());
        QVERIFY(!child<QRadioButton>(entry(), "RadioButton2")->isVisible());
        QCOMPARE(QApplication::focusWidget(), edit("Edit4"));

        enter({"144300", "YU4ZZ", {}, "0007", "JN94US", {}, {}, {}});
        QCOMPARE(list()->count(), 2);
        QVERIFY(list()->item(1)->text().contains(QStringLiteral("YU4ZZ    59002\t")));
        QCOMPARE(text("Edit1"), QStringLiteral("003"));
        QCOMPARE(pages_->data.store.size(), std::size_t{2});
    }

    void retrospectiveContactTakesTheTypedDateAndTime() {
        begin();
        click(entry(), "RadioButton2");
        QVERIFY(edit("Edit17")->isVisible());
        QVERIFY(edit("Edit18")->isVisible());
        QCOMPARE(heading(), QStringLiteral("RETROSPECTIVE ENTRY"));
        QVERIFY(!child<QRadioButton>(entry(), "RadioButton1")->isChecked());
        click(entry(), "RadioButton1");
        QVERIFY(!edit("Edit17")->isVisible());
        QCOMPARE(heading(), QStringLiteral("REAL TIME ENTRY"));
        click(entry(), "RadioButton2");

        enter(yt0b());
        QCOMPARE(list()->item(0)->text(),
                 QStringLiteral("1403\t  YT0B     59001\t  0002\t  KN04GL\t"));
        QCOMPARE(text("Edit9"), QStringLiteral("070516\t"));
        QCOMPARE(text("Edit10"), QStringLiteral("1403\t"));
        QCOMPARE(text("Edit17"), QStringLiteral("070516"));
        QVERIFY(text("Edit18").isEmpty());
        QCOMPARE(QApplication::focusWidget(), edit("Edit18"));
        // A text put into an edit is shown from its start.
        QCOMPARE(edit("Edit9")->cursorPosition(), 0);
    }

    void duplicateIsListedButRefused() {
        begin();
        click(entry(), "RadioButton2");
        enter(yt0b());
        enter(yu4zz());
        const Typed again = {"144310", "YT0B", "55", "0031", "JN95PE", "again", {}, "1410"};
        type(again);

        ANSWER_DIALOG(seen, pressKey(Qt::Key_Return), [this] { click(entry(), "Button2"); });
        QCOMPARE(seen.caption, kTitle);
        QCOMPARE(seen.text, QStringLiteral("DUPLICATE CONTACT"));
        QCOMPARE(seen.buttons, QStringList{"OK"});
        QCOMPARE(seen.defaultButton, QStringLiteral("OK"));
        QCOMPARE(seen.icon, QMessageBox::NoIcon);
        QCOMPARE(seen.modality, Qt::ApplicationModal);
        const QPoint screenCentre = QGuiApplication::primaryScreen()->availableGeometry().center();
        QVERIFY((seen.centre - screenCentre).manhattanLength() <= 2);

        QCOMPARE(list()->count(), 3);
        QVERIFY(list()->item(2)->text().startsWith(QStringLiteral("1410\t  YT0B     55003\t")));
        QCOMPARE(text("Edit1"), QStringLiteral("003"));
        QCOMPARE(text("Edit4"), QStringLiteral("YT0B"));
        QCOMPARE(text("Edit6"), QStringLiteral("0031"));
        QCOMPARE(text("Edit18"), QStringLiteral("1410"));
        QCOMPARE(text("Edit12"), QStringLiteral("YU4ZZ"));
        QCOMPARE(pages_->data.store.size(), std::size_t{2});
        // The click gave ENTER CONTACT the focus, and the closed message gives it back there.
        QTRY_COMPARE(QApplication::focusWidget(), button(entry(), "Button2"));

        // The next contact takes the serial the refused one would have had.
        typeInto(edit("Edit4"), QStringLiteral("YU7ZX"));
        QTest::mouseClick(button(entry(), "Button2"), Qt::LeftButton);
        QCOMPARE(text("Edit2"), QStringLiteral("003"));
        QCOMPARE(text("Edit1"), QStringLiteral("004"));
    }

    void messageClosesAsTheOperatorChooses_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("key");
        QTest::newRow("Enter") << int(Answer::Key) << int(Qt::Key_Return);
        QTest::newRow("Esc") << int(Answer::Key) << int(Qt::Key_Escape);
        QTest::newRow("Space") << int(Answer::Key) << int(Qt::Key_Space);
        QTest::newRow("click on OK") << int(Answer::Click) << 0;
        QTest::newRow("close box") << int(Answer::CloseBox) << 0;
    }

    void messageClosesAsTheOperatorChooses() {
        QFETCH(int, kind);
        QFETCH(int, key);
        begin();
        enter({"432200", "LZ2SQ", {}, "0014", "KN33GN", {}, {}, {}});
        typeInto(edit("Edit4"), QStringLiteral("LZ2SQ"));

        const Answer answer = {Answer::Kind(kind), Qt::Key(key), QStringLiteral("OK")};
        ANSWER_DIALOG(seen, answer, [this] { click(entry(), "Button3"); });
        QCOMPARE(seen.text, QStringLiteral("DUPLICATE CONTACT"));
        // Closing the message starts no new log.
        QCOMPARE(list()->count(), 1);
        QCOMPARE(text("Edit1"), QStringLiteral("002"));
    }

    void dupTestChangesNothing_data() {
        QTest::addColumn<QString>("station");
        QTest::addColumn<bool>("duplicate");
        QTest::newRow("worked before") << "YT0B" << true;
        QTest::newRow("worked before, typed with trailing spaces") << "YT0B  " << true;
        QTest::newRow("not worked") << "YO2LZA" << false;
    }

    void dupTestChangesNothing() {
        QFETCH(QString, station);
        QFETCH(bool, duplicate);
        begin();
        enter(yt0b());
        typeInto(edit("Edit4"), station);

        const SeenDialog seen =
            answerDialog(pressKey(Qt::Key_Escape), [this] { click(entry(), "Button3"); });
        QCOMPARE(seen.appeared, duplicate);
        if (duplicate)
            QCOMPARE(seen.text, QStringLiteral("DUPLICATE CONTACT"));
        QCOMPARE(text("Edit4"), station);
        QCOMPARE(list()->count(), 1);
        QCOMPARE(text("Edit1"), QStringLiteral("002"));
    }

    void finishedWritesTheLogFile() {
        begin({"DAY OF RADIO-2016", "E71W", "SINGLE", "Žarko", "", "", "07-05-2016", "JN93GT"});
        click(entry(), "RadioButton2");
        enter(yt0b());
        enter(yu4zz());

        ANSWER_DIALOG(seen, pressKey(Qt::Key_Return), [this] { click(entry(), "Button4"); });
        QCOMPARE(seen.caption, kTitle);
        QCOMPARE(seen.text, QStringLiteral("log is saved in conlog.txt"));
        QCOMPARE(seen.buttons, QStringList{"OK"});
        QCOMPARE(seen.icon, QMessageBox::NoIcon);
        QVERIFY(pages_->data.state.LogSaved);

        const QByteArray expected = "DAY OF RADIO-2016\r\nE71W\r\nSINGLE\r\n"
                                    "\xC5\xBD"
                                    "arko\r\n\r\n\r\n07-05-2016\r\nJN93GT\r\n"
                                    "\r\n"
                                    "070516\t1403\t144300\tYT0B    59001\t0002\tKN04GL\tfirst\r\n"
                                    "070516\t1407\t144300\tYU4ZZ   57002\t0007\tJN94US\t\r\n"
                                    "\r\n";
        QCOMPARE(logFile(), expected);

        // A saved log is left without a question.
        const SeenDialog leaving =
            answerDialog(clickButton("No"), [this] { click(entry(), "Button1"); });
        QVERIFY(!leaving.appeared);
        QVERIFY(setup().isVisible());
        QVERIFY(!entry().isVisible());
    }

    void leavingAnUnsavedLogAsks_data() {
        QTest::addColumn<bool>("byFrame");
        QTest::newRow("EXIT") << false;
        QTest::newRow("close box of the page") << true;
    }

    void leavingAnUnsavedLogAsks() {
        QFETCH(bool, byFrame);
        begin();
        enter({"144300", "HG1W", {}, "0046", "JN87GF", {}, {}, {}});
        const auto leave = [this, byFrame] {
            if (byFrame)
                entry().close();
            else
                click(entry(), "Button1");
        };

        ANSWER_DIALOG(question, clickButton("No"), leave);
        QCOMPARE(question.caption, QStringLiteral("morlent"));
        QCOMPARE(question.text, QStringLiteral("ARE YOU SURE, You will lose your contacts !!"));
        QCOMPARE(question.icon, QMessageBox::Critical);
        QCOMPARE(question.buttons, (QStringList{"No", "Yes"}));
        QCOMPARE(question.defaultButton, QStringLiteral("Yes"));
        QCOMPARE(question.modality, Qt::ApplicationModal);
        QVERIFY(entry().isVisible());
        QVERIFY(!setup().isVisible());

        // No starts no new log: the numbering goes on.
        enter({"144300", "LZ4PA", {}, "0006", "KN23QO", {}, {}, {}});
        QCOMPARE(text("Edit2"), QStringLiteral("002"));
        QCOMPARE(list()->count(), 2);

        ANSWER_DIALOG(yes, pressKey(Qt::Key_Return), leave);
        QCOMPARE(yes.caption, QStringLiteral("morlent"));
        QVERIFY(QTest::qWaitForWindowActive(&setup()));
        QVERIFY(!entry().isVisible());
        QTRY_COMPARE(QApplication::focusWidget(), setupEdit("Edit20"));
    }

    void secondBeginStartsAFreshLog() {
        begin({"Contest one"});
        click(entry(), "RadioButton2");
        enter(yt0b());
        leaveWithYes();

        typeInto(setupEdit("Edit20"), QStringLiteral("Contest two"));
        begin();
        QCOMPARE(pages_->data.header.values[0], std::string("Contest two"));
        QCOMPARE(list()->count(), 0);
        QCOMPARE(text("Edit1"), QStringLiteral("001"));
        QCOMPARE(text("Edit5"), QStringLiteral("59"));
        QVERIFY(child<QRadioButton>(entry(), "RadioButton1")->isVisible());
        QVERIFY(child<QRadioButton>(entry(), "RadioButton2")->isVisible());
        QVERIFY(child<QRadioButton>(entry(), "RadioButton1")->isChecked());
        QVERIFY(!edit("Edit17")->isVisible());
        QCOMPARE(heading(), QStringLiteral("REAL TIME ENTRY"));
        QVERIFY(pages_->data.store.empty());
        QVERIFY(!pages_->data.state.LogSaved);
        // The previous row still shows the last contact of the earlier log.
        QCOMPARE(text("Edit12"), QStringLiteral("YT0B"));
        // The focus is back on the control that had it when the page was left.
        QTRY_COMPARE(QApplication::focusWidget(), button(entry(), "Button1"));
    }

    void saveFailureIsReported() {
        {
            QFile existing(QStringLiteral("conlog.txt"));
            QVERIFY(existing.open(QIODevice::WriteOnly));
            existing.write("earlier log\r\n");
        }
        QVERIFY(QFile::setPermissions(QStringLiteral("conlog.txt"), QFileDevice::ReadOwner |
                                                                        QFileDevice::ReadGroup |
                                                                        QFileDevice::ReadOther));
        begin();
        enter({"144300", "9A1N", {}, "0024", "JN85LI", {}, {}, {}});

        ANSWER_DIALOG(report, pressKey(Qt::Key_Return), [this] { click(entry(), "Button4"); });
        QCOMPARE(report.caption, kTitle);
        QCOMPARE(report.text, QStringLiteral("File access denied."));
        QCOMPARE(report.icon, QMessageBox::Critical);
        QCOMPARE(report.buttons, QStringList{"OK"});
        QCOMPARE(report.modality, Qt::ApplicationModal);
        QCOMPARE(logFile(), QByteArray("earlier log\r\n"));
        QVERIFY(!pages_->data.state.LogSaved);
        QVERIFY(entry().isVisible());

        // The program carries on: EXIT asks, as the log is not saved.
        ANSWER_DIALOG(question, clickButton("No"), [this] { click(entry(), "Button1"); });
        QCOMPARE(question.caption, QStringLiteral("morlent"));
        QCOMPARE(list()->count(), 1);
    }

    void handlerFailureIsReported_data() {
        QTest::addColumn<int>("systemError"); // 0: a failure that is not an I/O error
        QTest::addColumn<QString>("report");
        QTest::newRow("access denied") << EACCES << "File access denied.";
        QTest::newRow("other failure") << 0 << "Printer on fire.";
    }

    void handlerFailureIsReported() {
        QFETCH(int, systemError);
        QFETCH(QString, report);
        bool ranAfter = false;
        ANSWER_DIALOG(seen, clickButton("OK"), [&] {
            tessarin::ui::RunHandler(kTitle, [systemError] {
                if (systemError != 0)
                    throw tessarin::LogFileError(systemError);
                throw std::runtime_error("Printer on fire");
            });
            tessarin::ui::RunHandler(kTitle, [&] { ranAfter = true; });
        });
        QCOMPARE(seen.caption, kTitle);
        QCOMPARE(seen.text, report);
        QCOMPARE(seen.icon, QMessageBox::Critical);
        QCOMPARE(seen.buttons, QStringList{"OK"});
        QVERIFY(ranAfter);
    }

    void listShowsColumnsWithoutFollowingNewLines() {
        begin();
        constexpr int kLines = 10000;
        for (int i = 0; i < kLines; ++i)
            entry().appendListLine("12:00\t  STATION  59" + std::to_string(i) + "\t  R\t  SQ\t");
        QListWidget* contacts = list();
        QCOMPARE(contacts->count(), kLines);
        // The lines no longer fit: the list has become sideways-scrolling.
        QTRY_VERIFY(contacts->horizontalScrollBar()->isVisible());

        // Each column holds as many whole rows as fit; Qt may leave the last one empty.
        int rowsPerColumn = 0;
        while (contacts->visualItemRect(contacts->item(rowsPerColumn)).x() == 0)
            ++rowsPerColumn;
        const int rowHeight = contacts->gridSize().height();
        const int fittingRows = contacts->viewport()->height() / rowHeight;
        QVERIFY2(rowsPerColumn == fittingRows || rowsPerColumn == fittingRows - 1,
                 qPrintable(QString::number(rowsPerColumn)));
        QCOMPARE(contacts->visualItemRect(contacts->item(0)).topLeft(), QPoint(0, 0));
        QCOMPARE(contacts->visualItemRect(contacts->item(rowsPerColumn)).topLeft(), QPoint(304, 0));
        QCOMPARE(contacts->visualItemRect(contacts->item(2 * rowsPerColumn + 1)).topLeft(),
                 QPoint(608, rowHeight));
        // Nothing scrolled towards the newest line: it lies far beyond the right edge.
        QCOMPARE(contacts->horizontalScrollBar()->value(), 0);
        QVERIFY(contacts->horizontalScrollBar()->maximum() > 0);
        QVERIFY(!contacts->viewport()->rect().intersects(
            contacts->visualItemRect(contacts->item(kLines - 1))));
        // The TABs stay in the line; the list shows them as spaces.
        QCOMPARE(contacts->item(0)->text(), QStringLiteral("12:00\t  STATION  590\t  R\t  SQ\t"));
        const auto* delegate = qobject_cast<QStyledItemDelegate*>(contacts->itemDelegate());
        QVERIFY(delegate);
        QCOMPARE(delegate->displayText(contacts->item(0)->text(), QLocale()),
                 QStringLiteral("12:00   STATION  590   R   SQ "));
    }

    void setupPageEndsTheProgram_data() {
        QTest::addColumn<bool>("byFrame");
        QTest::newRow("EXIT") << false;
        QTest::newRow("close box of the set-up page") << true;
    }

    void setupPageEndsTheProgram() {
        QFETCH(bool, byFrame);
        QTimer::singleShot(0, &setup(), [this, byFrame] {
            if (byFrame)
                setup().close();
            else
                click(setup(), "Button3");
        });
        QTimer stillRunning;
        stillRunning.setSingleShot(true);
        connect(&stillRunning, &QTimer::timeout, [] { QCoreApplication::exit(1); });
        stillRunning.start(kDialogWaitMs);
        QCOMPARE(QApplication::exec(), 0);
    }

    void timeSeparatorFollowsTheHour_data() {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("separator");
        QTest::newRow("24-hour with colons") << "HH:mm:ss"
                                             << ":";
        QTest::newRow("12-hour with full stops") << "h.mm.ss AP"
                                                 << ".";
        QTest::newRow("AM/PM before the hour") << "AP h:mm:ss"
                                               << ":";
        QTest::newRow("quoted literal") << "HH 'h' mm 'min' ss 's'"
                                        << " h ";
        QTest::newRow("quoted letters before the hour") << "'uhr' H.mm"
                                                        << ".";
        QTest::newRow("escaped apostrophe") << "H''mm"
                                            << "'";
        QTest::newRow("no hour") << "mm:ss"
                                 << ":";
        QTest::newRow("nothing after the hour") << "HH"
                                                << ":";
    }

    void timeSeparatorFollowsTheHour() {
        QFETCH(QString, format);
        QFETCH(QString, separator);
        QCOMPARE(tessarin::ui::TimeSeparatorOf(format), separator);
    }

    void clockReadingFollowsTheRegionalSettings_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("shortDate");
        QTest::addColumn<QString>("separator");
        QTest::newRow("Finnish") << "fi_FI"
                                 << "5.3.2019"
                                 << ".";
        QTest::newRow("United States") << "en_US"
                                       << "3/5/19"
                                       << ":";
        QTest::newRow("British") << "en_GB"
                                 << "05/03/2019"
                                 << ":";
    }

    void clockReadingFollowsTheRegionalSettings() {
        QFETCH(QString, locale);
        QFETCH(QString, shortDate);
        QFETCH(QString, separator);
        const QDateTime instant(QDate(2019, 3, 5), QTime(14, 7, 5));
        const tessarin::ClockReading reading =
            tessarin::ui::ClockReadingAt(instant, QLocale(locale));
        QCOMPARE(QString::fromStdString(reading.shortDate), shortDate);
        QCOMPARE(reading.hour, 14);
        QCOMPARE(reading.minute, 7);
        QCOMPARE(QString::fromStdString(reading.timeSeparator), separator);
    }
};

int main(int argc, char* argv[]) {
    // The real widgets, on no screen, with a fixed time zone and locale.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("TZ", "UTC");
    qputenv("LC_ALL", "C.UTF-8");
    QApplication application(argc, argv);
    UiTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "ui_test.moc"
