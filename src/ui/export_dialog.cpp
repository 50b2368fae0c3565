// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/export_dialog.h"

#include "ui/error_report.h"
#include "ui/widget_text.h"
#include "user_settings/user_settings.h"

#include <QAbstractListModel>
#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <utility>

namespace tessarin {

namespace {

const QString kCaption = QStringLiteral("Export the log");

QLabel* buddyLabel(const QString& text, QWidget* buddy) {
    auto* label = new QLabel(text);
    label->setBuddy(buddy);
    return label;
}

} // namespace

// The check's lines as the problems list shows them, each line whole in its tooltip (a line
// longer than the list is wide ends in "…"). A plain list of texts: a log with a problem in
// every contact gives ten thousand lines, which the view lays out as rows of one height
// instead of measuring each.
class ProblemLines : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    void setLines(const std::vector<std::string>& problems) {
        beginResetModel();
        lines_.clear();
        lines_.reserve(static_cast<qsizetype>(problems.size()));
        for (const std::string& problem : problems)
            lines_.push_back(WidgetText(problem));
        endResetModel();
    }

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(lines_.size());
    }

    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= lines_.size())
            return {};
        if (role == Qt::DisplayRole || role == Qt::ToolTipRole || role == Qt::AccessibleTextRole)
            return lines_[index.row()];
        return {};
    }

private:
    QStringList lines_;
};

std::vector<std::string> RememberedStation(const std::vector<ExportStationField>& fields) {
    const UserSettings settings = ReadUserSettings();
    std::vector<std::string> values;
    for (const ExportStationField& field : fields)
        values.push_back(
            CoreText(settings.values.value(QStringLiteral("edi-station/") + WidgetText(field.name))
                         .toString()));
    return values;
}

std::optional<std::string> RememberStation(const std::vector<ExportStationField>& fields,
                                           const std::vector<std::string>& values) {
    if (values == RememberedStation(fields))
        return std::nullopt;
    QVariantMap changes;
    for (std::size_t i = 0; i < fields.size() && i < values.size(); ++i)
        changes.insert(QStringLiteral("edi-station/") + WidgetText(fields[i].name),
                       WidgetText(values[i]));
    static bool told = false;
    try {
        SaveUserSettings(changes);
        return std::nullopt;
    } catch (const FileWriteError& failure) {
        if (std::exchange(told, true))
            return std::nullopt;
        return "The EDI station details are not kept for the next export: " +
               UserSettingsFile().string() + " cannot be written (" +
               CoreText(ErrorReportMessage(failure)) + ")";
    } catch (const std::exception& failure) {
        if (std::exchange(told, true))
            return std::nullopt;
        return "The EDI station details are not kept for the next export: " +
               std::string(failure.what()) + ".";
    }
}

