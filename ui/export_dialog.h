// SPDX-License-Identifier: GPL-3.0-or-later
// "Export the log": the operator chooses the format, how the log's times are read and the file,
// and sees what the file will claim before it is written. The dialog only shows the proposal
// it is given for each choice and returns the choice; the plan and its writing are the
// export offer's, below the pages.
#pragma once

#include "export_view.h"

#include <QDialog>
#include <functional>
#include <vector>

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace tessarin {

class ExportDialog : public QDialog {
    Q_OBJECT
public:
    using Proposer = std::function<ExportProposal(const ExportChoice& choice)>;

    // Lists `formats` and opens on `first` (times typed as UTC for a retrospective log).
    ExportDialog(std::vector<ExportFormatOption> formats, const ExportChoice& first,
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
};

} // namespace tessarin
