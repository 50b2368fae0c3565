// A test-only program: the program as start-up makes it (program.h), driven through their widgets
// as an operator drives them, on Qt's offscreen platform in a given folder. The kill test starts
// it, kills it at random moments and starts it again to recover.
//
//   recovery_driver log <folder> <contacts>       BEGIN, retrospective entry, contacts 1..N with
//                                                 a save every few, FINISHED; never leaves
//   recovery_driver recover <folder> <contacts>   the start-up offer answered Yes, the reopened
//                                                 log told, the remaining contacts, FINISHED,
//                                                 EXIT on both pages
//   recovery_driver straight <folder> <contacts>  as "log", then EXIT on both pages; each save
//                                                 kept aside
//   recovery_driver correct <folder> <contacts>   as "log", then from the keyboard: contact 2's
//                                                 STATION edited in its dialog ("edited <new>"),
//                                                 contact 1 struck out ("struck 001"); never
//                                                 leaves
//
// Each acknowledgement is checked against what a power cut would keep (see below): the contact's
// record, or the saved file, must be synced to the disk before it is acknowledged.
//
// It tells its progress on its standard output, one line per event, each line in one write and
// unbuffered, so that a kill at any moment leaves only whole lines and every line written is one
// the program really reached:
//   ready                   the entry page is up with its log open
//   press <n>               ENTER CONTACT is about to be pressed for contact n (not a duplicate)
//   ack <serial>            ENTER CONTACT has returned; the page shows the contact as logged
//                           (in "log", the driver then holds still for a millisecond)
//   save <n> / saved <n>    FINISHED pressed after contact n / its message answered
//   offer <dropped> <some-missing> <contacts>   the copy the start-up offer found (recover)
//   recovered <k>, then k lines "contact <nine fields, TAB-separated>"  the reopened log
//   recovered none          there was no copy to offer; the log is begun afresh
//   final <k> and k contact lines   the log as it stands after the last FINISHED (not "log")
//   done                    everything went as expected
//   error <what>            something did not; the exit status is then 3
#include "durable_files/safe_replace.h"
#include "support/program_pages.h"
#include "ui/widget_text.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>

using namespace tessarin;
using namespace tessarin::testing;

