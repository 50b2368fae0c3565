// SPDX-License-Identifier: GPL-3.0-or-later
// The fixture of the tests on the real pages. Each test program runs in a working directory of
// its own, since the program writes conlog.txt and its recovery copy there; each test function
// starts from fresh pages showing the set-up page. Qt Test runs the private slots inherited from
// here; a test class that needs more declares the slot again and calls the helpers.
#pragma once

#include "durable_files/safe_replace.h"
#include "support/program_pages.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>
#include <memory>

namespace tessarin::testing {

class WorkingDirTest : public QObject {
    Q_OBJECT

protected:
    QTemporaryDir workDir_;
    QTemporaryDir settingsDir_;
    QString startDir_;

    // The user's settings (the EDI station details the export remembers) are the test's own.
    void enterWorkDir() {
        QVERIFY(workDir_.isValid());
        QVERIFY(settingsDir_.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir_.path());
        startDir_ = QDir::currentPath();
        QVERIFY(QDir::setCurrent(workDir_.path()));
    }
    void leaveWorkDir() { QDir::setCurrent(startDir_); }

    // Removes whatever the test before left in the working directory.
    static void emptyWorkDir() {
        for (const std::filesystem::directory_entry& entry :
             std::filesystem::directory_iterator("."))
            std::filesystem::remove_all(entry.path());
    }

    // The log of the test before is gone, even one a test left read-only.
    static void removeLogFile() {
        QFile::setPermissions(QStringLiteral("conlog.txt"),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QFile::remove(QStringLiteral("conlog.txt"));
    }

private Q_SLOTS:
    void initTestCase() { enterWorkDir(); }
    void cleanupTestCase() { leaveWorkDir(); }
};

class PageTest : public WorkingDirTest {
    Q_OBJECT

protected:
    std::unique_ptr<ProgramPages> pages_;

    void openPages() {
        pages_ = std::make_unique<ProgramPages>();
        QVERIFY(QTest::qWaitForWindowActive(&pages_->setup));
    }

private Q_SLOTS:
    void init() {
        removeLogFile();
        openPages();
    }
    void cleanup() { pages_.reset(); }
};

// For tests that drive the pages into file faults: the folder is emptied before each test
// function, and the file size signal is ignored as start-up ignores it, so that a file size
// limit gives the pages an error to report rather than ending the test.
class FileFaultPageTest : public WorkingDirTest {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        IgnoreFileSizeSignal();
        enterWorkDir();
    }
    void init() { emptyWorkDir(); }
};

} // namespace tessarin::testing
