// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/field_text.h"

#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QTimer>
#include <QToolTip>
#include <QValidator>
#include <limits>

namespace tessarin {

namespace {

// Every change of a line edit's text passes its validator, the paths the keyboard does not
// take included: the clipboard (Ctrl+V, Shift+Insert, the context menu, the middle button),
// a drop, an input method and setText. A validator may rewrite what it is given.
class OneLineValidator : public QValidator {
public:
    explicit OneLineValidator(QLineEdit* field) : QValidator(field), field_(field) {}

    State validate(QString& input, int& position) const override {
        const QByteArray typed = input.toUtf8();
        const FieldInput taken = TakenIntoField(
            std::string_view(typed.constData(), static_cast<std::size_t>(typed.size())),
            static_cast<std::size_t>(position));
        if (!taken.changed)
            return Acceptable;
        input = QString::fromUtf8(taken.text.data(), static_cast<qsizetype>(taken.text.size()));
        position = static_cast<int>(taken.cursor);
        if (taken.cut > 0)
            tell(static_cast<qsizetype>(taken.cut));
        return Acceptable;
    }

private:
    // Shown once the change is done, beside the field, as a tooltip: it takes no focus and
    // moves no control of the page.
    void tell(qsizetype cut) const {
        QPointer<QLineEdit> field = field_;
        QTimer::singleShot(0, field_, [field, cut] {
            if (!field || !field->isVisible())
                return;
            const QString notice = FieldCutNotice(cut);
            QToolTip::showText(field->mapToGlobal(QPoint(0, field->height())), notice, field, {},
                               10000);
        });
    }

    QLineEdit* field_;
};

} // namespace

QString FieldCutNotice(qsizetype cut) {
    const QLocale locale;
    const NumberWriter inLocale = [&locale](std::size_t count) {
        return locale.toString(static_cast<qulonglong>(count)).toStdString();
    };
    return QString::fromStdString(FieldCutNotice(static_cast<std::size_t>(cut), inLocale));
}

void KeepFieldsOnOneLine(QWidget& page) {
    for (QLineEdit* field : page.findChildren<QLineEdit*>()) {
        // The line edit's own limit would cut without a word; the validator cuts and says so.
        field->setMaxLength(std::numeric_limits<int>::max());
        field->setValidator(new OneLineValidator(field));
    }
}

} // namespace tessarin