namespace {

constexpr int kSaveEvery = 5;
const QStringList kHeader{"VHF Contest", "E71W",        "SO",         "Ann Smith",
                          "Leeds",       "ann@e71w.ba", "15/12/2026", "JN94US"};

void tell(const std::string& line) {
    const std::string whole = line + '\n';
    // One write per line: a pipe never splits it, and a kill comes before or after it.
    [[maybe_unused]] const ssize_t written = ::write(STDOUT_FILENO, whole.data(), whole.size());
}

[[noreturn]] void fail(const QString& what) {
    tell("error " + what.toStdString());
    std::_Exit(3);
}

// ---- What a power cut would keep ----
// A kill keeps everything written, synced or not; a power cut keeps only what was synced. The
// program's own calls to fsync and fdatasync come through here (the link wraps them), so that
// the driver can tell whether a file is on the disk whole: at each acknowledgement, and, while
// a save is under way, at each of the save's syncs.

using FileId = std::pair<dev_t, ino_t>;
std::map<FileId, off_t> syncedLength;

// "conlog.txt" as it was when FINISHED was pressed (nothing when there was none), while a save
// is under way.
std::optional<std::optional<QByteArray>> logFileBeforeSave;

std::optional<QByteArray> logFileNow() {
    QFile file(QStringLiteral("conlog.txt"));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

// The whole length of the file was synced since it last grew; -1 when it was never synced.
off_t syncedPart(const struct stat& status) {
    const auto synced = syncedLength.find({status.st_dev, status.st_ino});
    return synced == syncedLength.end() ? -1 : synced->second;
}

// A power cut in the middle of a save must leave the old "conlog.txt" or the whole new one.
void requireLogFileWhole() {
    if (!logFileBeforeSave || logFileNow() == *logFileBeforeSave)
        return;
    struct stat status {};
    if (::stat("conlog.txt", &status) == 0 && syncedPart(status) == status.st_size)
        return;
    fail(QStringLiteral("during a save, conlog.txt was changed before the new text was on the "
                        "disk whole"));
}

void noteSynced(int fd) {
    struct stat status {};
    if (::fstat(fd, &status) == 0)
        syncedLength[{status.st_dev, status.st_ino}] = status.st_size;
}

} // namespace

extern "C" int __real_fsync(int fd);
extern "C" int __real_fdatasync(int fd);
extern "C" int __wrap_fsync(int fd) {
    requireLogFileWhole();
    const int result = __real_fsync(fd);
    if (result == 0)
        noteSynced(fd);
    return result;
}
extern "C" int __wrap_fdatasync(int fd) {
    requireLogFileWhole();
    const int result = __real_fdatasync(fd);
    if (result == 0)
        noteSynced(fd);
    return result;
}

namespace {

// Fails unless the whole of the file was synced since it last grew; returns its length.
off_t requireSynced(const char* name, const std::string& moment) {
    struct stat status {};
    if (::stat(name, &status) != 0)
        fail(QStringLiteral("%1 is missing at %2").arg(name, QString::fromStdString(moment)));
    const off_t length = syncedPart(status);
    if (length != status.st_size)
        fail(QStringLiteral("at %1, %2 has %3 bytes, but a power cut would keep %4")
                 .arg(QString::fromStdString(moment), name)
                 .arg(status.st_size)
                 .arg(length < 0 ? QStringLiteral("none synced by this run")
                                 : QString::number(length)));
    return status.st_size;
}

// What the operator types for contact n: the date only where the paper log turns to the next
// day, the frequency only on a band change, the report only where it is not 59; the rest
// always. Every seventh contact is first tried with a station already worked.
struct ContactInput {
    Typed row;
    QString duplicateFirst;
};

QString stationOf(int n) {
    return QStringLiteral("YU%1%2").arg(n).arg(QChar(u'A' + n % 26));
}

ContactInput contactInput(int n, int contacts) {
    ContactInput input;
    Typed& row = input.row;
    const int dayTurn = contacts / 2 + 1;
    if (n == 1)
        row.date = QStringLiteral("15/12/2026");
    else if (n == dayTurn)
        row.date = QStringLiteral("16/12/2026");
    const int minutes = n < dayTurn ? 23 * 60 + 59 - (dayTurn - n) : n - dayTurn;
    row.time = QStringLiteral("%1:%2")
                   .arg(minutes / 60, 2, 10, QChar(u'0'))
                   .arg(minutes % 60, 2, 10, QChar(u'0'));
    if (n == 1)
        row.freq = QStringLiteral("144.300");
    else if (n % 8 == 0)
        row.freq = n % 16 == 0 ? QStringLiteral("144.300") : QStringLiteral("432.200");
    row.station = stationOf(n);
    if (n % 4 == 0)
        row.report = QStringLiteral("57");
    row.received = QStringLiteral("%1").arg(n * 37 % 1000, 3, 10, QChar(u'0'));
    row.square = QStringLiteral("JN%1%2").arg(80 + n % 20).arg(n % 3 == 0 ? "LI" : "US");
    row.notes = n % 3 == 0 ? QStringLiteral("tnx \u00e9 \\ %1").arg(n) : QString();
    if (n % 7 == 0)
        input.duplicateFirst = stationOf(n - 3);
    return input;
}

// Answers the modal dialog the action opens, as soon as it is up, and returns its text; null
// when none opened. A repeating zero timer looks at every turn of the dialog's event loop.
QString answering(const Answer& answer, const std::function<void()>& action) {
    QString seen;
    QTimer look;
    look.setInterval(0);
    QObject::connect(&look, &QTimer::timeout, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog || !dialog->isVisible())
            return;
        look.stop();
        seen = describe(dialog).text;
        respond(dialog, answer);
    });
    look.start();
    action();
    look.stop();
    return seen;
}

