// SPDX-License-Identifier: GPL-3.0-or-later
// The real program with --wsjtx, and WSJT-X played by a socket on the loopback that sends the
// datagrams its protocol describes: contacts logged as ENTER CONTACT logs them (and FINISHED
// writes them), the row being typed left alone, a duplicate refused as the page refuses it,
// worked calls highlighted back and cleared when the log is left, 100,000 random datagrams
// ignored with the page responsive and the log unchanged, and the program killed with SIGKILL
// right after it answered: the contact is in the recovery copy. Run as "wsjtx_page_test driver
// PORT" it is the program for that kill, BEGIN pressed, telling "ready".
#include "session/log_session.h"
#include "support/file_fixtures.h"
#include "support/program_pages.h"
#include "support/wsjtx_datagrams.h"
#include "ui/wsjtx_link.h"
#include "wsjtx/wsjtx_listener.h"

#include <QPointer>
#include <QProcess>
#include <QTemporaryDir>
#include <arpa/inet.h>
#include <atomic>
#include <csignal>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <poll.h>
#include <random>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace tessarin;
using namespace tessarin::testing;

namespace {

const QStringList kHeader{"VHF Contest", "E71W",        "SO",         "Ann Smith",
                          "Leeds",       "ann@e71w.ba", "03/01/2027", "JN94US"};

// WSJT-X as the program meets it: a UDP socket of its own on the loopback, which sends to the
// program's port and takes the answers.
class FakeWsjtx {
public:
    // Sending from `from` (host order), the loopback unless another of this computer's
    // addresses is given.
    explicit FakeWsjtx(std::uint32_t from = INADDR_LOOPBACK) {
        fd_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_in own{};
        own.sin_family = AF_INET;
        own.sin_addr.s_addr = htonl(from);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&own), sizeof own);
    }
    ~FakeWsjtx() { ::close(fd_); }
    FakeWsjtx(const FakeWsjtx&) = delete;
    FakeWsjtx& operator=(const FakeWsjtx&) = delete;

    // A port nobody listens on now, for the program to take.
    static std::uint16_t FreePort() {
        const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t size = sizeof address;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
        ::close(fd);
        return ntohs(address.sin_port);
    }

    // Holds `port` on the loopback, as another program would.
    bool holdPort(std::uint16_t port) {
        ::close(fd_);
        fd_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_in own{};
        own.sin_family = AF_INET;
        own.sin_port = htons(port);
        own.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return ::bind(fd_, reinterpret_cast<sockaddr*>(&own), sizeof own) == 0;
    }

    // Multicast goes out on the loopback, and comes back to this computer.
    void multicastOnTheLoopback() {
        in_addr loopback{htonl(INADDR_LOOPBACK)};
        ::setsockopt(fd_, IPPROTO_IP, IP_MULTICAST_IF, &loopback, sizeof loopback);
        const unsigned char yes = 1;
        ::setsockopt(fd_, IPPROTO_IP, IP_MULTICAST_LOOP, &yes, sizeof yes);
    }

    void send(std::uint16_t port, const Bytes& datagram,
              std::uint32_t host = INADDR_LOOPBACK) const {
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(port);
        to.sin_addr.s_addr = htonl(host);
        ::sendto(fd_, datagram.data(), datagram.size(), 0, reinterpret_cast<sockaddr*>(&to),
                 sizeof to);
    }

    // The next answer within `ms`, while the pages' event loop runs.
    std::optional<Bytes> answer(int ms = 5000, bool runEvents = true) {
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < ms) {
            pollfd watched{fd_, POLLIN, 0};
            if (::poll(&watched, 1, 0) == 1) {
                Bytes bytes(65536);
                const ssize_t size = ::recv(fd_, bytes.data(), bytes.size(), 0);
                bytes.resize(size > 0 ? static_cast<std::size_t>(size) : 0);
                return bytes;
            }
            if (runEvents)
                QTest::qWait(5);
            else
                ::poll(&watched, 1, 5);
        }
        return std::nullopt;
    }

private:
    int fd_ = -1;
};

