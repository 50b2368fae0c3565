// SPDX-License-Identifier: GPL-3.0-or-later
// The program's error report and its regional clock: the report's texts for failed saves, the
// full-stop rule, a handler's failure shown and survived, and the clock under regional settings.
#include "durable_files/safe_replace.h"
#include "local_time/regional_stamp.h"
#include "support/dialog_answers.h"
#include "ui/error_report.h"

#include <cerrno>
#include <stdexcept>

using namespace tessarin;
using namespace tessarin::testing;

class ReportAndClockTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void saveFailureReports_data() {
        QTest::addColumn<int>("systemError");
        QTest::addColumn<QString>("report");

        QTest::newRow("ENOENT") << ENOENT << "File not found.";
        QTest::newRow("ENAMETOOLONG") << ENAMETOOLONG << "Invalid filename.";
        QTest::newRow("ENOTDIR") << ENOTDIR << "Invalid filename.";
        QTest::newRow("ELOOP") << ELOOP << "Invalid filename.";
        QTest::newRow("EINVAL") << EINVAL << "Invalid filename.";
        QTest::newRow("EMFILE") << EMFILE << "Too many open files.";
        QTest::newRow("ENFILE") << ENFILE << "Too many open files.";
        QTest::newRow("EACCES") << EACCES << "File access denied.";
        QTest::newRow("EPERM") << EPERM << "File access denied.";
        QTest::newRow("EROFS") << EROFS << "File access denied.";
        QTest::newRow("EISDIR") << EISDIR << "File access denied.";
        QTest::newRow("ETXTBSY") << ETXTBSY << "File access denied.";
        QTest::newRow("ENOSPC as its own number") << ENOSPC << "I/O error 28.";
        QTest::newRow("EFBIG as its own number") << EFBIG << "I/O error 27.";
        QTest::newRow("EIO is not access denied though both are 5") << EIO << "I/O error 5.";
    }

    // Only opening or creating the file can say its name is invalid.
    void reportFollowsTheFailedStep_data() {
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("report");
        QTest::newRow("EINVAL while opening") << int(SaveStep::Open) << "Invalid filename.";
        QTest::newRow("EINVAL from the sync") << int(SaveStep::Sync) << "I/O error 22.";
        QTest::newRow("EINVAL from the write") << int(SaveStep::Write) << "I/O error 22.";
        QTest::newRow("EINVAL from the rename") << int(SaveStep::Rename) << "I/O error 22.";
    }

    void reportFollowsTheFailedStep() {
        QFETCH(int, step);
        QFETCH(QString, report);
        QCOMPARE(ErrorReportMessage(FileWriteError(EINVAL, SaveStep(step))), report);
    }

    void saveFailureReports() {
        QFETCH(int, systemError);
        QFETCH(QString, report);
        QCOMPARE(ErrorReportMessage(FileWriteError(systemError, SaveStep::Open)), report);
    }

    void fullStopRule_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("report");

        QTest::newRow("letter gets a full stop")
            << QByteArray("File not found") << QByteArray("File not found.");
        QTest::newRow("digit gets a full stop")
            << QByteArray("I/O error 28") << QByteArray("I/O error 28.");
        QTest::newRow("slash sorts just above the full stop")
            << QByteArray("a/") << QByteArray("a/.");
        QTest::newRow("full stop itself is not doubled")
            << QByteArray("done.") << QByteArray("done.");
        QTest::newRow("hyphen sorts below") << QByteArray("a-") << QByteArray("a-");
        QTest::newRow("exclamation mark sorts below") << QByteArray("stop!") << QByteArray("stop!");
        QTest::newRow("high byte compares unsigned")
            << QByteArray("caf\xc3\xa9") << QByteArray("caf\xc3\xa9.");
        QTest::newRow("empty text stays empty") << QByteArray() << QByteArray();
    }

    void fullStopRule() {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, report);
        QCOMPARE(WithClosingFullStop(text.toStdString()), QString::fromUtf8(report));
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
            tessarin::RunHandler(kTitle, [systemError] {
                if (systemError != 0)
                    throw tessarin::FileWriteError(systemError, tessarin::SaveStep::Open);
                throw std::runtime_error("Printer on fire");
            });
            tessarin::RunHandler(kTitle, [&] { ranAfter = true; });
        });
        QCOMPARE(seen.caption, kTitle);
        QCOMPARE(seen.text, report);
        QCOMPARE(seen.icon, QMessageBox::Critical);
        QCOMPARE(seen.buttons, QStringList{"OK"});
        QVERIFY(ranAfter);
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
        QCOMPARE(tessarin::TimeSeparatorOf(format), separator);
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
        const tessarin::ClockReading reading = tessarin::ClockReadingAt(instant, QLocale(locale));
        QCOMPARE(QString::fromStdString(reading.shortDate), shortDate);
        QCOMPARE(reading.hour, 14);
        QCOMPARE(reading.minute, 7);
        QCOMPARE(QString::fromStdString(reading.timeSeparator), separator);
    }
};

// The platform, time zone and locale come from CTest (tests/CMakeLists.txt).
QTEST_MAIN(ReportAndClockTest)

#include "report_and_clock_test.moc"
