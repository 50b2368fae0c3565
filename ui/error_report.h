// The program's general error report: a failure that leaves a user-event handler is shown in a
// message box and the program carries on. No exception crosses the event loop.
#pragma once

#include <QString>
#include <exception>
#include <functional>

namespace tessarin::ui {

// The report's text for a failure, full stop included ("File access denied.").
QString ErrorReportMessage(const std::exception& failure);

// A stop icon, one OK button, the program title as caption, over every window of the program.
void ShowErrorReport(const QString& text, const QString& programTitle);

// Runs a handler of a user event; whatever it throws is shown by the error report.
void RunHandler(const QString& programTitle, const std::function<void()>& handler) noexcept;

} // namespace tessarin::ui