WireQso QsoWith(const std::string& call, const std::string& exchangeSent = "57 001 JN94US") {
    WireQso qso;
    qso.dxCall = call;
    qso.exchangeSent = exchangeSent;
    return qso;
}

wsjtx::ListenAddress Loopback(std::uint16_t port) {
    wsjtx::ListenAddress address;
    address.port = port;
    return address;
}

QString WsjtxLine(ProgramPages& pages) {
    return child<QLabel>(pages.entry, "WsjtxLine")->text();
}

// One of this computer's IPv4 addresses off the loopback, if it has one.
std::optional<std::uint32_t> AddressOffTheLoopback() {
    ifaddrs* all = nullptr;
    if (::getifaddrs(&all) != 0)
        return std::nullopt;
    std::optional<std::uint32_t> found;
    for (const ifaddrs* at = all; at && !found; at = at->ifa_next)
        if (at->ifa_addr && at->ifa_addr->sa_family == AF_INET) {
            const std::uint32_t address =
                ntohl(reinterpret_cast<const sockaddr_in*>(at->ifa_addr)->sin_addr.s_addr);
            if ((address >> 24) != 127)
                found = address;
        }
    ::freeifaddrs(all);
    return found;
}

int RunDriver(int argc, char** argv) {
    if (argc < 3)
        return 2;
    QApplication application(argc, argv);
    ProgramPages pages(std::nullopt, {}, std::nullopt,
                       Loopback(static_cast<std::uint16_t>(std::atoi(argv[2]))));
    if (!pages.begin(kHeader))
        return 3;
    const std::string ready = "ready\n";
    [[maybe_unused]] const ssize_t written = ::write(1, ready.data(), ready.size());
    return QApplication::exec();
}

} // namespace

class WsjtxPageTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> folder_;
    QString startFolder_;
    std::uint16_t port_ = 0;
    std::unique_ptr<ProgramPages> pages_;
    FakeWsjtx wsjtx_;

    ProgramPages& begun() {
        pages_ = std::make_unique<ProgramPages>(std::nullopt, KnownStationSources{}, std::nullopt,
                                                Loopback(port_));
        pages_->begin(kHeader);
        return *pages_;
    }
    std::size_t logged() const { return pages_->session.log().contacts().size(); }

