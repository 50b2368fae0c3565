#include "error_report.h"

#include "local_text.h"
#include "log_writer.h"
#include "message_dialog.h"

#include <QApplication>
#include <QMessageBox>

namespace tessarin::ui {

QString ErrorReportMessage(const std::exception& failure) {
    return WidgetText(ErrorReportText(failure.what()));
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

} // namespace tessarin::ui
