// SPDX-License-Identifier: GPL-3.0-or-later
// The entry page turning the antenna: Hamlib's simulated rotator (model 1, which turns about
// 6° a second) behind a rotctld that each test starts on the loopback, the page driving it
// through Hamlib's network driver (model 2) as the program does with --rot-model 2, and its
// heading read back through a second rotctl client.
#include "support/hamlib_daemon.h"
#include "support/heartbeat.h"
#include "support/page_test_fixture.h"
#include "ui/map_window.h"

#include <QLabel>
#include <QRegularExpression>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace tessarin::testing;

// The own locator and two stations' squares, with the bearings the page gives them.
const QString kOwnLocator = QStringLiteral("KN12PQ");
const QString kNorthEast = QStringLiteral("KN24AA"); // 22°
const QString kSouthEast = QStringLiteral("KN22AA"); // 140°
const QString kNorthWest = QStringLiteral("KN09");   // 348°

// A turn of up to 150° at 6° a second, on a busy machine.
constexpr int kTurnMs = 60000;
// A failed read waits out Hamlib's time-out, the next try the pause after it.
constexpr int kNoticeMs = 10000;

class SimulatedRotator : public HamlibDaemon {
public:
    // Hamlib's dummy turns from −180 to 450 unless given another range.
    explicit SimulatedRotator(QStringList range = {})
        : HamlibDaemon("rotctld", "rotctl", QStringList{"-m", "1"} + range, {"p"}) {}

    // The azimuth the rotator reports to another client.
    std::optional<double> azimuth() const {
        const std::optional<QByteArray> answer = ask({"p"});
        if (!answer)
            return std::nullopt;
        bool read = false;
        const double value = answer->split('\n').value(0).trimmed().toDouble(&read);
        return read ? std::optional<double>(value) : std::nullopt;
    }
};

// A rotctld that answers what it is given: its range in the state it tells, then the same
// heading line to every reading, as a rotator with a broken controller or firmware might. One
// client at a time, on a thread of its own, on the loopback at a port the system picks.
class AnsweringRotctld {
public:
    AnsweringRotctld(QByteArray minAz, QByteArray maxAz, QByteArray heading)
        : minAz_(std::move(minAz)), maxAz_(std::move(maxAz)), heading_(std::move(heading)) {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            ::listen(listener_, 4) != 0 ||
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        port_ = ntohs(address.sin_port);
        serving_ = std::thread([this] { serve(); });
    }
    ~AnsweringRotctld() {
        ::shutdown(listener_, SHUT_RDWR);
        ::close(listener_);
        if (serving_.joinable())
            serving_.join();
    }
    QString address() const { return QStringLiteral("127.0.0.1:%1").arg(port_); }

private:
    void serve() {
        for (;;) {
            const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0)
                return;
            converse(client);
            ::close(client);
        }
    }
    void converse(int client) {
        QByteArray pending;
        char buffer[4096];
        for (;;) {
            pollfd both[] = {{client, POLLIN, 0}, {listener_, POLLIN, 0}};
            if (::poll(both, 2, 100) < 0 || (both[1].revents & (POLLERR | POLLHUP | POLLNVAL)))
                return;
            if (!(both[0].revents & (POLLIN | POLLHUP)))
                continue;
            const ssize_t got = ::read(client, buffer, sizeof buffer);
            if (got <= 0)
                return;
            pending.append(buffer, got);
            for (qsizetype end; (end = pending.indexOf('\n')) >= 0;) {
                const QByteArray line = pending.left(end).trimmed();
                pending.remove(0, end + 1);
                const QByteArray answer =
                    line == "\\dump_state"
                        ? "1\n1\nmin_az=" + minAz_ + "\nmax_az=" + maxAz_ +
                              "\nmin_el=0.000000\nmax_el=90.000000\nsouth_zero=0\n"
                              "rot_type=AzEl\ndone\n"
                    : line == "p" ? heading_ + "\n0.00\n"
                                  : QByteArray("RPRT 0\n");
                if (::send(client, answer.constData(), size_t(answer.size()), MSG_NOSIGNAL) < 0)
                    return;
            }
        }
    }

    QByteArray minAz_, maxAz_, heading_;
    int listener_ = -1;
    quint16 port_ = 0;
    std::thread serving_;
};

} // namespace