private Q_SLOTS:
    void initTestCase() { startFolder_ = QDir::currentPath(); }
    void init() {
        folder_ = std::make_unique<QTemporaryDir>();
        QVERIFY(folder_->isValid());
        QVERIFY(QDir::setCurrent(folder_->path()));
        port_ = FakeWsjtx::FreePort();
    }
    void cleanup() {
        pages_.reset();
        QDir::setCurrent(startFolder_);
        folder_.reset();
    }

    // Without --wsjtx there is no line and no port.
    void withoutTheOptionNothingIsOpened() {
        ProgramPages pages;
        QVERIFY(pages.begin(kHeader));
        QVERIFY(!pages.entry.findChild<QLabel*>("WsjtxLine"));
        QVERIFY(!pages.entry.wsjtxLink());
    }

    // Contacts from WSJT-X are in the list, the previous row, SER NO and the file FINISHED
    // writes; the row being typed and the focus stay; the line tells the last contact and the
    // serial WSJT-X sent when it is not the log's.
    void contactsFromWsjtxAreLoggedAndSaved() {
        ProgramPages& pages = begun();
        QVERIFY(WsjtxLine(pages).startsWith("WSJT-X not heard on 127.0.0.1:"));
        QCOMPARE(pages.entry.findChild<QLabel*>("WsjtxLine")->accessibleName(), QString("WSJT-X"));
        pages.typeInto(pages.edit("Edit4"), "PA3XYZ");
        const QPalette unmarked = pages.edit("Edit4")->palette();
        wsjtx_.send(port_, HeartbeatDatagram());
        wsjtx_.send(port_, QsoLoggedDatagram(QsoWith("DL1ABC")));
        WireQso second = QsoWith("PA3XYZ", "57 005 JN94US");
        second.mode = "MSK144";
        wsjtx_.send(port_, QsoLoggedDatagram(second));
        QTRY_COMPARE(logged(), 2U);
        // The call being typed is the one WSJT-X just logged: its worked-before mark shows.
        QCOMPARE(pages.text("Edit4"), QString("PA3XYZ"));
        QVERIFY(pages.edit("Edit4")->palette().color(QPalette::Base) !=
                unmarked.color(QPalette::Base));
        QCOMPARE(QApplication::focusWidget(), pages.edit("Edit4"));
        QCOMPARE(pages.text("Edit1"), QString("003"));
        QCOMPARE(pages.text("Edit12"), QString("PA3XYZ"));
        QCOMPARE(pages.list()->count(), 2);
        QTRY_COMPARE(WsjtxLine(pages), QString("WSJT-X heard · PA3XYZ 002 14:07 (sent 005)"));

        ANSWER_DIALOG(saved, pressKey(Qt::Key_Return),
                      [&] { pages.click(pages.entry, "Button4"); });
        const QByteArray file = ProgramPages::logFile();
        QVERIFY2(file.contains("\t14:07\t144.175\tDL1ABC  57001\t55 012 JO62QM\tJO62QM\tFT8\r\n"),
                 file.constData());
        QVERIFY2(file.contains("\t14:07\t144.175\tPA3XYZ  57002\t55 012 JO62QM\tJO62QM\tMSK144"),
                 file.constData());
    }

    // A call worked before is refused as DUPLICATE CONTACT, as the page tells it, once however
    // many come; its line is listed as for ENTER CONTACT.
    void aDuplicateIsRefusedAsThePageTellsIt() {
        ProgramPages& pages = begun();
        ENTER(pages, Typed{"144.175", "DL1ABC", {}, "55 012", "JO62QM", "SSB", {}, {}});
        const SeenDialog seen = answerDialog(pressKey(Qt::Key_Return), [&] {
            for (int i = 0; i < 5; ++i)
                wsjtx_.send(port_, QsoLoggedDatagram(QsoWith("DL1ABC")));
            QTRY_COMPARE(pages.list()->count(), 6);
            // Time for a second message to show, if one were to.
            QTest::qWait(500);
        });
        QVERIFY(seen.answered);
        QCOMPARE(seen.text, QString("DUPLICATE CONTACT"));
        QVERIFY(!QApplication::activeModalWidget());
        QCOMPARE(logged(), 1U);
        QCOMPARE(pages.list()->count(), 6);
        QCOMPARE(pages.text("Edit1"), QString("002"));
        QVERIFY2(WsjtxLine(pages).endsWith("DL1ABC DUPLICATE CONTACT"),
                 qPrintable(WsjtxLine(pages)));
    }

    // Calls WSJT-X shows that are in the log are highlighted back to the port it sends from;
    // others are not; leaving the log clears the highlights it made.
    void workedCallsAreHighlightedBack() {
        ProgramPages& pages = begun();
        ENTER(pages, Typed{"144.175", "DL1ABC", {}, "55 012", "JO62QM", "", {}, {}});
        wsjtx_.send(port_, HeartbeatDatagram(2));
        wsjtx_.send(port_, StatusDatagram("PA3XYZ", 2));
        wsjtx_.send(port_, DecodeDatagram("CQ DL1ABC JO62", 2));
        const std::optional<Bytes> answer = wsjtx_.answer();
        QVERIFY(answer);
        const std::optional<HeardHighlight> highlight = ReadHighlight(*answer);
        QVERIFY(highlight);
        QCOMPARE(highlight->call, std::string("DL1ABC"));
        QCOMPARE(highlight->schema, 2U);
        QVERIFY(highlight->backgroundValid && highlight->foregroundValid);
        QVERIFY(!wsjtx_.answer(300));
        // A contact WSJT-X logs is highlighted at once, the call shown before.
        wsjtx_.send(port_, QsoLoggedDatagram(QsoWith("PA3XYZ")));
        const std::optional<Bytes> logged = wsjtx_.answer();
        QVERIFY(logged);
        QCOMPARE(ReadHighlight(*logged)->call, std::string("PA3XYZ"));

        QVERIFY(pages.leaveWithYes());
        std::vector<std::string> cleared;
        for (int i = 0; i < 2; ++i)
            if (const std::optional<Bytes> bytes = wsjtx_.answer())
                if (const auto heard = ReadHighlight(*bytes); heard && !heard->backgroundValid)
                    cleared.push_back(heard->call);
        std::sort(cleared.begin(), cleared.end());
        QCOMPARE(cleared, (std::vector<std::string>{"DL1ABC", "PA3XYZ"}));
        // The port is closed while no log is open.
        QVERIFY(!pages.entry.wsjtxLink()->isListening());
    }

    // 100,000 datagrams of random bytes (a quarter with WSJT-X's magic and a known schema in
    // front) change nothing in the log or its copy; the page goes on handling its events all
    // the while, and the next real contact is logged.
    void randomDatagramsChangeNothing() {
        ProgramPages& pages = begun();
        ENTER(pages, Typed{"144.175", "DL1ABC", {}, "55 012", "JO62QM", "", {}, {}});
        const QByteArray copyBefore = readBytes(pages.session.copyPath());
        std::atomic<bool> sending = true;
        std::thread flood([&] {
            std::mt19937 random(40);
            for (int i = 0; i < 100'000; ++i) {
                Bytes bytes(random() % 600);
                for (std::uint8_t& byte : bytes)
                    byte = static_cast<std::uint8_t>(random());
                if (i % 4 == 0 && bytes.size() >= 12) {
                    const Bytes head =
                        WireWriter().header(random() % 16, std::nullopt, 2 + i % 2).bytes();
                    std::copy(head.begin(), head.begin() + 12, bytes.begin());
                }
                wsjtx_.send(port_, bytes);
            }
            sending = false;
        });
        int turns = 0;
        QTimer tick;
        connect(&tick, &QTimer::timeout, [&] { ++turns; });
        tick.start(10);
        QVERIFY(QTest::qWaitFor([&] { return !sending; }, 120'000));
        flood.join();
        QVERIFY2(turns > 0, "the event loop did not turn during the flood");
        QTest::qWait(200);
        QCOMPARE(logged(), 1U);
        QCOMPARE(pages.list()->count(), 1);
        QCOMPARE(readBytes(pages.session.copyPath()), copyBefore);
        wsjtx_.send(port_, QsoLoggedDatagram(QsoWith("PA3XYZ")));
        QTRY_COMPARE(logged(), 2U);
        QVERIFY(child<QLabel>(pages.entry, "WsjtxLine")->toolTip().contains("datagrams ignored"));
    }

    // Listening on the loopback, the program takes nothing from another address, even one of
    // this computer's own sent over the loopback; it counts it as ignored.
    void onlyTheLoopbackIsHeard() {
        const std::optional<std::uint32_t> other = AddressOffTheLoopback();
        if (!other)
            QSKIP("this computer has no IPv4 address off the loopback");
        ProgramPages& pages = begun();
        FakeWsjtx elsewhere(*other);
        elsewhere.send(port_, QsoLoggedDatagram(QsoWith("DL1ABC")));
        QTRY_COMPARE(pages.entry.wsjtxLink()->ignored(), std::uint64_t{1});
        wsjtx_.send(port_, QsoLoggedDatagram(QsoWith("PA3XYZ")));
        QTRY_COMPARE(logged(), 1U);
        QCOMPARE(pages.text("Edit12"), QString("PA3XYZ"));
    }

    // A contact WSJT-X logs while EXIT's question is open is one more to lose: the question is
    // asked again, and No keeps the log with it.
    void aContactDuringTheLeaveQuestionAsksAgain() {
        ProgramPages& pages = begun();
        ENTER(pages, Typed{"144.175", "DL1ABC", {}, "55 012", "JO62QM", "", {}, {}});
        int step = 0;
        QTimer poll;
        poll.setInterval(10);
        QPointer<QWidget> first;
        connect(&poll, &QTimer::timeout, [&] {
            QWidget* dialog = QApplication::activeModalWidget();
            if (step == 0 && dialog) {
                first = dialog;
                wsjtx_.send(port_, QsoLoggedDatagram(QsoWith("PA3XYZ")));
                step = 1;
            } else if (step == 1 && logged() == 2) {
                respond(dialog, clickButton("Yes"));
                step = 2;
            } else if (step == 2 && dialog && dialog != first) {
                respond(dialog, clickButton("No"));
                step = 3;
            }
        });
        poll.start();
        QTimer::singleShot(10'000, [&] {
            if (QWidget* dialog = QApplication::activeModalWidget())
                dialog->close();
        });
        pages.click(pages.entry, "Button1");
        poll.stop();
        QCOMPARE(step, 3);
        QVERIFY(pages.entry.isVisible());
        QCOMPARE(logged(), 2U);
        QVERIFY(pages.entry.wsjtxLink()->isListening());
    }

    // A port another program holds is told on the line; the log goes on without WSJT-X.
    void aPortInUseIsTold() {
        FakeWsjtx other;
        QVERIFY(other.holdPort(port_));
        ProgramPages& pages = begun();
        QCOMPARE(WsjtxLine(pages), "WSJT-X cannot listen on 127.0.0.1:" + QString::number(port_) +
                                       ": Address already in use");
        QVERIFY(!pages.entry.wsjtxLink()->isListening());
        ENTER(pages, Typed{"144.175", "DL1ABC", {}, "55 012", "JO62QM", "", {}, {}});
    }

    // A multicast group is joined on the loopback: WSJT-X sending to the group is heard.
    void aMulticastGroupIsHeardOnTheLoopback() {
        pages_ = std::make_unique<ProgramPages>(
            std::nullopt, KnownStationSources{}, std::nullopt,
            *wsjtx::ReadListenAddress("239.255.0.1:" + std::to_string(port_)));
        QVERIFY(pages_->begin(kHeader));
        QVERIFY(pages_->entry.wsjtxLink()->isListening());
        FakeWsjtx sender;
        sender.multicastOnTheLoopback();
        sender.send(port_, QsoLoggedDatagram(QsoWith("DL1ABC")), 0xefff0001);
        QTRY_COMPARE(logged(), 1U);
    }

    // The program killed the moment it answered a message sent after a contact: the contact was
    // in the recovery copy before that answer, and the copy gives it back.
    void aKillRightAfterADatagramLosesNothing() {
        for (int round = 0; round < 3; ++round) {
            QTemporaryDir folder;
            QVERIFY(folder.isValid());
            const std::uint16_t port = FakeWsjtx::FreePort();
            QProcess program;
            program.setWorkingDirectory(folder.path());
            program.start(QCoreApplication::applicationFilePath(),
                          {"driver", QString::number(port)});
            QVERIFY(program.waitForStarted());
            QVERIFY(program.waitForReadyRead(30'000));
            QCOMPARE(program.readLine(), QByteArray("ready\n"));
            const std::string call = "DL" + std::to_string(round + 1) + "ABC";
            FakeWsjtx wsjtx;
            wsjtx.send(port, QsoLoggedDatagram(QsoWith(call)));
            wsjtx.send(port, StatusDatagram(call));
            const std::optional<Bytes> answer = wsjtx.answer(10'000, false);
            ::kill(static_cast<pid_t>(program.processId()), SIGKILL);
            QVERIFY(program.waitForFinished());
            QVERIFY(answer);
            QCOMPARE(ReadHighlight(*answer)->call, call);

            QVERIFY(QDir::setCurrent(folder.path()));
            LogSession session;
            std::vector<FoundCopy> found = session.takeOverLeftCopies();
            QCOMPARE(found.size(), 1U);
            const std::vector<Contact>& contacts = found[0].log().contacts;
            QCOMPARE(contacts.size(), 1U);
            QCOMPARE(contacts[0].station, call);
            QCOMPARE(contacts[0].received, std::string("55 012 JO62QM"));
            QDir::setCurrent(folder_->path());
        }
    }
};

int main(int argc, char** argv) {
    if (argc > 1 && std::string_view(argv[1]) == "driver")
        return RunDriver(argc, argv);
    QApplication application(argc, argv);
    WsjtxPageTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "wsjtx_page_test.moc"
