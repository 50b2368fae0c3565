// SPDX-License-Identifier: GPL-3.0-or-later
// The question start-up asks about a copy left behind, word for word, for each thing a copy can
// tell: how many contacts, of which contest, a last contact cut short, contacts missing, records
// that cannot be read and where the copy as it was is kept, or that it could not be kept. Each
// copy is a real file, written and damaged as a crash or a hand would; no widget is needed.
#include "presentation/copy_offer.h"
#include "recovery/recovery_copy.h"
#include "support/file_fixtures.h"

#include <QTemporaryDir>
#include <QTest>
#include <ctime>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace tessarin;
using namespace tessarin::testing;
namespace fs = std::filesystem;

namespace {

// What happened to the copy after its last record was written.
enum class Damage {
    None,
    LastCutShort,        // a crash in the middle of a record
    SomeMissing,         // its writing failed while the log went on
    SomeMissingCutShort, // both
    LastRecordChanged,   // one whole record that fails its check
    SecondRecordChanged  // ... and every record after it
};

} // namespace

Q_DECLARE_METATYPE(Damage)

namespace {

// 05/03/2019 09:07:00 UTC; the test runs with TZ=UTC, so a copy kept as it was is named
// conlog-recovery-20190305-090700.txt.
constexpr std::time_t kMarch5th = 1551776820;

Contact contactNumber(int number) {
    const std::string n = std::to_string(number);
    return Contact{"05/03/2019",       "09:0" + n, "144.300", "S" + n, "59",
                   SerialText(number), "59" + n,   "IO91",    ""};
}

// A copy of a log of `contacts`, left as a program that did not end normally leaves it.
void leaveCopy(const fs::path& folder, const std::string& title, int contacts) {
    RecoveryCopy copy;
    QCOMPARE(copy.start(folder, EntrantHeader{{title, "G4ABC"}}, EntryMode::RealTime),
             CopyWrite::Written);
    for (int number = 1; number <= contacts; ++number)
        QCOMPARE(copy.append(contactNumber(number)), CopyWrite::Written);
    copy.release();
}

void damage(const fs::path& copy, Damage how) {
    QByteArray bytes = readBytes(copy);
    switch (how) {
    case Damage::None:
        break;
    case Damage::LastCutShort:
        bytes += "contact\t05/03/2019\t09:0";
        break;
    case Damage::SomeMissing: // a state of the right length whose check fails
        bytes.replace("state\tall-contacts\t", "state\tsome-missing\t");
        break;
    case Damage::SomeMissingCutShort:
        bytes.replace("state\tall-contacts\t", "state\tsome-missing\t");
        bytes += "contact\t05/03/2019\t09:0";
        break;
    case Damage::LastRecordChanged:
        bytes.replace("\tS3\t", "\tS8\t");
        break;
    case Damage::SecondRecordChanged:
        bytes.replace("\tS2\t", "\tS8\t");
        break;
    }
    writeBytes(copy, bytes);
    const timespec times[2] = {{kMarch5th, 0}, {kMarch5th, 0}};
    QCOMPARE(::utimensat(AT_FDCWD, copy.c_str(), times, 0), 0);
}

// The question about the one copy in the folder, after keeping the copy as it was where records
// cannot be read, as the offer does.
QString questionAbout(const fs::path& folder) {
    std::vector<FoundCopy> found = TakeOverLeftCopies(folder);
    if (found.size() != 1 || !found[0].isReadable())
        return QStringLiteral("no readable copy found");
    const SetAsideOutcome kept =
        found[0].log().unreadableRecords > 0 ? found[0].keepOriginal() : SetAsideOutcome{};
    return QString::fromStdString(ReopenQuestion(found[0].log(), kept));
}

// The question as the copy's owner asks it: run as root, the test hands the folder and the copy
// to user "nobody" and asks as nobody, since root may write into any folder.
QString questionAsItsOwner(const fs::path& folder) {
    if (::geteuid() != 0)
        return questionAbout(folder);
    const UserIds owner = nobody();
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        if (::lchown(entry.path().c_str(), owner.uid, owner.gid) != 0)
            return QStringLiteral("the copy could not be handed over");
    if (::chown(folder.c_str(), owner.uid, owner.gid) != 0)
        return QStringLiteral("the folder could not be handed over");
    int channel[2];
    if (::pipe(channel) != 0)
        return QStringLiteral("no pipe");
    const int asked = runAsNobody([&] {
        ::close(channel[0]);
        const QByteArray text = questionAbout(folder).toUtf8();
        return ::write(channel[1], text.constData(), static_cast<std::size_t>(text.size())) ==
                       text.size()
                   ? 0
                   : 1;
    });
    ::close(channel[1]);
    QByteArray text;
    char buffer[4096];
    for (ssize_t got; (got = ::read(channel[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, got);
    ::close(channel[0]);
    return asked == 0 ? QString::fromUtf8(text) : QStringLiteral("nobody could not ask");
}

} // namespace

class ReopenQuestionTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(root_.isValid());
        // Other users may pass through, to the folder of theirs inside.
        QCOMPARE(::chmod(root_.path().toLocal8Bit().constData(), 0755), 0);
    }

    void questionSaysWhatTheCopyHolds_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("contacts");
        QTest::addColumn<Damage>("damage");
        QTest::addColumn<QString>("expected");

        const QString vhf = QStringLiteral("A log of \"VHF\" was not closed normally; ");
        const QString ask = QStringLiteral("\n\nContinue with this log?");
        const QString kept = QStringLiteral(" The copy as it was is kept as "
                                            "conlog-recovery-20190305-090700.txt.");
        QTest::newRow("no contacts")
            << "VHF" << 0 << Damage::None << vhf + "its recovery copy holds no contacts." + ask;
        QTest::newRow("one contact, no contest title")
            << "" << 1 << Damage::None
            << "A log with no contest title was not closed normally; its recovery copy holds 1 "
               "contact, the last logged on 05/03/2019 at 09:01." +
                   ask;
        QTest::newRow("several contacts")
            << "VHF" << 3 << Damage::None
            << vhf +
                   "its recovery copy holds 3 contacts, the last logged on 05/03/2019 at "
                   "09:03." +
                   ask;
        QTest::newRow("last contact cut short")
            << "VHF" << 2 << Damage::LastCutShort
            << vhf +
                   "its recovery copy holds 2 contacts, the last logged on 05/03/2019 at "
                   "09:02.\nIts last contact was cut short and could not be recovered." +
                   ask;
        QTest::newRow("contacts missing")
            << "VHF" << 2 << Damage::SomeMissing
            << vhf +
                   "its recovery copy holds 2 contacts, the last logged on 05/03/2019 at "
                   "09:02.\nContacts entered after its recovery copy failed are not in it." +
                   ask;
        QTest::newRow("contacts missing, last cut short")
            << "VHF" << 1 << Damage::SomeMissingCutShort
            << vhf +
                   "its recovery copy holds 1 contact, the last logged on 05/03/2019 at "
                   "09:01.\nContacts entered after its recovery copy failed are not in it."
                   "\nIts last contact was cut short and could not be recovered." +
                   ask;
        QTest::newRow("one record unreadable")
            << "VHF" << 3 << Damage::LastRecordChanged
            << vhf +
                   "its recovery copy holds 2 contacts, the last logged on 05/03/2019 at "
                   "09:02.\nThe copy is damaged: 1 record in it could not be read, and the log "
                   "goes on without them." +
                   kept + ask;
        QTest::newRow("several records unreadable")
            << "VHF" << 3 << Damage::SecondRecordChanged
            << vhf +
                   "its recovery copy holds 1 contact, the last logged on 05/03/2019 at "
                   "09:01.\nThe copy is damaged: 2 records in it could not be read, and the log "
                   "goes on without them." +
                   kept + ask;
    }

