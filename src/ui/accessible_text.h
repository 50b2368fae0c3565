// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader says about the pages beyond the names of their controls: what each field
// holds, in words.
#pragma once

#include <QString>

class QWidget;

namespace tessarin {

// Sets the widget's accessible description when it differs; Qt tells the screen readers that it
// changed, so they can read the news on the field that has the focus.
void SetAccessibleDescription(QWidget& widget, const QString& description);

// Gives the program's own widgets the accessible roles screen readers expect: the message
// dialog is an alert, the announcement a notification, the contacts list a list of its lines.
// Safe to call more than once.
void InstallAccessibleRoles();

// Describes each field of the entry page's rows in words. STATION's description is kept by its
// StationField.
void DescribeEntryFields(QWidget& page);

} // namespace tessarin
