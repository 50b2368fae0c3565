// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/error_report.h"

#include "presentation/report_text.h"
#include "ui/message_dialog.h"
#include "ui/widget_text.h"

#include <QApplication>
#include <QMessageBox>
#include <string>

namespace tessarin {

namespace {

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
    return WidgetText(WithFullStop(text));
}

QString ErrorReportMessage(const std::exception& failure) {
    return WidgetText(ReportText(failure));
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
