// SPDX-License-Identifier: GPL-3.0-or-later
// The program's general error report: a failure that leaves a user-event handler is shown in a
// message box and the program carries on. No exception crosses the event loop.
#pragma once

#include <QString>
#include <exception>
#include <functional>
#include <string_view>

namespace tessarin {

// Descriptors kept from start-up, lent to every error report, so that a save that failed for
// want of descriptors can still be reported: `release` frees them before a report is drawn,
// `restore` takes them back afterwards and before each event. Empty functions end the lending.
struct LentDescriptors {
    std::function<void()> release;
    std::function<void()> restore;
};
void KeepDescriptorsForReports(LentDescriptors lent);

// The report's text for a failure, full stop included ("File access denied."): a failed save
// by the table of its system error, anything else by its own description.
QString ErrorReportMessage(const std::exception& failure);

// A full stop is added when the last byte sorts above '.'.
QString WithClosingFullStop(std::string_view text);

// A stop icon, one OK button, the program title as caption, over every window of the program.
void ShowErrorReport(const QString& text, const QString& programTitle);

// Runs a handler of a user event; whatever it throws is shown by the error report.
void RunHandler(const QString& programTitle, const std::function<void()>& handler) noexcept;

} // namespace tessarin
