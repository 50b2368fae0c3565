// SPDX-License-Identifier: GPL-3.0-or-later
#include "export_dialog.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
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

struct FormatEntry {
    ContestFormat format;
    const char* name;
    const char* filter;
};

// EDI first: the file a VHF contest's log robot takes.
constexpr FormatEntry kFormats[] = {
    {ContestFormat::Edi, "EDI (REG1TEST), for the contest's log robot, one file per band",
     "EDI files (*.edi)"},
    {ContestFormat::Adif, "ADIF 3.1, for a general logbook", "ADIF files (*.adi)"},
    {ContestFormat::Cabrillo, "Cabrillo 3.0, for contests that take it", "Cabrillo files (*.log)"},
};

QLabel* buddyLabel(const QString& text, QWidget* buddy) {
    auto* label = new QLabel(text);
    label->setBuddy(buddy);
    return label;
}

} // namespace

ExportDialog::ExportDialog(Proposer proposer, bool timesAsUtc, QWidget* parent)
    : QDialog(parent), proposer_(std::move(proposer)), format_(new QComboBox),
      localTimes_(new QRadioButton(
          QStringLiteral("&Local clock time, converted to UTC (real-time entry)"))),
      utcTimes_(new QRadioButton(QStringLiteral("Typed as &UTC (retrospective entry)"))),
      file_(new QLineEdit), otherFiles_(new QLabel), claim_(new QLabel) {
    setWindowTitle(kCaption);
    setModal(true);

    for (const FormatEntry& entry : kFormats)
        format_->addItem(QString::fromUtf8(entry.name));
    auto* times = new QButtonGroup(this);
    times->addButton(localTimes_);
    times->addButton(utcTimes_);
    (timesAsUtc ? utcTimes_ : localTimes_)->setChecked(true);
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
    propose();
    format_->setFocus(Qt::OtherFocusReason);
}

ExportChoice ExportDialog::choice() const {
    return {kFormats[format_->currentIndex()].format, utcTimes_->isChecked(), file_->text()};
}

// A new format proposes new names; the folder the operator chose stays.
void ExportDialog::propose() {
    const ExportChoice chosen = choice();
    const ExportProposal proposal = proposer_(chosen.format, chosen.timesAsUtc);
    const QString folder = proposed_.isEmpty() || file_->text().isEmpty()
                               ? QString()
                               : QFileInfo(file_->text()).absolutePath();
    proposed_ = proposal.files;
    QString first = proposed_.value(0);
    if (!folder.isEmpty() && !first.isEmpty())
        first = folder + u'/' + QFileInfo(first).fileName();
    file_->setText(first);
    if (proposed_.size() > 1) {
        QStringList names;
        for (const QString& file : proposed_)
            names << QFileInfo(file).fileName();
        otherFiles_->setText(QStringLiteral("One file per band, in this file's folder: ") +
                             names.join(QStringLiteral(", ")));
        otherFiles_->show();
    } else {
        otherFiles_->hide();
    }
    claim_->setText(proposal.claim);
}

void ExportDialog::browse() {
    const FormatEntry& entry = kFormats[format_->currentIndex()];
    const QString chosen = QFileDialog::getSaveFileName(this, kCaption, file_->text(),
                                                        QString::fromUtf8(entry.filter));
    if (!chosen.isEmpty())
        file_->setText(chosen);
}

} // namespace tessarin