// How the operator's run differs between the modes.
struct Habits {
    bool keepSaves = false;    // each saved "conlog.txt" is copied aside, for the test to compare
    bool holdAfterAck = false; // see enter()
};

class Operator {
public:
    Operator(ProgramPages& pages, int contacts, Habits habits)
        : pages_(pages), contacts_(contacts), habits_(habits) {}

    void beginRetrospective() {
        if (!pages_.begin(kHeader))
            fail("BEGIN did not bring up the entry page");
        chooseRetrospective();
    }

    void chooseRetrospective() {
        pages_.click(pages_.entry, "RadioButton2");
        if (!pages_.edit("Edit18")->isVisible())
            fail("retrospective entry did not show the TIME field");
        tell("ready");
    }

    // Contacts from..N, a save after every few, and FINISHED at the end.
    void enterFrom(int from) {
        struct stat copy {};
        if (::stat("conlog-recovery.txt", &copy) != 0)
            fail("there is no recovery copy before the first contact");
        copyLength_ = copy.st_size;
        for (int n = from; n <= contacts_; ++n) {
            enter(n);
            if (n % kSaveEvery == 0)
                save(n);
            QCoreApplication::processEvents();
        }
        save(contacts_);
    }

    // EXIT on the entry page, then on the set-up page: the program's normal end.
    void leaveAndEnd() {
        pages_.click(pages_.entry, "Button1");
        if (!QTest::qWaitForWindowActive(&pages_.setup))
            fail("EXIT did not bring back the set-up page");
        pages_.click(pages_.setup, "Button3");
    }

private:
    void enter(int n) {
        const ContactInput input = contactInput(n, contacts_);
        type(input.row);
        if (!input.duplicateFirst.isNull()) {
            pages_.typeInto(pages_.edit("Edit4"), input.duplicateFirst);
            const QString refused = answering(pressKey(Qt::Key_Return), [this] { press(); });
            if (refused != QStringLiteral("DUPLICATE CONTACT"))
                fail("a station worked before was not refused: " + refused);
            pages_.typeInto(pages_.edit("Edit4"), input.row.station);
        }
        tell("press " + std::to_string(n));
        const QString dialog = answering(pressKey(Qt::Key_Return), [this] { press(); });
        if (!dialog.isNull())
            fail("ENTER CONTACT opened a dialog: " + dialog);
        const QString serial = pages_.text("Edit2");
        if (serial != QStringLiteral("%1").arg(n, 3, 10, QChar(u'0')) ||
            pages_.text("Edit12") != input.row.station)
            fail(QStringLiteral("contact %1 is shown as %2 %3")
                     .arg(n)
                     .arg(serial, pages_.text("Edit12")));
        // Each acknowledged contact has added its record to the copy, on the disk.
        const off_t copyLength =
            requireSynced("conlog-recovery.txt", "ack " + serial.toStdString());
        if (copyLength <= copyLength_)
            fail("at ack " + serial + ", the recovery copy has not grown");
        copyLength_ = copyLength;
        tell("ack " + serial.toStdString());
        // Held still before the event loop turns again, as a busy machine may hold the
        // program: whatever ENTER CONTACT left for later is not yet done when a kill comes.
        if (habits_.holdAfterAck)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    void press() { pages_.click(pages_.entry, "Button2"); }

    // A field left null keeps what the page holds: the date and the frequency carry over.
    void type(const Typed& row) {
        const auto typeIfGiven = [this](const char* field, const QString& value) {
            if (!value.isNull())
                pages_.typeInto(pages_.edit(field), value);
        };
        typeIfGiven("Edit17", row.date);
        typeIfGiven("Edit18", row.time);
        typeIfGiven("Edit3", row.freq);
        typeIfGiven("Edit4", row.station);
        typeIfGiven("Edit5", row.report);
        typeIfGiven("Edit6", row.received);
        typeIfGiven("Edit7", row.square);
        typeIfGiven("Edit8", row.notes);
    }

    void save(int n) {
        tell("save " + std::to_string(n));
        logFileBeforeSave = logFileNow();
        const QString said =
            answering(pressKey(Qt::Key_Return), [this] { pages_.click(pages_.entry, "Button4"); });
        logFileBeforeSave.reset();
        if (said != QStringLiteral("log is saved in conlog.txt"))
            fail("FINISHED said: " + said);
        requireSynced("conlog.txt", "saved " + std::to_string(n));
        tell("saved " + std::to_string(n));
        if (habits_.keepSaves)
            std::filesystem::copy_file("conlog.txt", "saved-" + std::to_string(n) + ".txt",
                                       std::filesystem::copy_options::overwrite_existing);
    }

    ProgramPages& pages_;
    int contacts_;
    Habits habits_;
    off_t copyLength_ = 0; // at the last acknowledgement
};

std::string fieldsOf(const Contact& contact) {
    std::string line;
    for (const std::string* field :
         {&contact.date, &contact.time, &contact.frequency, &contact.station, &contact.report,
          &contact.serial, &contact.received, &contact.square, &contact.notes})
        line += (line.empty() ? "" : "\t") + *field;
    return line;
}

void tellContacts(const std::string& what, const std::vector<Contact>& contacts) {
    tell(what + " " + std::to_string(contacts.size()));
    for (const Contact& contact : contacts)
        tell("contact " + fieldsOf(contact));
}

// Start-up as the program does it, the offer answered Yes. Tells what it found and returns the
// number of contacts reopened, or -1 when there was no copy to offer.
std::unique_ptr<ProgramPages> startAnsweringYes(int& reopened) {
    int questions = 0;
    QString question;
    QTimer look;
    look.setInterval(0);
    QObject::connect(&look, &QTimer::timeout, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog || !dialog->isVisible())
            return;
        ++questions;
        question = describe(dialog).text;
        // Yes to the question; OK to anything else, which the checks below then refuse.
        respond(dialog, qobject_cast<QMessageBox*>(dialog) ? clickButton(QStringLiteral("Yes"))
                                                           : pressKey(Qt::Key_Return));
    });
    look.start();
    auto pages = std::make_unique<ProgramPages>();
    look.stop();
    reopened = -1;
    if (!pages->entry.isVisible()) {
        if (questions != 0)
            fail("the offer asked and reopened nothing: " + question);
        return pages;
    }
    if (questions != 1 || !question.endsWith(QStringLiteral("Continue with this log?")))
        fail("the offer was not one question: " + question);
    const QRegularExpressionMatch counted =
        QRegularExpression(QStringLiteral("its recovery copy holds (\\d+) contact"))
            .match(question);
    const std::size_t offered = counted.hasMatch() ? counted.captured(1).toULong() : 0;
    if (offered > 0 && !question.contains(QStringLiteral("of \"VHF Contest\" was not closed")))
        fail("the offer does not name the log it found: " + question);
    const bool cutShort = question.contains(QStringLiteral("was cut short"));
    const bool someMissing = question.contains(QStringLiteral("recovery copy failed"));
    tell("offer " + std::to_string(cutShort ? 1 : 0) + " " + std::to_string(someMissing ? 1 : 0) +
         " " + std::to_string(offered));
    if (!QTest::qWaitForWindowActive(&pages->entry))
        fail("the reopened log's page did not come up");

    const std::vector<Contact>& contacts = pages->session.log().contacts().contacts();
    if (pages->list()->count() != static_cast<int>(contacts.size()))
        fail("the list does not show the reopened contacts");
    if (!contacts.empty() && pages->text("Edit2") != WidgetText(contacts.back().serial))
        fail("the previous-contact row is not the last reopened contact");
    tellContacts("recovered", contacts);
    reopened = static_cast<int>(contacts.size());
    return pages;
}