    void questionSaysWhatTheCopyHolds() {
        QFETCH(QString, title);
        QFETCH(int, contacts);
        QFETCH(Damage, damage);
        QFETCH(QString, expected);
        const fs::path folder = freshFolder();
        leaveCopy(folder, title.toStdString(), contacts);
        ::damage(folder / kRecoveryCopyName, damage);

        QCOMPARE(questionAbout(folder), expected);
    }

    // Records cannot be read, and the folder lets nothing new be made: the question says that the
    // copy as it was could not be kept, and nothing of the copy is cut or lost.
    void aCopyThatCannotBeKeptIsSaidSo() {
        const fs::path folder = freshFolder();
        leaveCopy(folder, "VHF", 3);
        ::damage(folder / kRecoveryCopyName, Damage::LastRecordChanged);
        const auto before = snapshot(folder);
        QCOMPARE(::chmod(folder.c_str(), 0555), 0);

        const QString question = questionAsItsOwner(folder);

        QCOMPARE(::chmod(folder.c_str(), 0755), 0);
        QCOMPARE(question,
                 QStringLiteral("A log of \"VHF\" was not closed normally; its recovery copy "
                                "holds 2 contacts, the last logged on 05/03/2019 at 09:02.\nThe "
                                "copy is damaged: 1 record in it could not be read, and the log "
                                "goes on without them. The copy as it was could not be kept "
                                "(Permission denied): if you continue, this log has no recovery "
                                "copy.\n\nContinue with this log?"));
        QCOMPARE(snapshot(folder), before);
    }

