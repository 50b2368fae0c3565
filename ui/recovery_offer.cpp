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
    // The file under the name now is not the copy that was read: it is left as it is.
    if (kept.changedSinceFound())
        return before + QStringLiteral("The recovery copy %1 changed or went away after it was "
                                       "found: nothing was set aside, and nothing was deleted.")
                            .arg(WidgetText(original));
    if (!kept.succeeded())
        return before +
               QStringLiteral("It could not be set aside (%1) and stays as %2.")
                   .arg(WidgetText(CopyFailure{kept.systemError}.text()), WidgetText(original));
    return before + QStringLiteral("It was kept as %1.").arg(fileName(kept.keptAs));
}

bool askToReopen(QWidget* page, const QString& programTitle, FoundCopy& copy) {
    // Records that cannot be read are cut off if the log goes on: the copy as it is is kept
    // first, and the question says where.
    const SetAsideOutcome kept =
        copy.log().unreadableRecords > 0 ? copy.keepOriginal() : SetAsideOutcome{};
    QMessageBox question(QMessageBox::Question, programTitle, QString(),
                         QMessageBox::Yes | QMessageBox::No, page);
    SetTextFittingScreen(question, ReopenQuestion(copy.log(), kept));
    question.setDefaultButton(QMessageBox::Yes);
    question.setWindowModality(Qt::ApplicationModal);
    return ExecKeepingFocus(question) == QMessageBox::Yes;
}

} // namespace

QString ReopenQuestion(const RecoveredLog& log, const SetAsideOutcome& keptOriginal) {
    const QString contest = log.header.values[0].empty()
                                ? QStringLiteral("with no contest title")
                                : QStringLiteral("of \"%1\"").arg(WidgetText(log.header.values[0]));
    // Only what the copy holds is said: a copy that could not be marked when its writing failed
    // does not know of the contacts entered after.
    QString text;
    if (log.contacts.empty()) {
        text = QStringLiteral("A log %1 was not closed normally; its recovery copy holds no "
                              "contacts.")
                   .arg(contest);
    } else {
        const Contact& last = log.contacts.back();
        text = QStringLiteral("A log %1 was not closed normally; its recovery copy holds %2 %3, "
                              "the last logged on %4 at %5.")
                   .arg(contest)
                   .arg(log.contacts.size())
                   .arg(log.contacts.size() == 1 ? QStringLiteral("contact")
                                                 : QStringLiteral("contacts"))
                   .arg(WidgetText(last.date), WidgetText(last.time));
    }
    if (log.someMissing)
        text += QStringLiteral("\nContacts entered after its recovery copy failed are not in it.");
    if (log.unreadableRecords > 0) {
        text += QStringLiteral("\nThe copy is damaged: %1 %2 in it could not be read, and the "
                               "log goes on without them.")
                    .arg(log.unreadableRecords)
                    .arg(log.unreadableRecords == 1 ? QStringLiteral("record")
                                                    : QStringLiteral("records"));
        text += keptOriginal.succeeded()
                    ? QStringLiteral(" The copy as it was is kept as %1.")
                          .arg(fileName(keptOriginal.keptAs))
                    : QStringLiteral(" The copy as it was could not be kept (%1): if you "
                                     "continue, this log has no recovery copy.")
                          .arg(WidgetText(CopyFailure{keptOriginal.systemError}.text()));
    } else if (log.droppedBytes > 0) {
        text += QStringLiteral("\nIts last contact was cut short and could not be recovered.");
    }
    return text + QStringLiteral("\n\nContinue with this log?");
}

QString LeftAloneReport(const std::vector<LeftAlone>& leftAlone) {
    QStringList lines;
    for (const LeftAlone& copy : leftAlone)
        lines << QStringLiteral("A recovery copy was found and left alone: %1 (%2).")
                     .arg(fileName(copy.path), WidgetText(copy.why));
    return lines.join(u'\n');
}

std::optional<FoundCopy> OfferLeftCopies(std::vector<FoundCopy> found, QWidget* page,
                                         const QString& programTitle,
                                         const std::vector<LeftAlone>& leftAlone) {
    std::optional<FoundCopy> chosen;
    if (!leftAlone.empty())
        ShowMessage(LeftAloneReport(leftAlone), programTitle, page);
    for (FoundCopy& copy : found) {
        if (!copy.isReadable()) {
            ShowMessage(keptReport(copy, QStringLiteral("A recovery copy was found that cannot be "
                                                        "read (%1). ")
                                             .arg(WidgetText(copy.whyUnreadable()))),
                        programTitle, page);
        } else if (!chosen && askToReopen(page, programTitle, copy)) {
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
