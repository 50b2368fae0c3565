// SPDX-License-Identifier: GPL-3.0-or-later
// The entry page sending CW: a real cwdaemon that each test starts on the loopback with no
// hardware (the null device, no sound), its own trace telling what reached it; and the radio's
// own keyer, Hamlib's simulated radio behind a rigctld whose trace tells the same.
#include "support/hamlib_daemon.h"
#include "support/page_test_fixture.h"
#include "support/slow_radio.h"
#include "ui/contact_list.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using namespace tessarin;
using namespace tessarin::testing;

int FreeUdpPort() {
    const int probe = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(probe);
    return port;
}

// cwdaemon lives in /usr/sbin, which a user's PATH may lack.
QString CwdaemonProgram() {
    const QString onPath = QStandardPaths::findExecutable(QStringLiteral("cwdaemon"));
    return onPath.isEmpty() ? QStandardPaths::findExecutable(QStringLiteral("cwdaemon"),
                                                             {QStringLiteral("/usr/sbin")})
                            : onPath;
}

// cwdaemon on a free UDP port of the loopback; what it was asked, from its own trace.
class Cwdaemon {
public:
    Cwdaemon() : port_(FreeUdpPort()) {}
    ~Cwdaemon() { stop(); }

    int port() const { return port_; }
    bool start() {
        trace_.clear();
        process_.setProcessChannelMode(QProcess::MergedChannels);
        process_.start(CwdaemonProgram(),
                       {"-n", "-d", "null", "-x", "n", "-y", "i", "-p", QString::number(port_)});
        return process_.waitForStarted();
    }
    void stop() {
        if (process_.state() == QProcess::NotRunning)
            return;
        process_.kill();
        process_.waitForFinished();
    }
    // The texts it was asked to send, in order, but for the space that asks whether it is there.
    QStringList texts() {
        QStringList sent = matches(R"x(cwdaemon:II: request: "(.*)")x");
        sent.removeAll(QStringLiteral(" "));
        return sent;
    }
    // Its escaped requests, "<ESC>4" for an abort.
    QStringList escaped() { return matches(R"x(cwdaemon:II: escaped request: "(.*)")x"); }

private:
    QStringList matches(const QString& pattern) {
        trace_ += QString::fromUtf8(process_.readAll());
        QStringList found;
        const QRegularExpression line(QStringLiteral("^") + pattern + QStringLiteral("$"),
                                      QRegularExpression::MultilineOption);
        for (const QRegularExpressionMatch& match : line.globalMatch(trace_))
            found << match.captured(1);
        return found;
    }

    int port_;
    QProcess process_;
    QString trace_;
};

// Hamlib's simulated radio behind rigctld on a free port, tracing every command it is given.
class TracedRadio {
public:
    TracedRadio() : port_(FreeLoopbackPort()) {}
    ~TracedRadio() {
        process_.kill();
        process_.waitForFinished();
    }
    QString address() const { return QStringLiteral("127.0.0.1:%1").arg(port_); }
    bool start() {
        process_.setProcessChannelMode(QProcess::MergedChannels);
        process_.start("rigctld",
                       {"-m", "1", "-T", "127.0.0.1", "-t", QString::number(port_), "-vvvvv"});
        if (!process_.waitForStarted())
            return false;
        for (int tries = 0; tries < 50; ++tries) {
            QProcess client;
            client.start("rigctl", {"-m", "2", "-r", address(), "f"});
            if (client.waitForFinished(5000) && client.exitCode() == 0)
                return true;
            QTest::qWait(100);
        }
        return false;
    }
    QString trace() {
        trace_ += QString::fromUtf8(process_.readAll());
        return trace_;
    }

private:
    int port_;
    QProcess process_;
    QString trace_;
};

// A message takes 1.5 s and less at 60 WPM; a keyer is told not answering within a second and
// tried again after at most four.
constexpr int kSentMs = 8000;

} // namespace

class KeyerPageTest : public PageTest {
    Q_OBJECT

    std::unique_ptr<Cwdaemon> cwdaemon_;

    QLabel* line() { return child<QLabel>(pages_->entry, "KeyerLine"); }
    QLineEdit* station() { return pages_->edit("Edit4"); }