class RotatorPageTest : public PageTest {
    Q_OBJECT

    std::unique_ptr<SimulatedRotator> rotator_;

    // The distance-and-bearing line, the antenna's part on its second row.
    QLabel* line() { return child<QLabel>(pages_->entry, "DistanceAndBearing"); }
    struct Antenna {
        QLabel* line;
        QString text() const { return line->text().section('\n', 1); }
    };
    Antenna antenna() { return {line()}; }
    QLineEdit* square() { return pages_->edit("Edit7"); }

    // The page drives the rotator and has begun a log from the own locator; the antenna stands
    // at north.
    void beginWithRotator(QStringList range = {}, tessarin::KnownStationSources known = {}) {
        rotator_ = std::make_unique<SimulatedRotator>(std::move(range));
        QVERIFY(rotator_->start());
        pages_.reset();
        pages_ = std::make_unique<ProgramPages>(
            std::nullopt, std::move(known),
            tessarin::RotatorOptions{2, rotator_->address().toStdString(), {}});
        QVERIFY(pages_->begin({"CONTEST", "E71W", "", "", "", "", "", kOwnLocator}));
        QTRY_COMPARE(antenna().text(), QStringLiteral("antenna 0°"));
    }

    // Ctrl+R from SQUARE, where the cursor stays.
    void pressTurnKey() {
        QVERIFY(square()->hasFocus());
        QTest::keyClick(square(), Qt::Key_R, Qt::ControlModifier);
        QVERIFY(square()->hasFocus());
    }

    void expectAzimuthNear(double expected) {
        const std::optional<double> azimuth = rotator_->azimuth();
        QVERIFY(azimuth);
        QVERIFY2(std::fabs(*azimuth - expected) <= 2,
                 qPrintable(QStringLiteral("azimuth %1, expected %2").arg(*azimuth).arg(expected)));
    }

private Q_SLOTS:
    void cleanup() {
        pages_.reset();
        rotator_.reset();
    }

