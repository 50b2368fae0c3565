// SPDX-License-Identifier: GPL-3.0-or-later
// The dialog that corrects a logged contact: its fields as the entry row has them, with the
// same names, the same rules for what a field takes and the known stations beside STATION;
// the serial shown and never changed, since it was sent. Return saves through the page's
// rules, which may refuse and keep the dialog open; Esc cancels.
#pragma once

#include "core/contest_data.h"
#include "core/open_log.h"

#include <QDialog>
#include <functional>
#include <memory>
#include <string>

class QLabel;
class QLineEdit;

namespace tessarin {

class BearingLineLabel;
class KnownStations;
class StationHintsRow;

class EditContactDialog : public QDialog {
    Q_OBJECT
public:
    // `save` gets the values typed and says whether they were taken; `ownSquare` is the open
    // log's grid square, for the distance-and-bearing line.
    EditContactDialog(const Contact& contact, std::function<bool(const TypedRow&)> save,
                      std::function<std::string()> ownSquare, QWidget* parent = nullptr);
    ~EditContactDialog() override;

    void useKnownStations(std::shared_ptr<const KnownStations> known);
    TypedRow typedRow() const;
    QLineEdit& field(const QString& accessibleName) const;

public Q_SLOTS:
    void accept() override;

private:
    QLineEdit* addField(const QString& name, const std::string& text);

    std::function<bool(const TypedRow&)> save_;
    QLineEdit* date_ = nullptr;
    QLineEdit* time_ = nullptr;
    QLineEdit* frequency_ = nullptr;
    QLineEdit* station_ = nullptr;
    QLineEdit* report_ = nullptr;
    QLineEdit* received_ = nullptr;
    QLineEdit* square_ = nullptr;
    QLineEdit* notes_ = nullptr;
    StationHintsRow* hints_ = nullptr;
};

// "Edit contact 012".
QString EditContactTitle(const Contact& contact);

} // namespace tessarin
