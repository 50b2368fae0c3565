// SPDX-License-Identifier: GPL-3.0-or-later
#include "export_dialog.h"

#include "widget_text.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tessarin {

namespace {

const QString kCaption = QStringLiteral("Export the log");

QLabel* buddyLabel(const QString& text, QWidget* buddy) {
    auto* label = new QLabel(text);
    label->setBuddy(buddy);
    return label;
}

} // namespace

ExportDialog::ExportDialog(std::vector<ExportFormatOption> formats, const ExportChoice& first,
                           Proposer proposer, QWidget* parent)
    : QDialog(parent), formats_(std::move(formats)), proposer_(std::move(proposer)),
      format_(new QComboBox), localTimes_(new QRadioButton(QStringLiteral(
                                  "&Local clock time, converted to UTC (real-time entry)"))),
      utcTimes_(new QRadioButton(QStringLiteral("Typed as &UTC (retrospective entry)"))),
      file_(new QLineEdit), otherFiles_(new QLabel), claim_(new QLabel) {
    setWindowTitle(kCaption);
    setModal(true);

    for (const ExportFormatOption& option : formats_)
        format_->addItem(WidgetText(option.name));
    format_->setCurrentIndex(static_cast<int>(first.format));
    auto* times = new QButtonGroup(this);
    times->addButton(localTimes_);
    times->addButton(utcTimes_);
    (first.timesAsUtc ? utcTimes_ : localTimes_)->setChecked(true);
    auto* timesBox = new QVBoxLayout;
    timesBox->addWidget(localTimes_);
    timesBox->addWidget(utcTimes_);

    auto* browse = new QPushButton(QStringLiteral("&Browse…"));
    browse->setAutoDefault(false);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(file_, 1);
    fileRow->addWidget(browse);
    file_->setMinimumWidth(fontMetrics().averageCharWidth() * 48);
    file_->setAccessibleName(QStringLiteral("file"));
    otherFiles_->setWordWrap(true);
    claim_->setWordWrap(true);
    claim_->setTextFormat(Qt::PlainText);
    claim_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    claim_->setAccessibleName(QStringLiteral("the file will claim"));

    auto* form = new QFormLayout;
    form->addRow(buddyLabel(QStringLiteral("&Format:"), format_), format_);
    auto* timesLabel = new QLabel(QStringLiteral("Times:"));
    form->addRow(timesLabel, timesBox);
    form->addRow(buddyLabel(QStringLiteral("F&ile:"), file_), fileRow);
    form->addRow(QString(), otherFiles_);
    form->addRow(QStringLiteral("Claim:"), claim_);

    auto* buttons = new QDialogButtonBox;
    QPushButton* write =
        buttons->addButton(QStringLiteral("&Export"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QDialogButtonBox::Cancel);
    write->setDefault(true);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(browse, &QPushButton::clicked, this, &ExportDialog::browse);
    connect(format_, &QComboBox::currentIndexChanged, this, &ExportDialog::propose);
    connect(localTimes_, &QRadioButton::toggled, this, &ExportDialog::propose);
    file_->setText(WidgetText(first.file));
    propose();
    format_->setFocus(Qt::OtherFocusReason);
}

ExportChoice ExportDialog::choice() const {
    return {static_cast<std::size_t>(format_->currentIndex()), utcTimes_->isChecked(),
            CoreText(file_->text())};
}

void ExportDialog::propose() {
    const ExportProposal proposal = proposer_(choice());
    file_->setText(WidgetText(proposal.file));
    otherFiles_->setText(WidgetText(proposal.otherFiles));
    otherFiles_->setVisible(!proposal.otherFiles.empty());
    claim_->setText(WidgetText(proposal.claim));
}

void ExportDialog::browse() {
    const ExportFormatOption& option = formats_[static_cast<std::size_t>(format_->currentIndex())];
    const QString chosen =
        QFileDialog::getSaveFileName(this, kCaption, file_->text(), WidgetText(option.filter));
    if (!chosen.isEmpty())
        file_->setText(chosen);
}

} // namespace tessarin