    void beginWithKeyer(int wpm = 60) {
        pages_.reset();
        KeyerOptions keyer;
        keyer.cwdaemon = {"127.0.0.1", cwdaemon_->port()};
        keyer.wpm = wpm;
        pages_ = std::make_unique<ProgramPages>(std::nullopt, KnownStationSources{}, std::nullopt,
                                                std::nullopt, keyer);
        QVERIFY(pages_->begin({"CONTEST", "LZ1JH", "SO", "", "", "", "", "KN12PQ"}));
        QVERIFY(line());
        QTRY_VERIFY(line()->text().contains("keyer: cwdaemon at 127.0.0.1"));
    }
    // The key pressed in STATION; the text it sent, once sent.
    void sendsExactly(Qt::Key key, const QString& text) {
        const qsizetype before = cwdaemon_->texts().size();
        QTest::keyClick(station(), key);
        QTRY_COMPARE_WITH_TIMEOUT(cwdaemon_->texts().mid(before).join('|'), text, kSentMs);
        QTRY_VERIFY_WITH_TIMEOUT(!line()->text().contains("sending"), kSentMs);
        QCOMPARE(QApplication::focusWidget(), station());
    }

private Q_SLOTS:
    void init() {
        removeLogFile();
        openPages();
        cwdaemon_ = std::make_unique<Cwdaemon>();
        QVERIFY(cwdaemon_->start());
    }
    void cleanup() {
        pages_.reset();
        cwdaemon_.reset();
    }

    void eachKeySendsItsMessageFilledFromTheRow() {
        beginWithKeyer();
        // With a keyer and no radio the contacts are CW.
        QCOMPARE(pages_->text("Edit5"), QStringLiteral("599"));
        QCOMPARE(line()->accessibleName(), QStringLiteral("keyer"));
        QCOMPARE(line()->geometry(), QRect(16, 68, 260, 17));
        pages_->typeInto(station(), "yt0b");
        sendsExactly(Qt::Key_F1, "CQ TEST LZ1JH");
        sendsExactly(Qt::Key_F2, "YT0B 599 001 KN12PQ");
        sendsExactly(Qt::Key_F3, "TU LZ1JH");
        sendsExactly(Qt::Key_F4, "LZ1JH");
        sendsExactly(Qt::Key_F5, "YT0B");
        sendsExactly(Qt::Key_F6, "599 001 KN12PQ");
        sendsExactly(Qt::Key_F7, "AGN?");
        sendsExactly(Qt::Key_F8, "QRZ?");
        QCOMPARE(station()->text(), QStringLiteral("yt0b"));
        // The keyer got the speed with each message.
        QVERIFY(cwdaemon_->escaped().contains("<ESC>260"));
    }

    void escStopsTheMessageAtOnce() {
        beginWithKeyer(10);
        QTest::keyClick(station(), Qt::Key_F1);
        QTRY_COMPARE(line()->text(), QStringLiteral("10 WPM · sending: CQ TEST LZ1JH"));
        QTRY_VERIFY(cwdaemon_->texts().contains("CQ TEST LZ1JH"));
        QTest::keyClick(station(), Qt::Key_Escape);
        // At 10 WPM the message lasts some eight seconds; the abort goes out at once.
        QTRY_VERIFY_WITH_TIMEOUT(cwdaemon_->escaped().contains("<ESC>4"), 1000);
        QTRY_VERIFY_WITH_TIMEOUT(!line()->text().contains("sending"), 1000);
        QVERIFY(line()->text().contains("keyer: cwdaemon"));
    }

    void pageKeysChangeTheSpeedButNotInTheList() {
        beginWithKeyer(25);
        QTest::keyClick(station(), Qt::Key_PageUp);
        QCOMPARE(line()->text().left(7), QStringLiteral("27 WPM "));
        QTest::keyClick(station(), Qt::Key_PageDown);
        QTest::keyClick(station(), Qt::Key_PageDown);
        QCOMPARE(line()->text().left(7), QStringLiteral("23 WPM "));
        QTRY_VERIFY(cwdaemon_->escaped().contains("<ESC>223"));
        pages_->list()->setFocus();
        QTest::keyClick(pages_->list(), Qt::Key_PageUp);
        QCOMPARE(line()->text().left(7), QStringLiteral("23 WPM "));
    }

    void aStoppedCwdaemonIsToldAndFoundAgain() {
        beginWithKeyer();
        cwdaemon_->stop();
        pages_->typeInto(station(), "yt0b");
        QTest::keyClick(station(), Qt::Key_F5);
        const QString told = QStringLiteral("60 WPM · keyer not answering: no cwdaemon listens at "
                                            "127.0.0.1:%1 (is it running?)")
                                 .arg(cwdaemon_->port());
        QTRY_COMPARE_WITH_TIMEOUT(line()->toolTip(), told, kSentMs);
        // The page goes on as ever meanwhile.
        ENTER(*pages_, {"144.300", "YT0B", {}, "001", "KN04FR", {}, {}, {}});
        QCOMPARE(pages_->text("Edit12"), QStringLiteral("YT0B"));
        QVERIFY(cwdaemon_->start());
        QTRY_VERIFY_WITH_TIMEOUT(line()->text().contains("keyer: cwdaemon"), kSentMs);
        pages_->typeInto(station(), "s51a");
        sendsExactly(Qt::Key_F2, "S51A 599 002 KN12PQ");
    }

