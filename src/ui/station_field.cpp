// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/station_field.h"

#include "ui/accessible_text.h"
#include "ui/announcement.h"

#include <QLabel>
#include <QLineEdit>
#include <algorithm>
#include <cmath>

namespace tessarin {

namespace {

const QString kStationPurpose = QStringLiteral("station worked");
const QString kWorkedBefore = QStringLiteral("worked before");

struct MarkColours {
    QColor background;
    QColor text;
};

// Two marks, each with text far above 4.5:1 on it: a dark one that stands out on a light field
// and a light one that stands out on a dark field.
const MarkColours kOnLightField{QColor(0xb0, 0x00, 0x20), QColor(0xff, 0xff, 0xff)};
const MarkColours kOnDarkField{QColor(0xff, 0xc1, 0x07), QColor(0x00, 0x00, 0x00)};

double relativeLuminance(const QColor& colour) {
    const auto linear = [](double channel) {
        return channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
           0.0722 * linear(colour.blueF());
}

MarkColours markFor(const QColor& fieldBackground) {
    return ContrastRatio(kOnLightField.background, fieldBackground) >=
                   ContrastRatio(kOnDarkField.background, fieldBackground)
               ? kOnLightField
               : kOnDarkField;
}

} // namespace

double ContrastRatio(const QColor& first, const QColor& second) {
    const double a = relativeLuminance(first);
    const double b = relativeLuminance(second);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

StationField::StationField(QLineEdit& field, std::function<bool(const QString&)> isWorked)
    : QObject(&field), field_(field), isWorked_(std::move(isWorked)),
      announcement_(new Announcement(field.parentWidget())) {
    // Typing, pasting, and the clearing after a commit all come through here.
    connect(&field_, &QLineEdit::textChanged, this, &StationField::checkStation);
    describe();
}

void StationField::logStarted() {
    loggedNews_.clear();
    // The field may still hold a call from the last log, which the new log has not worked.
    checkStation();
    describe();
}

void StationField::contactLogged(const QString& news) {
    loggedNews_ = news;
    describe();
    // Not every screen reader speaks a changed description (Qt 6.4 on Linux sends the change
    // without the new text, and Orca cannot say it); a notification that appears they speak.
    announcement_->announce(loggedNews_);
}

void StationField::showWorkedLine(QLabel& line, std::function<QString(const QString&)> lineOf) {
    workedLine_ = &line;
    workedLineOf_ = std::move(lineOf);
    followWorkedLine();
}

void StationField::followWorkedLine() {
    if (!workedLine_)
        return;
    const QString line = workedLineOf_(field_.text());
    if (line == workedLine_->text())
        return;
    workedLine_->setText(line);
    describe();
}

void StationField::checkStation() {
    followWorkedLine();
    const bool workedBefore = isWorked_(field_.text());
    if (workedBefore == workedBefore_)
        return;
    workedBefore_ = workedBefore;
    showMark(workedBefore_);
    describe();
}

void StationField::showMark(bool workedBefore) {
    if (!workedBefore) {
        field_.setPalette(unmarkedPalette_);
        return;
    }
    // Only the colours the page set on the field itself are kept; the rest stays inherited.
    unmarkedPalette_ = field_.testAttribute(Qt::WA_SetPalette) ? field_.palette() : QPalette();
    const MarkColours mark = markFor(field_.palette().color(QPalette::Base));
    QPalette marked = unmarkedPalette_;
    marked.setColor(QPalette::Base, mark.background);
    marked.setColor(QPalette::Text, mark.text);
    field_.setPalette(marked);
}

void StationField::describe() {
    QString description = kStationPurpose;
    if (workedBefore_)
        description += QStringLiteral(", ") + kWorkedBefore;
    if (workedLine_ && !workedLine_->text().isEmpty())
        description += QStringLiteral(", ") + workedLine_->text();
    if (!loggedNews_.isEmpty())
        description += QStringLiteral(". ") + loggedNews_;
    SetAccessibleDescription(field_, description);
}

} // namespace tessarin
