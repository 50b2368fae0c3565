// SPDX-License-Identifier: GPL-3.0-or-later
// "Export the log": the operator chooses the format, how the log's times are read and the file,
// and sees what the file will claim before it is written. The dialog only shows the proposal
// it is given for each choice and returns the choice; the plan and its writing are the
// export offer's, below the pages.
#pragma once

#include "presentation/export_view.h"

#include <QDialog>
#include <functional>
#include <optional>
#include <vector>

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QRadioButton;

namespace tessarin {

class ProblemLines;

// The EDI station details as the last export left them, and keeping them for the next run, in
// the user's settings (tessarin.conf, user_settings/), one value per field name. Details that
// changed and could not be kept are told once a run: the words to add to the export's message.
std::vector<std::string> RememberedStation(const std::vector<ExportStationField>& fields);
std::optional<std::string> RememberStation(const std::vector<ExportStationField>& fields,
                                           const std::vector<std::string>& values);

class ExportDialog : public QDialog {
    Q_OBJECT
public:
    using Proposer = std::function<ExportProposal(const ExportChoice& choice)>;

    // Lists `formats`, asks the EDI station details `stationFields` and opens on `first` (times
    // typed as UTC for a retrospective log, the period and the details pre-filled).
    ExportDialog(std::vector<ExportFormatOption> formats,
                 const std::vector<ExportStationField>& stationFields, const ExportChoice& first,
                 Proposer proposer, QWidget* parent = nullptr);

    ExportChoice choice() const;

private:
    void propose();
    void browse();

    std::vector<ExportFormatOption> formats_;
    Proposer proposer_;
    QComboBox* format_;
    QRadioButton* localTimes_;
    QRadioButton* utcTimes_;
    QLineEdit* file_;
    QLabel* otherFiles_;
    QLabel* claim_;
    QLineEdit* periodFrom_;
    QLineEdit* periodTo_;
    QLabel* problemsLabel_;
    QListView* problems_;
    ProblemLines* problemLines_;
    QGroupBox* stationBox_;
    std::vector<QLineEdit*> station_;
    QPushButton* write_ = nullptr;
};

} // namespace tessarin
