// SPDX-License-Identifier: GPL-3.0-or-later
// "Export the log": the operator chooses the format, how the log's times are read and the file,
// and sees what the file will claim before it is written. The dialog only gathers the choice;
// what the files hold and their writing belong to the session.
#pragma once

#include "contest_files.h"

#include <QDialog>
#include <QStringList>
#include <functional>

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace tessarin {

// What an export would write with a format and a way of reading times.
struct ExportProposal {
    QStringList files; // the proposed paths, one per EDI band or a single one
    QString claim;     // the score the files claim, or why they cannot be written
};

struct ExportChoice {
    ContestFormat format = ContestFormat::Edi;
    bool timesAsUtc = false;
    QString file; // several EDI files: written in this file's folder, under their own names
};

class ExportDialog : public QDialog {
    Q_OBJECT
public:
    using Proposer = std::function<ExportProposal(ContestFormat format, bool timesAsUtc)>;

    // `timesAsUtc` pre-selects how times are read (typed as UTC for a retrospective log).
    ExportDialog(Proposer proposer, bool timesAsUtc, QWidget* parent = nullptr);

    ExportChoice choice() const;

private:
    void propose();
    void browse();

    Proposer proposer_;
    QComboBox* format_;
    QRadioButton* localTimes_;
    QRadioButton* utcTimes_;
    QLineEdit* file_;
    QLabel* otherFiles_;
    QLabel* claim_;
    QStringList proposed_;
};

} // namespace tessarin