// Runs the action; answers each modal dialog it opens with `answer` (after `work`, for the
// first).
void answering(const std::function<void()>& action, const std::function<void(QWidget&)>& work) {
    QTimer look;
    look.setInterval(5);
    QObject::connect(&look, &QTimer::timeout, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog || !dialog->isVisible() || dialog->property("worked").toBool())
            return;
        dialog->setProperty("worked", true);
        work(*dialog);
    });
    look.start();
    action();
}

// The corrections after the contacts, as an operator makes them from the keyboard; each is
// told once its dialog is closed, which is when the copy must hold it.
void correct(ProgramPages& pages) {
    ContactList& list = *pages.list();
    QTest::qWait(50); // the page has its activation back after the last message
    if (!QTest::qWaitForWindowActive(&pages.entry))
        fail("the entry page is not active");
    QTest::keyClick(pages.edit("Edit4"), Qt::Key_L, Qt::ControlModifier);
    const int second = list.lineOfPlace(1);
    list.showLine(second);
    const QString edited = QStringLiteral("EDITED");
    answering([&] { QTest::keyClick(&list, Qt::Key_Return); },
              [&](QWidget& dialog) {
                  if (!QTest::qWaitForWindowActive(&dialog))
                      fail("the edit dialog did not come up");
                  auto* station = qobject_cast<QLineEdit*>(dialog.focusWidget());
                  if (!station || station->accessibleName() != QStringLiteral("STATION"))
                      fail("the edit dialog did not open on STATION");
                  QTest::keyClick(station, Qt::Key_A, Qt::ControlModifier);
                  typeText(station, edited);
                  QTest::keyClick(station, Qt::Key_Return);
              });
    if (pages.session.log().contacts().entries().at(1).station != edited.toStdString())
        fail("the edit was not taken: " +
             WidgetText(pages.session.log().contacts().entries().at(1).station));
    tell("edited " + edited.toStdString());
    list.setFocus();
    list.showLine(list.lineOfPlace(0));
    answering([&] { QTest::keyClick(&list, Qt::Key_Delete); },
              [&](QWidget& dialog) { respond(&dialog, clickButton(QStringLiteral("Yes"))); });
    if (pages.session.log().contacts().entries().at(0).state != ContactState::StruckOut)
        fail("the strike-out was not taken");
    tell("struck 001");
}

