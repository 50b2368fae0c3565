#include "error_report.h"

#include "message_dialog.h"
#include "safe_replace.h"
#include "widget_text.h"

#include <QApplication>
#include <QMessageBox>
#include <cerrno>
#include <string>

namespace tessarin {

namespace {

// The report's texts for the system errors a save can meet. The numbers of the table the texts
// come from (2 to 5) coincide with unrelated system numbers (ESRCH, EINTR, EIO), so an unlisted
// error is reported by its own number, never looked up by it.
std::string saveFailureText(int systemError) {
    switch (systemError) {
    case ENOENT:
        return "File not found";
    case ENAMETOOLONG:
    case ENOTDIR:
    case ELOOP:
    case EINVAL:
        return "Invalid filename";
    case EMFILE:
    case ENFILE:
        return "Too many open files";
    case EACCES:
    case EPERM:
    case EROFS:
    // Opening a directory for writing is "access denied" where the report texts come from.
    case EISDIR:
    case ETXTBSY:
        return "File access denied";
    default:
        return "I/O error " + std::to_string(systemError);
    }
}

} // namespace

QString WithClosingFullStop(std::string_view text) {
    std::string report(text);
    if (!report.empty() && static_cast<unsigned char>(report.back()) > '.')
        report += '.';
    return WidgetText(report);
}

QString ErrorReportMessage(const std::exception& failure) {
    if (const auto* saveFailure = dynamic_cast<const FileWriteError*>(&failure))
        return WithClosingFullStop(saveFailureText(saveFailure->systemError()));
    return WithClosingFullStop(failure.what());
}

void ShowErrorReport(const QString& text, const QString& programTitle) {
    QMessageBox report(QMessageBox::Critical, programTitle, text, QMessageBox::Ok,
                       QApplication::activeWindow());
    report.setWindowModality(Qt::ApplicationModal);
    ExecKeepingFocus(report);
}

void RunHandler(const QString& programTitle, const std::function<void()>& handler) noexcept {
    QString report;
    try {
        handler();
        return;
    } catch (const std::exception& failure) {
        report = ErrorReportMessage(failure);
    } catch (...) {
        report = QStringLiteral("Unknown error.");
    }
    // Shown outside the catch so that the handler's exception is gone while the box is open.
    try {
        ShowErrorReport(report, programTitle);
    } catch (...) {
        // Not even the report could be shown (out of memory); the program carries on.
    }
}

} // namespace tessarin
