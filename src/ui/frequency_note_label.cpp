// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/frequency_note_label.h"

#include "presentation/frequency_note.h"
#include "ui/accessible_text.h"
#include "ui/widget_text.h"

#include <QLabel>
#include <QLineEdit>

namespace tessarin {

void FollowFrequencyNote(QLineEdit& frequency, QLineEdit& station, QLabel& note) {
    note.setAccessibleName(QStringLiteral("frequency note"));
    note.setTextFormat(Qt::PlainText);
    note.setFocusPolicy(Qt::NoFocus);
    note.setAlignment(Qt::AlignLeft | Qt::AlignTop);
    const auto show = [&frequency, &station, &note] {
        const FrequencyNote said =
            FrequencyNoteFor(CoreText(frequency.text()), CoreText(station.text()));
        const QString text = QString::fromStdString(said.text);
        if (note.text() == text && note.toolTip() == WidgetText(said.why))
            return;
        note.setText(text);
        note.setToolTip(WidgetText(said.why));
        SetAccessibleDescription(note, WidgetText(said.why));
    };
    QObject::connect(&frequency, &QLineEdit::textChanged, &note, show);
    QObject::connect(&station, &QLineEdit::textChanged, &note, show);
    show();
}

} // namespace tessarin
