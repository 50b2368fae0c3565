// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/accessible_text.h"

#include "ui/announcement.h"
#include "ui/contact_list_accessible.h"
#include "ui/message_dialog.h"

#include <QAccessibleWidget>

namespace tessarin {

namespace {

struct FieldDescription {
    const char* field;
    const char* description;
};

// The entry row and the previous contact's row, by the names the layout gives them.
constexpr FieldDescription kEntryFields[] = {
    {"Edit17", "date of the contact, typed"},
    {"Edit18", "time of the contact, typed"},
    {"Edit3", "frequency"},
    {"Edit5", "report sent"},
    {"Edit1", "serial number sent, next contact"},
    {"Edit6", "exchange received"},
    {"Edit7", "square received"},
    {"Edit8", "notes"},
    {"Edit9", "previous contact: date"},
    {"Edit10", "previous contact: time"},
    {"Edit11", "previous contact: frequency"},
    {"Edit12", "previous contact: station worked"},
    {"Edit13", "previous contact: report sent"},
    {"Edit2", "previous contact: serial number sent"},
    {"Edit14", "previous contact: exchange received"},
    {"Edit15", "previous contact: square received"},
    {"Edit16", "previous contact: notes"},
};

QAccessibleInterface* programRoles(const QString& className, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget)
        return nullptr;
    if (className == QLatin1String(MessageDialog::staticMetaObject.className()))
        return new QAccessibleWidget(widget, QAccessible::AlertMessage);
    if (className == QLatin1String(Announcement::staticMetaObject.className()))
        return new QAccessibleWidget(widget, QAccessible::Notification);
    return ContactListInterface(className, object);
}

} // namespace

void InstallAccessibleRoles() {
    QAccessible::installFactory(programRoles);
}

void SetAccessibleDescription(QWidget& widget, const QString& description) {
    // Qt announces every call as a change, so an unchanged text is not set again.
    if (widget.accessibleDescription() != description)
        widget.setAccessibleDescription(description);
}

void DescribeEntryFields(QWidget& page) {
    for (const FieldDescription& entry : kEntryFields) {
        if (auto* field = page.findChild<QWidget*>(QLatin1String(entry.field)))
            field->setAccessibleDescription(QString::fromLatin1(entry.description));
    }
}

} // namespace tessarin
