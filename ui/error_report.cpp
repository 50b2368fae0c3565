// SPDX-License-Identifier: GPL-3.0-or-later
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

// The report's texts for the system errors a save can meet, keyed by the system's error numbers:
// an unlisted error is reported by its own number, never looked up by position in a list of
// texts, whose small numbers would coincide with unrelated system errors (ESRCH, EINTR, EIO).
std::string saveFailureText(const FileWriteError& failure) {
    const int systemError = failure.systemError();
    switch (systemError) {
    case ENOENT:
        return "File not found";
    case ENAMETOOLONG:
    case ENOTDIR:
    case ELOOP:
    case EINVAL:
        // A name is only invalid while it is being opened; EINVAL from a sync is no name fault.
        if (failure.whileOpening())
            return "Invalid filename";
        break;
    case EMFILE:
    case ENFILE:
        return "Too many open files";
    case EACCES:
    case EPERM:
    case EROFS:
    // A folder where the file should be cannot be opened for writing: to the operator, the file
    // may not be written.
    case EISDIR:
    case ETXTBSY:
        return "File access denied";
    default:
        break;
    }
    return "I/O error " + std::to_string(systemError);
}

LentDescriptors lentDescriptors;

// Drawing the report takes descriptors of its own; at the descriptor limit they come from the
// reserve, which is taken back once the report is closed.
class ReserveLentForTheReport {
public:
    ReserveLentForTheReport() {
        if (lentDescriptors.release)
            lentDescriptors.release();
    }
    ReserveLentForTheReport(const ReserveLentForTheReport&) = delete;
    ReserveLentForTheReport& operator=(const ReserveLentForTheReport&) = delete;
    ~ReserveLentForTheReport() {
        if (lentDescriptors.restore)
            lentDescriptors.restore();
    }
};

} // namespace

QString WithClosingFullStop(std::string_view text) {
    std::string report(text);
    if (!report.empty() && static_cast<unsigned char>(report.back()) > '.')
        report += '.';
    return WidgetText(report);
}

QString ErrorReportMessage(const std::exception& failure) {
    if (const auto* saveFailure = dynamic_cast<const FileWriteError*>(&failure))
        return WithClosingFullStop(saveFailureText(*saveFailure));
    return WithClosingFullStop(failure.what());
}

void KeepDescriptorsForReports(LentDescriptors lent) {
    lentDescriptors = std::move(lent);
}

void ShowErrorReport(const QString& text, const QString& programTitle) {
    const ReserveLentForTheReport lent;
    QMessageBox report(QMessageBox::Critical, programTitle, QString(), QMessageBox::Ok,
                       QApplication::activeWindow());
    SetTextFittingScreen(report, text);
    report.setWindowModality(Qt::ApplicationModal);
    ExecKeepingFocus(report);
}

void RunHandler(const QString& programTitle, const std::function<void()>& handler) noexcept {
    // A reserve that could not be taken back after a report is filled again at the next event.
    if (lentDescriptors.restore)
        lentDescriptors.restore();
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
