// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/recovery_offer.h"

#include "ui/message_dialog.h"
#include "ui/widget_text.h"

#include <QMessageBox>
#include <QWidget>

namespace tessarin {

namespace {

bool ask(QWidget* page, const QString& programTitle, const QString& text) {
    QMessageBox question(QMessageBox::Question, programTitle, QString(),
                         QMessageBox::Yes | QMessageBox::No, page);
    SetTextFittingScreen(question, text);
    question.setDefaultButton(QMessageBox::Yes);
    question.setWindowModality(Qt::ApplicationModal);
    return ExecKeepingFocus(question) == QMessageBox::Yes;
}

} // namespace

std::optional<FoundCopy> OfferLeftCopies(std::vector<FoundCopy> found, QWidget* page,
                                         const QString& programTitle,
                                         std::vector<LeftAlone> leftAlone) {
    LeftCopiesOffer offer(std::move(found), std::move(leftAlone));
    while (const std::optional<OfferStep> step = offer.next()) {
        const QString text = WidgetText(step->text);
        if (step->asks)
            offer.answer(ask(page, programTitle, text));
        else
            ShowMessage(text, programTitle, page);
    }
    return offer.takeChosen();
}

} // namespace tessarin
