// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/cw_messages_dialog.h"

#include "ui/accessible_text.h"
#include "ui/widget_text.h"
#include "user_settings/user_settings.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tessarin {

namespace {

const QString kGroup = QStringLiteral("cw-messages/");
const QString kCutNumbers = QStringLiteral("cut-numbers");

QString KeyName(std::size_t index) {
    return QStringLiteral("F%1").arg(index + 1);
}

} // namespace

CwMessageSet RememberedCwMessages() {
    const QVariantMap settings = ReadUserSettings().values;
    CwMessageSet set;
    for (std::size_t i = 0; i < set.messages.size(); ++i) {
        const QVariant kept = settings.value(kGroup + KeyName(i));
        if (!kept.isValid())
            continue;
        const std::string message = CoreText(kept.toString());
        if (!CwMessageProblem(message))
            set.messages[i] = message;
    }
    set.cutNumbers = settings.value(kGroup + kCutNumbers, false).toBool();
    return set;
}

std::optional<std::string> RememberCwMessages(const CwMessageSet& set) {
    // Through the one safe place of the settings: replaced whole, never through another
    // user's link or into another user's file.
    QVariantMap changes;
    for (std::size_t i = 0; i < set.messages.size(); ++i)
        changes.insert(kGroup + KeyName(i), WidgetText(set.messages[i]));
    changes.insert(kGroup + kCutNumbers, set.cutNumbers);
    try {
        SaveUserSettings(changes);
        return std::nullopt;
    } catch (const std::exception&) {
        return "The CW messages could not be kept in " + UserSettingsFile().string() +
               "; they are used until the program ends.";
    }
}

CwMessagesDialog::CwMessagesDialog(const CwMessageSet& set, QWidget* parent)
    : QDialog(parent),
      cutNumbers_(new QCheckBox(QStringLiteral("&Cut numbers in {RPT} and {NR} (9 as N, 0 as T)"))),
      problem_(new QLabel) {
    setWindowTitle(QStringLiteral("CW messages"));
    setModal(true);
    auto* form = new QFormLayout;
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        auto* field = new QLineEdit(WidgetText(set.messages[i]));
        field->setMinimumWidth(420);
        field->setAccessibleName(QStringLiteral("message of %1").arg(KeyName(i)));
        fields_[i] = field;
        auto* label = new QLabel(KeyName(i));
        label->setBuddy(field);
        form->addRow(label, field);
    }
    cutNumbers_->setChecked(set.cutNumbers);

    QString macros = QStringLiteral("Macros, filled in from the row as it stands when a key is "
                                    "pressed (one with nothing to put in sends nothing):");
    for (const CwMacro& macro : CwMacros())
        macros +=
            QStringLiteral("\n%1  %2")
                .arg(WidgetText(std::string(macro.name)), WidgetText(std::string(macro.meaning)));
    macros += QStringLiteral("\nA message is one line of at most %1 characters: letters, digits, "
                             "spaces and . , ? / = ( ) ' : \" @.")
                  .arg(kLongestCwMessage);
    auto* macroList = new QLabel(macros);
    macroList->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);

    problem_->setWordWrap(true);
    problem_->setAccessibleName(QStringLiteral("why the messages are not kept"));
    problem_->hide();
    QPalette warning = problem_->palette();
    warning.setColor(QPalette::WindowText, Qt::darkRed);
    problem_->setPalette(warning);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    // Return in any message keeps them, Esc leaves them as they were.
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &CwMessagesDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CwMessagesDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(cutNumbers_);
    layout->addWidget(macroList);
    layout->addWidget(problem_);
    layout->addWidget(buttons);
}

CwMessageSet CwMessagesDialog::messages() const {
    CwMessageSet set;
    for (std::size_t i = 0; i < fields_.size(); ++i)
        set.messages[i] = CoreText(fields_[i]->text());
    set.cutNumbers = cutNumbers_->isChecked();
    return set;
}

void CwMessagesDialog::accept() {
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        if (const auto problem = CwMessageProblem(CoreText(fields_[i]->text()))) {
            problem_->setText(KeyName(i) + QStringLiteral(" is not kept: ") + WidgetText(*problem) +
                              QStringLiteral("."));
            problem_->show();
            SetAccessibleDescription(*fields_[i], problem_->text());
            fields_[i]->setFocus(Qt::OtherFocusReason);
            fields_[i]->selectAll();
            return;
        }
        SetAccessibleDescription(*fields_[i], QString());
    }
    QDialog::accept();
}

} // namespace tessarin
