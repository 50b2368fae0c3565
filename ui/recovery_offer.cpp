// SPDX-License-Identifier: GPL-3.0-or-later
#include "recovery_offer.h"

#include "message_dialog.h"
#include "widget_text.h"

#include <QMessageBox>
#include <QWidget>

namespace tessarin {

namespace {

QString fileName(const std::filesystem::path& path) {
    return WidgetText(path.filename().string());
}

QString keptReport(FoundCopy& copy, const QString& before) {
    const std::string original = copy.path().filename().string();
    const SetAsideOutcome kept = copy.setAside();
    if (!kept.succeeded())
        return before +
               QStringLiteral("It could not be set aside (%1) and stays as %2.")
                   .arg(WidgetText(CopyFailure{kept.systemError}.text()), WidgetText(original));
    return before + QStringLiteral("It was kept as %1.").arg(fileName(kept.keptAs));
}

bool askToReopen(QWidget* page, const QString& programTitle, const RecoveredLog& log) {
    QMessageBox question(QMessageBox::Question, programTitle, QString(),
                         QMessageBox::Yes | QMessageBox::No, page);
    SetTextFittingScreen(question, ReopenQuestion(log));
    question.setDefaultButton(QMessageBox::Yes);
    question.setWindowModality(Qt::ApplicationModal);
    return ExecKeepingFocus(question) == QMessageBox::Yes;
}

} // namespace

QString ReopenQuestion(const RecoveredLog& log) {
    const QString contest = log.header.values[0].empty()
                                ? QStringLiteral("with no contest title")
                                : QStringLiteral("of \"%1\"").arg(WidgetText(log.header.values[0]));
    QString text;
    if (log.contacts.empty()) {
        text = QStringLiteral("A log %1 with no contacts was not closed normally.").arg(contest);
    } else {
        const Contact& last = log.contacts.back();
        text = QStringLiteral("A log %1 with %2 %3 was not closed normally; its last contact was "
                              "logged on %4 at %5.")
                   .arg(contest)
                   .arg(log.contacts.size())
                   .arg(log.contacts.size() == 1 ? QStringLiteral("contact")
                                                 : QStringLiteral("contacts"))
                   .arg(WidgetText(last.date), WidgetText(last.time));
    }
    if (log.someMissing)
        text += QStringLiteral("\nContacts entered after its recovery copy failed are not in it.");
    if (log.droppedBytes > 0)
        text += QStringLiteral("\nIts last contact was cut short and could not be recovered.");
    return text + QStringLiteral("\n\nContinue with this log?");
}

std::optional<FoundCopy> OfferLeftCopies(std::vector<FoundCopy> found, QWidget* page,
                                         const QString& programTitle) {
    std::optional<FoundCopy> chosen;
    for (FoundCopy& copy : found) {
        if (!copy.isReadable()) {
            ShowMessage(keptReport(copy, QStringLiteral("A recovery copy was found that cannot be "
                                                        "read (%1). ")
                                             .arg(WidgetText(copy.whyUnreadable()))),
                        programTitle, page);
        } else if (!chosen && askToReopen(page, programTitle, copy.log())) {
            chosen.emplace(std::move(copy));
        } else if (!chosen) {
            ShowMessage(keptReport(copy, QStringLiteral("The log was not reopened. ")),
                        programTitle, page);
        }
        // A further copy after the chosen one stays where it is, for the next start.
    }
    return chosen;
}

} // namespace tessarin