ExportDialog::ExportDialog(std::vector<ExportFormatOption> formats,
                           const std::vector<ExportStationField>& stationFields,
                           const ExportChoice& first, Proposer proposer, QWidget* parent)
    : QDialog(parent), formats_(std::move(formats)), proposer_(std::move(proposer)),
      format_(new QComboBox), localTimes_(new QRadioButton(QStringLiteral(
                                  "&Local clock time, converted to UTC (real-time entry)"))),
      utcTimes_(new QRadioButton(QStringLiteral("Typed as &UTC (retrospective entry)"))),
      file_(new QLineEdit), otherFiles_(new QLabel), claim_(new QLabel), periodFrom_(new QLineEdit),
      periodTo_(new QLineEdit), problemsLabel_(new QLabel), problems_(new QListView),
      problemLines_(new ProblemLines(this)),
      stationBox_(new QGroupBox(QStringLiteral("EDI station details (remembered)"))) {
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

    // The period of the check, in UTC as the robots count it.
    auto* periodRow = new QHBoxLayout;
    for (QLineEdit* end : {periodFrom_, periodTo_}) {
        end->setPlaceholderText(QStringLiteral("YYYY-MM-DD HH:MM"));
        end->setMinimumWidth(fontMetrics().averageCharWidth() * 18);
    }
    periodFrom_->setText(WidgetText(first.periodFrom));
    periodTo_->setText(WidgetText(first.periodTo));
    periodFrom_->setAccessibleName(QStringLiteral("contest period from, UTC"));
    periodTo_->setAccessibleName(QStringLiteral("contest period to, UTC"));
    periodRow->addWidget(periodFrom_);
    periodRow->addWidget(buddyLabel(QStringLiteral("&to"), periodTo_));
    periodRow->addWidget(periodTo_);
    periodRow->addStretch();
    problemsLabel_->setWordWrap(true);
    problemsLabel_->setBuddy(problems_);
    problems_->setModel(problemLines_);
    problems_->setUniformItemSizes(true);
    problems_->setTextElideMode(Qt::ElideRight);
    problems_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    problems_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    problems_->setAccessibleName(QStringLiteral("problems the check found"));
    problems_->setMaximumHeight(fontMetrics().height() * 7);
    problems_->setMinimumWidth(fontMetrics().averageCharWidth() * 64);

    auto* stationGrid = new QGridLayout(stationBox_);
    for (std::size_t i = 0; i < stationFields.size(); ++i) {
        auto* field = new QLineEdit;
        field->setText(WidgetText(i < first.station.size() ? first.station[i] : std::string()));
        field->setAccessibleName(WidgetText(stationFields[i].label));
        const int row = static_cast<int>(i / 2);
        const int column = static_cast<int>(i % 2) * 2;
        stationGrid->addWidget(buddyLabel(WidgetText(stationFields[i].label) + u':', field), row,
                               column);
        stationGrid->addWidget(field, row, column + 1);
        connect(field, &QLineEdit::editingFinished, this, &ExportDialog::propose);
        station_.push_back(field);
    }

    auto* form = new QFormLayout;
    form->addRow(buddyLabel(QStringLiteral("&Format:"), format_), format_);
    auto* timesLabel = new QLabel(QStringLiteral("Times:"));
    form->addRow(timesLabel, timesBox);
    form->addRow(buddyLabel(QStringLiteral("F&ile:"), file_), fileRow);
    form->addRow(QString(), otherFiles_);
    form->addRow(QStringLiteral("Claim:"), claim_);
    form->addRow(buddyLabel(QStringLiteral("Contest &period (UTC):"), periodFrom_), periodRow);
    form->addRow(QString(), problemsLabel_);
    form->addRow(QString(), problems_);

    auto* buttons = new QDialogButtonBox;
    write_ = buttons->addButton(QStringLiteral("&Export"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QDialogButtonBox::Cancel);
    write_->setDefault(true);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(stationBox_);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(browse, &QPushButton::clicked, this, &ExportDialog::browse);
    connect(format_, &QComboBox::currentIndexChanged, this, &ExportDialog::propose);
    connect(localTimes_, &QRadioButton::toggled, this, &ExportDialog::propose);
    // The list follows every key in the period, so the problems of a period half typed show
    // while it is typed, not once the field is left.
    connect(periodFrom_, &QLineEdit::textChanged, this, &ExportDialog::propose);
    connect(periodTo_, &QLineEdit::textChanged, this, &ExportDialog::propose);
    file_->setText(WidgetText(first.file));
    propose();
    format_->setFocus(Qt::OtherFocusReason);
}

ExportChoice ExportDialog::choice() const {
    ExportChoice chosen;
    chosen.format = static_cast<std::size_t>(format_->currentIndex());
    chosen.timesAsUtc = utcTimes_->isChecked();
    chosen.file = CoreText(file_->text());
    chosen.periodFrom = CoreText(periodFrom_->text());
    chosen.periodTo = CoreText(periodTo_->text());
    for (const QLineEdit* field : station_)
        chosen.station.push_back(CoreText(field->text()));
    return chosen;
}

void ExportDialog::propose() {
    const ExportProposal proposal = proposer_(choice());
    file_->setText(WidgetText(proposal.file));
    otherFiles_->setText(WidgetText(proposal.otherFiles));
    otherFiles_->setVisible(!proposal.otherFiles.empty());
    claim_->setText(WidgetText(proposal.claim));
    problemLines_->setLines(proposal.problems);
    const bool found = !proposal.problems.empty();
    const std::size_t count = proposal.problems.size();
    const QString what =
        QStringLiteral("The check found %1 %2 a contest's log robot may fault")
            .arg(count)
            .arg(count == 1 ? QStringLiteral("problem") : QStringLiteral("problems"));
    problemsLabel_->setText(what + (proposal.writable
                                        ? QStringLiteral("; the file can still be written:")
                                        : QStringLiteral(":")));
    problemsLabel_->setVisible(found);
    problems_->setVisible(found);
    write_->setText(found && proposal.writable ? QStringLiteral("Export &anyway")
                                               : QStringLiteral("&Export"));
    stationBox_->setVisible(proposal.asksStation);
    for (std::size_t i = 0; i < station_.size() && i < proposal.stationDefaults.size(); ++i)
        station_[i]->setPlaceholderText(WidgetText(proposal.stationDefaults[i]));
}

void ExportDialog::browse() {
    const ExportFormatOption& option = formats_[static_cast<std::size_t>(format_->currentIndex())];
    const QString chosen =
        QFileDialog::getSaveFileName(this, kCaption, file_->text(), WidgetText(option.filter));
    if (!chosen.isEmpty())
        file_->setText(chosen);
}

} // namespace tessarin