    // The antenna turns to the typed square's bearing, its heading shown as it turns; a second
    // Ctrl+R stops a turn under way where it is.
    void turnsToTheBearingAndStops() {
        beginWithRotator();
        pages_->typeInto(square(), kNorthEast);
        pressTurnKey();
        QCOMPARE(antenna().text(), QStringLiteral("turning the antenna to 22°"));
        // One line, which a screen reader reads by its name: the station's bearing above, the
        // antenna below.
        QCOMPARE(line()->accessibleName(), QStringLiteral("distance and bearing"));
        QVERIFY2(line()->text().startsWith("KN24AA  ") && line()->text().contains("  22°\n"),
                 qPrintable(line()->text()));
        const QRegularExpression turning(
            QStringLiteral("^antenna ([1-9]|1[0-9])°, turning to 22°$"));
        QTRY_VERIFY_WITH_TIMEOUT(turning.match(antenna().text()).hasMatch(), kTurnMs);
        QTRY_COMPARE_WITH_TIMEOUT(antenna().text(), QStringLiteral("antenna 22°"), kTurnMs);
        expectAzimuthNear(22);
        QVERIFY(square()->hasFocus());
        // The map, opened now, draws the antenna's beam that way, and follows it from then on.
        QTest::keyClick(square(), Qt::Key_M, Qt::ControlModifier);
        auto* map = pages_->entry.findChild<tessarin::MapWindow*>();
        QVERIFY(map);
        QVERIFY(map->content().antennaHeading());
        QVERIFY(std::fabs(*map->content().antennaHeading() - 22) <= 2);
        map->close();
        pages_->entry.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&pages_->entry));

        pages_->typeInto(square(), kSouthEast);
        pressTurnKey();
        QCOMPARE(antenna().text(), QStringLiteral("turning the antenna to 140°"));
        QTRY_VERIFY_WITH_TIMEOUT(antenna().text().endsWith(", turning to 140°"), kTurnMs);
        pressTurnKey();
        QCOMPARE(antenna().text(), QStringLiteral("stopping the antenna"));
        const QRegularExpression standing(QStringLiteral("^antenna [0-9]+°$"));
        QTRY_VERIFY_WITH_TIMEOUT(standing.match(antenna().text()).hasMatch(), kNoticeMs);
        const std::optional<double> stopped = rotator_->azimuth();
        QVERIFY(stopped && *stopped < 130);
        QTest::qWait(1500);
        expectAzimuthNear(*stopped);
        QVERIFY(std::fabs(*map->content().antennaHeading() - *stopped) <= 2);
        QCOMPARE(antenna().text(),
                 QStringLiteral("antenna %1°").arg(static_cast<int>(std::lround(*stopped))));
    }

    // A rotator that counts west of south as negative gets a negative azimuth for a bearing past
    // 180°, and the page still shows the bearing.
    void halfTurnEachWayGetsANegativeAzimuth() {
        beginWithRotator({"-C", "min_az=-180,max_az=180"});
        pages_->typeInto(square(), kNorthWest);
        pressTurnKey();
        QCOMPARE(antenna().text(), QStringLiteral("turning the antenna to 348°"));
        QTRY_COMPARE_WITH_TIMEOUT(antenna().text(), QStringLiteral("antenna 348°"), kTurnMs);
        expectAzimuthNear(-12);
    }

    // A known station's locator, filled into SQUARE on leaving STATION, points the antenna too.
    void turnsToAKnownStation() {
        const std::filesystem::path list = std::filesystem::absolute("known.txt");
        std::ofstream(list) << "LZ1ZZ KN24AA\n";
        beginWithRotator({}, tessarin::KnownStationSources{{}, {list}});
        QVERIFY(QTest::qWaitFor([this] { return pages_->program.knownStationsRead(); }, 10000));
        pages_->typeInto(pages_->edit("Edit4"), QStringLiteral("LZ1ZZ"));
        QTest::keyClick(pages_->edit("Edit4"), Qt::Key_Tab);
        QCOMPARE(square()->text(), QStringLiteral("KN24AA"));
        QLineEdit* report = pages_->edit("Edit5");
        QVERIFY(report->hasFocus());
        QTest::keyClick(report, Qt::Key_R, Qt::ControlModifier);
        QVERIFY(report->hasFocus());
        QCOMPARE(antenna().text(), QStringLiteral("turning the antenna to 22°"));
        QTRY_COMPARE_WITH_TIMEOUT(antenna().text(), QStringLiteral("antenna 22°"), kTurnMs);
        expectAzimuthNear(22);
    }

    // Without a square, or without a rotator, the key says why, on the line and once.
    void keySaysWhyNot() {
        QVERIFY(pages_->begin({"CONTEST", "E71W", "", "", "", "", "", kOwnLocator}));
        pages_->typeInto(square(), kNorthEast);
        pressTurnKey();
        QCOMPARE(antenna().text(), QStringLiteral("no rotator: start Tessarin with --rot-model"));
        QVERIFY(!QApplication::activeModalWidget());

        beginWithRotator();
        pages_->typeInto(square(), QStringLiteral("59"));
        pressTurnKey();
        QCOMPARE(antenna().text(), QStringLiteral("no bearing: type the station's square"));
        QVERIFY(!QApplication::activeModalWidget());
        QTest::qWait(2500);
        expectAzimuthNear(0);
    }

    // A rotator that stops answering (rotctld stopped, as a controller that hangs): the page
    // answers keys at once, is told once, and hears when the rotator is back.
    void silentRotatorLeavesThePageResponsive() {
        beginWithRotator();
        QLineEdit* station = pages_->edit("Edit4");
        QTest::mouseClick(station, Qt::LeftButton);
        Heartbeat heartbeat;
        rotator_->pause();
        const QString silent = QStringLiteral("rotator not answering: Communication timed out");
        QElapsedTimer waited;
        waited.start();
        QString typed;
        while (antenna().text() != silent && waited.elapsed() < kNoticeMs) {
            const char key = static_cast<char>('A' + typed.size() % 26);
            QTest::keyClick(station, key);
            typed += QLatin1Char(key);
            QCOMPARE(station->text(), typed);
            QTest::qWait(20);
        }
        QCOMPARE(antenna().text(), silent);
        // Further failed tries tell nothing new; the key says why it does nothing.
        QTest::qWait(4000);
        QCOMPARE(antenna().text(), silent);
        QTest::keyClick(station, Qt::Key_R, Qt::ControlModifier);
        QCOMPARE(antenna().text(), silent);
        QVERIFY(station->hasFocus());
        qInfo("while the rotator was silent the page was held up at most %lld ms (longest gap "
              "between two 5 ms timer ticks, other programs' turns included: %lld ms)",
              heartbeat.longestBlockMs(), heartbeat.longestGapMs());
        // A page that waited on the rotator would be held a second at each try.
        QVERIFY2(heartbeat.longestBlockMs() < 500,
                 qPrintable(QString::number(heartbeat.longestBlockMs())));
        rotator_->resume();
        QTRY_COMPARE_WITH_TIMEOUT(antenna().text(), QStringLiteral("antenna 0°"), kNoticeMs);
    }

    // An answer that is no heading within the rotator's range is not shown as one, nor is a
    // range the rotator gives wrong made into a whole turn.
    void whatIsNoHeadingIsNotShownAsOne_data() {
        QTest::addColumn<QByteArray>("minAz");
        QTest::addColumn<QByteArray>("maxAz");
        QTest::addColumn<QByteArray>("heading");
        QTest::addColumn<QString>("shown");
        const QString unread = QStringLiteral("the rotator's answer could not be read");
        QTest::newRow("a heading") << QByteArray("0") << QByteArray("360") << QByteArray("127.5")
                                   << QStringLiteral("antenna 128°");
        QTest::newRow("nan") << QByteArray("0") << QByteArray("360") << QByteArray("nan") << unread;
        QTest::newRow("inf") << QByteArray("0") << QByteArray("360") << QByteArray("inf") << unread;
        QTest::newRow("-1e308") << QByteArray("0") << QByteArray("360") << QByteArray("-1e308")
                                << unread;
        QTest::newRow("1e9") << QByteArray("0") << QByteArray("360") << QByteArray("1e9") << unread;
        QTest::newRow("10,000 digits")
            << QByteArray("0") << QByteArray("360") << QByteArray(10000, '9') << unread;
        QTest::newRow("past the range's end")
            << QByteArray("-180") << QByteArray("180") << QByteArray("270") << unread;
        QTest::newRow("a range that ends before it begins")
            << QByteArray("200") << QByteArray("100") << QByteArray("150")
            << QStringLiteral("the rotator's own range is wrong: 200° to 100°");
        QTest::newRow("a range of nothing")
            << QByteArray("0") << QByteArray("0") << QByteArray("0")
            << QStringLiteral("the rotator's own range is wrong: 0° to 0°");
    }

    void whatIsNoHeadingIsNotShownAsOne() {
        QFETCH(QByteArray, minAz);
        QFETCH(QByteArray, maxAz);
        QFETCH(QByteArray, heading);
        QFETCH(QString, shown);
        AnsweringRotctld rotctld(minAz, maxAz, heading);
        pages_ = std::make_unique<ProgramPages>(
            std::nullopt, tessarin::KnownStationSources{},
            tessarin::RotatorOptions{2, rotctld.address().toStdString(), {}});
        QVERIFY(pages_->begin({"CONTEST", "E71W", "", "", "", "", "", kOwnLocator}));
        QTRY_COMPARE_WITH_TIMEOUT(antenna().text(), shown, kNoticeMs);
        if (shown.startsWith("antenna"))
            return;
        // The turn key says the same, and sends nothing.
        QTest::mouseClick(square(), Qt::LeftButton);
        pressTurnKey();
        QCOMPARE(antenna().text(), shown);
    }

    void restartedRotatorIsFoundAgain() {
        beginWithRotator();
        rotator_->stop();
        QTRY_COMPARE_WITH_TIMEOUT(antenna().text(),
                                  QStringLiteral("rotator not answering: IO error"), kNoticeMs);
        QVERIFY(rotator_->start());
        QTRY_COMPARE_WITH_TIMEOUT(antenna().text(), QStringLiteral("antenna 0°"), kNoticeMs);
        pages_->typeInto(square(), kNorthEast);
        pressTurnKey();
        QTRY_COMPARE_WITH_TIMEOUT(antenna().text(), QStringLiteral("antenna 22°"), kTurnMs);
        expectAzimuthNear(22);
    }
};

QTEST_MAIN(RotatorPageTest)
#include "rotator_page_test.moc"
