// SPDX-License-Identifier: GPL-3.0-or-later
#include "field_text.h"

#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QTimer>
#include <QToolTip>
#include <QValidator>
#include <algorithm>
#include <limits>

namespace tessarin {

namespace {

bool isLineBreak(QChar c) {
    switch (c.unicode()) {
    case u'\n':
    case u'\v':
    case u'\f':
    case u'\r':
    case u'\u0085':
    case u'\u2028':
    case u'\u2029':
        return true;
    default:
        return false;
    }
}

bool isDropped(QChar c) {
    return c.category() == QChar::Other_Control && c != u'\t' && !isLineBreak(c);
}

bool isOneLine(const QString& text) {
    return std::none_of(text.begin(), text.end(),
                        [](QChar c) { return isLineBreak(c) || isDropped(c); });
}

// Every change of a line edit's text passes its validator, the paths the keyboard does not
// take included: the clipboard (Ctrl+V, Shift+Insert, the context menu, the middle button),
// a drop, an input method and setText. A validator may rewrite what it is given.
class OneLineValidator : public QValidator {
public:
    explicit OneLineValidator(QLineEdit* field) : QValidator(field), field_(field) {}

    State validate(QString& input, int& position) const override {
        if (!isOneLine(input)) {
            qsizetype moved = position;
            input = OneLineText(input, &moved);
            position = static_cast<int>(moved);
        }
        if (input.size() > kFieldLengthLimit)
            cutBeforeCursor(input, position);
        return Acceptable;
    }

private:
    // What came in last ends at the cursor: the excess is taken from there, so the text that
    // was in the field before stays.
    void cutBeforeCursor(QString& input, int& position) const {
        const qsizetype excess = input.size() - kFieldLengthLimit;
        const qsizetype end = std::max(excess, static_cast<qsizetype>(position));
        input.remove(end - excess, excess);
        position = static_cast<int>(end - excess);
        tell(excess);
    }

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

QString OneLineText(const QString& text, qsizetype* position) {
    QString line;
    line.reserve(text.size());
    qsizetype movedPosition = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype start = i;
        const QChar c = text[i];
        // CR LF is one line break.
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        if (isLineBreak(c))
            line += u' ';
        else if (!isDropped(c))
            line += c;
        if (position && start < *position)
            movedPosition = line.size();
    }
    if (position)
        *position = movedPosition;
    return line;
}

QString FieldCutNotice(qsizetype cut) {
    const QLocale locale;
    return QStringLiteral("A field holds at most %1 characters: %2 %3 cut off.")
        .arg(locale.toString(kFieldLengthLimit), locale.toString(cut),
             cut == 1 ? QStringLiteral("character was") : QStringLiteral("characters were"));
}

void KeepFieldsOnOneLine(QWidget& page) {
    for (QLineEdit* field : page.findChildren<QLineEdit*>()) {
        // The line edit's own limit would cut without a word; the validator cuts and says so.
        field->setMaxLength(std::numeric_limits<int>::max());
        field->setValidator(new OneLineValidator(field));
    }
}

} // namespace tessarin