    // The whole offer without a window: an unreadable copy is set aside and told, a declined log
    // is set aside and told, the next one is asked about, and the one chosen comes back held.
    void theOfferTellsAndAsksInTurn() {
        const fs::path folder = freshFolder();
        leaveCopy(folder, "First", 1);
        fs::rename(folder / "conlog-recovery.txt", folder / "conlog-recovery-2.txt");
        leaveCopy(folder, "Second", 2);
        fs::rename(folder / "conlog-recovery.txt", folder / "conlog-recovery-3.txt");
        writeBytes(folder / "conlog-recovery.txt", "not a copy at all\n");

        LeftCopiesOffer offer(TakeOverLeftCopies(folder));
        std::optional<OfferStep> step = offer.next();
        QVERIFY(step && !step->asks);
        QVERIFY2(step->text.starts_with("A recovery copy was found that cannot be read ("),
                 step->text.c_str());
        step = offer.next();
        QVERIFY(step && step->asks);
        QVERIFY(step->text.starts_with("A log of \"First\""));
        QVERIFY(!offer.next()); // waits for the answer
        offer.answer(false);
        step = offer.next();
        QVERIFY(step && !step->asks);
        QVERIFY2(step->text.starts_with("The log was not reopened. It was kept as "),
                 step->text.c_str());
        step = offer.next();
        QVERIFY(step && step->asks && step->text.starts_with("A log of \"Second\""));
        offer.answer(true);
        QVERIFY(!offer.next());
        const std::optional<FoundCopy> chosen = offer.takeChosen();
        QVERIFY(chosen);
        QCOMPARE(chosen->log().contacts.size(), 2U);
        QVERIFY(fs::exists(folder / "conlog-recovery-3.txt"));
        QVERIFY(!fs::exists(folder / "conlog-recovery.txt"));
        QVERIFY(!fs::exists(folder / "conlog-recovery-2.txt"));
    }

    // A found copy whose name another file took before it could be set aside, declined or
    // unreadable: the step says so, and the file under the name stays as it is.
    void aCopyChangedSinceItWasFoundIsSaidSo_data() {
        QTest::addColumn<bool>("readable");
        QTest::newRow("declined") << true;
        QTest::newRow("unreadable") << false;
    }
    void aCopyChangedSinceItWasFoundIsSaidSo() {
        QFETCH(bool, readable);
        const fs::path folder = freshFolder();
        const fs::path copy = folder / "conlog-recovery.txt";
        leaveCopy(folder, "VHF", 1);
        if (!readable)
            writeBytes(copy, readBytes(copy).replace("contest-title\t", "contest-titel\t"));
        LeftCopiesOffer offer(TakeOverLeftCopies(folder));
        writeBytes(folder / "planted", "another file");
        fs::rename(folder / "planted", copy);

        std::optional<OfferStep> step = offer.next();
        QVERIFY(step);
        QCOMPARE(step->asks, readable);
        if (readable) {
            offer.answer(false);
            step = offer.next();
            QVERIFY(step && !step->asks);
        }
        QVERIFY2(step->text.ends_with("The recovery copy conlog-recovery.txt changed or went away "
                                      "after it was found: nothing was set aside, and nothing "
                                      "was deleted."),
                 step->text.c_str());
        QVERIFY(!offer.next());
        QCOMPARE(readBytes(copy), QByteArray("another file"));
    }

    // Copies the start left alone are told first, one line each, before any question.
    void copiesLeftAloneAreToldFirst() {
        const fs::path folder = freshFolder();
        leaveCopy(folder, "VHF", 1);
        LeftCopiesOffer offer(TakeOverLeftCopies(folder),
                              {{folder / "conlog-recovery-2.txt", "it belongs to another user"},
                               {folder / "conlog-recovery-3.txt", "it is not a plain file"}});
        std::optional<OfferStep> step = offer.next();
        QVERIFY(step && !step->asks);
        QCOMPARE(step->text, std::string("A recovery copy was found and left alone: "
                                         "conlog-recovery-2.txt (it belongs to another user).\n"
                                         "A recovery copy was found and left alone: "
                                         "conlog-recovery-3.txt (it is not a plain file)."));
        step = offer.next();
        QVERIFY(step && step->asks && step->text.starts_with("A log of \"VHF\""));
    }

private:
    fs::path freshFolder() {
        const fs::path folder = fs::path(root_.path().toStdString()) / std::to_string(++folders_);
        fs::create_directory(folder);
        return folder;
    }

    QTemporaryDir root_;
    int folders_ = 0;
};

QTEST_GUILESS_MAIN(ReopenQuestionTest)
#include "reopen_question_test.moc"