    void theRadiosOwnKeyerSendsThroughHamlib() {
        TracedRadio radio;
        QVERIFY(radio.start());
        pages_.reset();
        KeyerOptions keyer;
        keyer.kind = KeyerOptions::Kind::Rig;
        keyer.wpm = 30;
        pages_ = std::make_unique<ProgramPages>(RigOptions{2, radio.address().toStdString(), {}},
                                                KnownStationSources{}, std::nullopt, std::nullopt,
                                                keyer);
        QVERIFY(pages_->begin({"CONTEST", "LZ1JH", "SO", "", "", "", "", "KN12PQ"}));
        QTRY_VERIFY(line()->text().startsWith("30 WPM · keyer: the radio's keyer"));
        pages_->typeInto(station(), "yt0b");
        QTest::keyClick(station(), Qt::Key_F1);
        QTRY_VERIFY(line()->text().contains("sending: CQ TEST LZ1JH"));
        const QRegularExpression sent(R"x(rigctl\(d\): b 'currVFO' ' ?CQ TEST LZ1JH')x");
        QTRY_VERIFY_WITH_TIMEOUT(sent.match(radio.trace()).hasMatch(), kSentMs);
        QVERIFY(radio.trace().contains("KEYSPD 30"));
        QVERIFY(!radio.trace().contains("stop_morse"));
        QTest::keyClick(station(), Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(!line()->text().contains("sending"), 1000);
        QTRY_VERIFY_WITH_TIMEOUT(radio.trace().contains("stop_morse"), kSentMs);
        QCOMPARE(QApplication::focusWidget(), station());
    }

    void theOperatorsMessagesAreKeptAndUsedFromTheNextKey() {
        beginWithKeyer();
        bool answered = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            // A check that fails leaves the dialog, and with it the test.
            auto closes = qScopeGuard([dialog] { dialog->reject(); });
            QCOMPARE(dialog->windowTitle(), QStringLiteral("CW messages"));
            QList<QLineEdit*> fields;
            for (int key = 1; key <= 8; ++key)
                for (QLineEdit* field : dialog->findChildren<QLineEdit*>())
                    if (field->accessibleName() == QStringLiteral("message of F%1").arg(key))
                        fields << field;
            QCOMPARE(fields.size(), 8);
            QCOMPARE(fields[1]->text(), QStringLiteral("{CALL} {RPT} {NR} {MYLOC}"));
            fields[0]->setText("cq {mycall} test");
            fields[1]->setText("{CALL} + {SERIAL}");
            QPushButton* ok = dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
            ok->click();
            // Refused in words; the dialog stays, the cursor in F2.
            QVERIFY(dialog->isVisible());
            QLabel* why = nullptr;
            for (QLabel* label : dialog->findChildren<QLabel*>())
                if (label->accessibleName() == QStringLiteral("why the messages are not kept"))
                    why = label;
            QVERIFY(why);
            QVERIFY2(why->text().startsWith("F2 is not kept: '+' cannot"), qPrintable(why->text()));
            QCOMPARE(fields[1]->accessibleDescription(), why->text());
            QCOMPARE(dialog->focusWidget(), fields[1]);
            fields[1]->setText("{CALL} {NR}");
            dialog->findChild<QCheckBox*>()->setChecked(true);
            ok->click();
            answered = !dialog->isVisible();
            closes.dismiss();
        });
        QTest::keyClick(station(), Qt::Key_K, Qt::ControlModifier);
        QVERIFY(answered);
        QVERIFY(QTest::qWaitForWindowActive(&pages_->entry));
        pages_->typeInto(station(), "yt0b");
        sendsExactly(Qt::Key_F1, "CQ LZ1JH TEST");
        sendsExactly(Qt::Key_F2, "YT0B TT1");
        QSettings settings(QStringLiteral("tessarin"), QStringLiteral("tessarin"));
        QCOMPARE(settings.value("cw-messages/F1").toString(), QStringLiteral("cq {mycall} test"));
        // The next start sends them too.
        beginWithKeyer();
        pages_->typeInto(station(), "yt0b");
        sendsExactly(Qt::Key_F1, "CQ LZ1JH TEST");
        settings.remove("cw-messages");
    }
};

QTEST_MAIN(KeyerPageTest)
#include "keyer_page_test.moc"
