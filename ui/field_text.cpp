// SPDX-License-Identifier: GPL-3.0-or-later
#include "field_text.h"

#include <QLineEdit>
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
    using QValidator::QValidator;

    State validate(QString& input, int& position) const override {
        if (isOneLine(input))
            return Acceptable;
        qsizetype moved = position;
        input = OneLineText(input, &moved);
        position = static_cast<int>(moved);
        return Acceptable;
    }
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

void KeepFieldsOnOneLine(QWidget& page) {
    for (QLineEdit* field : page.findChildren<QLineEdit*>()) {
        // The default limit of 32,767 characters would cut a long paste without a word.
        field->setMaxLength(std::numeric_limits<int>::max());
        field->setValidator(new OneLineValidator(field));
    }
}

} // namespace tessarin
