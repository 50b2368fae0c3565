// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/edit_contact_dialog.h"

#include "ui/field_text.h"
#include "ui/station_hints_row.h"
#include "ui/widget_text.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tessarin {

QString EditContactTitle(const Contact& contact) {
    return QStringLiteral("Edit contact ") + WidgetText(contact.serial);
}

EditContactDialog::EditContactDialog(const Contact& contact,
                                     std::function<bool(const TypedRow&)> save,
                                     std::function<std::string()> ownSquare, QWidget* parent)
    : QDialog(parent), save_(std::move(save)) {
    setWindowTitle(EditContactTitle(contact));
    auto* fields = new QGridLayout;
    date_ = addField(QStringLiteral("DATE"), contact.date);
    time_ = addField(QStringLiteral("TIME"), contact.time);
    frequency_ = addField(QStringLiteral("FREQ"), contact.frequency);
    station_ = addField(QStringLiteral("STATION"), contact.station);
    report_ = addField(QStringLiteral("RPT"), contact.report);
    received_ = addField(QStringLiteral("RCVD"), contact.received);
    square_ = addField(QStringLiteral("SQUARE"), contact.square);
    notes_ = addField(QStringLiteral("NOTES"), contact.notes);
    // The serial was sent over the air: shown, never typed over.
    auto* serial = new QLineEdit(WidgetText(contact.serial), this);
    serial->setObjectName(QStringLiteral("serial"));
    serial->setAccessibleName(QStringLiteral("SER NO"));
    serial->setAccessibleDescription(QStringLiteral("serial number sent, cannot be changed"));
    serial->setReadOnly(true);
    serial->setFocusPolicy(Qt::NoFocus);

    auto* knownLocator = new QLabel(this);
    auto* bearing = new BearingLineLabel(this);
    auto* status = new QLabel(this);
    status->hide();

    int row = 0;
    for (QLineEdit* edit :
         {date_, time_, frequency_, station_, report_, serial, received_, square_, notes_}) {
        auto* label = new QLabel(edit->accessibleName(), this);
        label->setBuddy(edit);
        fields->addWidget(label, row, 0);
        fields->addWidget(edit, row, 1);
        ++row;
    }
    fields->addWidget(knownLocator, 3, 2);
    fields->addWidget(bearing, row++, 1, 1, 2);
    fields->setColumnMinimumWidth(1, 260);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Save | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Save)->setDefault(true);
    buttons->button(QDialogButtonBox::Save)->setAutoDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &EditContactDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &EditContactDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(status);
    layout->addWidget(buttons);
    KeepFieldsOnOneLine(*this);

    hints_ = new StationHintsRow(*station_, *square_, *knownLocator, *bearing, *status,
                                 std::move(ownSquare));
    hints_->refresh();
    station_->setFocus(Qt::OtherFocusReason);
    station_->selectAll();
}

EditContactDialog::~EditContactDialog() = default;

QLineEdit* EditContactDialog::addField(const QString& name, const std::string& text) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(name.toLower());
    edit->setAccessibleName(name);
    edit->setText(WidgetText(text));
    edit->setCursorPosition(0);
    return edit;
}

void EditContactDialog::useKnownStations(std::shared_ptr<const KnownStations> known) {
    if (known)
        hints_->useKnownStations(std::move(known), {});
}

QLineEdit& EditContactDialog::field(const QString& accessibleName) const {
    for (QLineEdit* edit :
         {date_, time_, frequency_, station_, report_, received_, square_, notes_}) {
        if (edit->accessibleName() == accessibleName)
            return *edit;
    }
    return *station_;
}

TypedRow EditContactDialog::typedRow() const {
    return {CoreText(date_->text()),    CoreText(time_->text()),   CoreText(frequency_->text()),
            CoreText(station_->text()), CoreText(report_->text()), CoreText(received_->text()),
            CoreText(square_->text()),  CoreText(notes_->text())};
}

void EditContactDialog::accept() {
    if (!save_ || save_(typedRow())) {
        QDialog::accept();
        return;
    }
    // Refused: the values stay as typed, STATION to mend.
    station_->setFocus(Qt::OtherFocusReason);
    station_->selectAll();
}

} // namespace tessarin
