// SPDX-License-Identifier: GPL-3.0-or-later
// The rate on the score line over tables of stamps: real-time instants against the clock and
// typed times against the newest, across midnight, with stamps that cannot count.
// moc cannot parse the C++20 library headers these bring in, and needs none of them.
#ifndef Q_MOC_RUN
#include "formats/contact_rate.h"
#endif

#include <QTest>
#include <cstdint>
#include <optional>
#include <vector>

using namespace tessarin;

namespace {

using Stamps = std::vector<std::optional<std::int64_t>>;
using Times = std::vector<std::string>;

// 2016-05-07 23:55:00 UTC.
constexpr std::int64_t kBeforeMidnight = 1462665300;

std::vector<Contact> stamped(const Stamps& stamps) {
    std::vector<Contact> contacts;
    for (const std::optional<std::int64_t>& stamp : stamps) {
        Contact contact;
        contact.utcSeconds = stamp;
        contacts.push_back(contact);
    }
    return contacts;
}

std::vector<Contact> typed(const Times& times) {
    std::vector<Contact> contacts;
    for (const std::string& time : times) {
        Contact contact;
        contact.time = time;
        contacts.push_back(contact);
    }
    return contacts;
}

} // namespace

Q_DECLARE_METATYPE(Stamps)
Q_DECLARE_METATYPE(Times)

class ContactRateTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void realTime_data();
    void realTime();
    void typedTimes_data();
    void typedTimes();
    void text() {
        QCOMPARE(QString::fromStdString(RateText({48, 35})),
                 QString("rate 48/h last 10 min · 35/h last hour"));
    }
};

void ContactRateTest::realTime_data() {
    QTest::addColumn<Stamps>("stamps");
    QTest::addColumn<std::int64_t>("now");
    QTest::addColumn<int>("tenMinutes");
    QTest::addColumn<int>("hour");
    const std::int64_t t = kBeforeMidnight;
    QTest::newRow("none") << Stamps{} << t << 0 << 0;
    QTest::newRow("one just now") << Stamps{t} << t << 6 << 1;
    // 10 minutes old is out of the 10 minutes; an hour old out of the hour.
    QTest::newRow("ends of the windows")
        << Stamps{t - 3600, t - 3599, t - 600, t - 599} << t << 6 << 3;
    QTest::newRow("across midnight, 23:55 to 00:04")
        << Stamps{t - 1800, t, t + 120, t + 300, t + 540} << t + 540 << 24 << 5;
    QTest::newRow("quiet for an hour") << Stamps{t - 7200, t - 5000} << t << 0 << 0;
    QTest::newRow("no instant known, skipped")
        << Stamps{t - 60, std::nullopt, t - 30} << t << 12 << 2;
    QTest::newRow("clock set back: ahead counts as now") << Stamps{t + 90} << t << 6 << 1;
}

void ContactRateTest::realTime() {
    QFETCH(Stamps, stamps);
    QFETCH(std::int64_t, now);
    QFETCH(int, tenMinutes);
    QFETCH(int, hour);
    const ContactRate rate = RealTimeRate(stamped(stamps), now);
    QCOMPARE(rate.lastTenMinutesPerHour, tenMinutes);
    QCOMPARE(rate.lastHourPerHour, hour);
}

void ContactRateTest::typedTimes_data() {
    QTest::addColumn<Times>("times");
    QTest::addColumn<int>("tenMinutes");
    QTest::addColumn<int>("hour");
    QTest::newRow("none") << Times{} << 0 << 0;
    QTest::newRow("one") << Times{"1401"} << 6 << 1;
    // From the newest, 14:30: 14:21 is 9 minutes back, 14:20 ten; 13:31 is 59, 13:30 sixty.
    QTest::newRow("ends of the windows")
        << Times{"13:30", "13:31", "14:20", "14:21", "14:30"} << 12 << 4;
    QTest::newRow("across midnight")
        << Times{"22:50", "23:40", "23:55", "23:58", "00:02", "0004"} << 24 << 5;
    QTest::newRow("a day later is not the same minute") << Times{"14:00", "13:59"} << 6 << 1;
    QTest::newRow("other separators read, not a time skipped")
        << Times{"14:00", "14.05", "25:00", "", "14:06"} << 18 << 3;
    QTest::newRow("nothing readable") << Times{"x", ""} << 0 << 0;
}

void ContactRateTest::typedTimes() {
    QFETCH(Times, times);
    QFETCH(int, tenMinutes);
    QFETCH(int, hour);
    const ContactRate rate = TypedTimeRate(typed(times));
    QCOMPARE(rate.lastTenMinutesPerHour, tenMinutes);
    QCOMPARE(rate.lastHourPerHour, hour);
}

QTEST_APPLESS_MAIN(ContactRateTest)
#include "contact_rate_test.moc"