void run(ProgramPages& pages, const std::string& mode, int contacts, int reopened) {
    Operator operatorAtKeys(pages, contacts,
                            {mode == "straight", mode == "log" || mode == "correct"});
    int from = 1;
    if (mode == "recover") {
        if (reopened < 0) {
            tell("recovered none");
            operatorAtKeys.beginRetrospective();
        } else {
            // Killed before the first contact: the mode may not have reached the copy.
            if (reopened == 0 && !pages.radio("RadioButton2")->isChecked())
                operatorAtKeys.chooseRetrospective();
            else
                tell("ready");
            from = reopened + 1;
        }
    } else {
        operatorAtKeys.beginRetrospective();
    }
    operatorAtKeys.enterFrom(from);
    if (mode == "correct") {
        correct(pages);
        for (;;)
            std::this_thread::sleep_for(std::chrono::seconds(1)); // killed here
    }
    if (mode == "log") {
        tell("done");
        std::_Exit(0); // never leaves the log: the copy stays, as after a crash
    }
    tellContacts("final", pages.session.log().contacts().contacts());
    operatorAtKeys.leaveAndEnd();
    tell("done");
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 4)
        return 2;
    const std::string mode = argv[1];
    const int contacts = std::atoi(argv[3]);
    if ((mode != "log" && mode != "recover" && mode != "straight" && mode != "correct") ||
        contacts < 1)
        return 2;
    if (!QDir::setCurrent(QString::fromLocal8Bit(argv[2])))
        return 2;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    IgnoreFileSizeSignal();
    int toolkitArgc = 1;
    QApplication application(toolkitArgc, argv);
    // Before the event loop, as at the program's start; a copy is offered in every mode, and
    // only "recover" ever finds one.
    int reopened = -1;
    const std::unique_ptr<ProgramPages> pages = startAnsweringYes(reopened);
    // The operator's work runs inside the event loop, as the program's handlers do; the
    // set-up page's EXIT ends it.
    QTimer::singleShot(0, [&] { run(*pages, mode, contacts, reopened); });
    return QApplication::exec();
}
