// SPDX-License-Identifier: GPL-3.0-or-later
// A contact from WSJT-X through the real entry page: a QSO Logged datagram sent to the port on
// the loopback, read on the listener's thread, handed to the pages' thread, logged (and flushed
// into the recovery copy on the disk), its line in the list and the page repainted; timed from
// the send until the list shows it, at 10 and 10,000 contacts in the log. And the same message
// read alone, without a socket or a page.
#include "../tests/support/wsjtx_datagrams.h"
#include "page_bench.h"
#include "session/log_session.h"
#include "ui/contact_list.h"
#include "ui/entry_page.h"
#include "wsjtx/wsjtx_contact.h"
#include "wsjtx/wsjtx_listener.h"

#include <QLineEdit>
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using tessarin::testing::QsoLoggedDatagram;
using tessarin::testing::WireQso;

std::uint16_t FreePort() {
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

struct PageWithWsjtx {
    tessarin::LogSession session;
    tessarin::EntryPage entryPage{session, QStringLiteral("tessarin")};
    int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in to{};
    int nextCall = 0;

    PageWithWsjtx() {
        tessarin::wsjtx::ListenAddress address;
        address.port = FreePort();
        to.sin_family = AF_INET;
        to.sin_port = htons(address.port);
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        entryPage.followWsjtx(address);
        tessarin::EntrantHeader header;
        header.values[tessarin::EntrantHeader::kGridSquareSent] = "JN93GT";
        entryPage.startLog(header);
    }
    ~PageWithWsjtx() {
        ::close(fd);
        session.leave();
    }

    tessarin::ContactList& list() {
        return *entryPage.findChild<tessarin::ContactList*>(QStringLiteral("ListBox2"));
    }

    void fill(int contacts) {
        while (nextCall < contacts) {
            entryPage.findChild<QLineEdit*>(QStringLiteral("Edit4"))
                ->setText(QStringLiteral("S%1").arg(++nextCall));
            entryPage.enterContact();
        }
        RunUntilIdle();
    }

    // A call never worked before, so no DUPLICATE CONTACT box stops the run.
    void sendNewContact() {
        WireQso qso;
        qso.dxCall = "W" + std::to_string(++nextCall);
        const tessarin::testing::Bytes datagram = QsoLoggedDatagram(qso);
        ::sendto(fd, datagram.data(), datagram.size(), 0, reinterpret_cast<sockaddr*>(&to),
                 sizeof to);
    }
};

void BM_QsoLoggedToTheList(benchmark::State& state) {
    PageWithWsjtx page;
    page.fill(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const int lines = page.list().count();
        page.sendNewContact();
        while (page.list().count() == lines)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        // The repaint that follows in the event loop.
        RunUntilIdle();
    }
    state.counters["contacts_at_end"] = page.nextCall;
}
BENCHMARK(BM_QsoLoggedToTheList)
    ->Arg(10)
    ->Arg(10000)
    ->Iterations(200)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

// The message alone: read, and made into the contact's row.
void BM_ReadQsoLogged(benchmark::State& state) {
    const tessarin::testing::Bytes datagram = QsoLoggedDatagram(WireQso{});
    for (auto _ : state) {
        auto read = tessarin::wsjtx::ReadDatagram(datagram);
        auto contact =
            tessarin::wsjtx::ContactOf(std::get<tessarin::wsjtx::QsoLogged>(read->message));
        benchmark::DoNotOptimize(contact);
    }
}
BENCHMARK(BM_ReadQsoLogged)->Unit(benchmark::kNanosecond);

} // namespace

int main(int argc, char** argv) {
    return RunPageBenchmarks(argc, argv, BenchFolder::Temporary,
                             QStringLiteral("/var/tmp/bench-wsjtx-XXXXXX"));
}
