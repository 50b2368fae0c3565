// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/contact_list_accessible.h"

#include "ui/contact_list.h"

#include <QWidget>
#include <QWindow>

namespace tessarin {

namespace {

// One line of the list. It reads the list each time it is asked, so it is never stale; once
// the line is gone (the list cleared) it is no longer valid.
class ContactLineAccessible : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
    ContactLineAccessible(ContactList* list, int index) : list_(list), index_(index) {}

    bool isValid() const override { return list_ && index_ < list_->count(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return list_ ? list_->window()->windowHandle() : nullptr; }
    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::TableCellInterface
                   ? static_cast<QAccessibleTableCellInterface*>(this)
                   : nullptr;
    }

    QAccessibleInterface* parent() const override {
        return list_ ? QAccessible::queryAccessibleInterface(list_.data()) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text t) const override {
        if (t != QAccessible::Name || !isValid())
            return {};
        return list_->spokenLine(index_);
    }
    void setText(QAccessible::Text, const QString&) override {}
    QAccessible::Role role() const override { return QAccessible::ListItem; }

    QAccessible::State state() const override {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        state.focusable = true;
        state.selectable = true;
        state.selected = isSelected();
        state.focused = state.selected && list_->hasFocus();
        state.active = state.focused;
        if (!list_->viewport()->rect().intersects(list_->lineRect(index_))) {
            state.offscreen = true;
            state.invisible = true;
        }
        return state;
    }

    QRect rect() const override {
        if (!isValid())
            return {};
        const QRect place = list_->lineRect(index_);
        return {list_->viewport()->mapToGlobal(place.topLeft()), place.size()};
    }

    bool isSelected() const override { return isValid() && list_->currentLine() == index_; }
    QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return 0; }
    int rowIndex() const override { return index_; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

    int index() const { return index_; }

private:
    QPointer<ContactList> list_;
    int index_;
};

} // namespace

ContactListAccessible::ContactListAccessible(ContactList* list)
    : QAccessibleWidget(list, QAccessible::List) {}

ContactListAccessible::~ContactListAccessible() {
    forgetLines();
}

ContactList* ContactListAccessible::list() const {
    return static_cast<ContactList*>(widget());
}

void* ContactListAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TableInterface)
        return static_cast<QAccessibleTableInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

int ContactListAccessible::childCount() const {
    return list()->count();
}

QAccessibleInterface* ContactListAccessible::child(int index) const {
    if (index < 0 || index >= list()->count())
        return nullptr;
    const auto known = lines_.find(index);
    if (known != lines_.end())
        return QAccessible::accessibleInterface(known->second);
    auto* line = new ContactLineAccessible(list(), index);
    lines_.emplace(index, QAccessible::registerAccessibleInterface(line));
    return line;
}

int ContactListAccessible::indexOfChild(const QAccessibleInterface* child) const {
    if (!child || child->role() != QAccessible::ListItem || child->parent() != this)
        return -1;
    const int index = static_cast<const ContactLineAccessible*>(child)->index();
    return index < list()->count() ? index : -1;
}

QAccessibleInterface* ContactListAccessible::childAt(int x, int y) const {
    const int index = list()->lineAt(list()->viewport()->mapFromGlobal(QPoint(x, y)));
    return index >= 0 ? child(index) : nullptr;
}

QAccessibleInterface* ContactListAccessible::focusChild() const {
    return list()->hasFocus() ? child(list()->currentLine()) : nullptr;
}

QAccessibleInterface* ContactListAccessible::cellAt(int row, int column) const {
    return column == 0 ? child(row) : nullptr;
}

int ContactListAccessible::selectedCellCount() const {
    return list()->currentLine() >= 0 ? 1 : 0;
}

QList<QAccessibleInterface*> ContactListAccessible::selectedCells() const {
    if (QAccessibleInterface* selected = child(list()->currentLine()))
        return {selected};
    return {};
}

QList<int> ContactListAccessible::selectedRows() const {
    if (list()->currentLine() >= 0)
        return {list()->currentLine()};
    return {};
}

bool ContactListAccessible::isRowSelected(int row) const {
    return row >= 0 && row == list()->currentLine();
}

bool ContactListAccessible::selectRow(int row) {
    if (row < 0 || row >= list()->count())
        return false;
    list()->setCurrentLine(row);
    return true;
}

void ContactListAccessible::modelChange(QAccessibleTableModelChangeEvent* event) {
    // Lines are only ever added at the end, which moves no line; a cleared list drops them all.
    if (event->modelChangeType() == QAccessibleTableModelChangeEvent::ModelReset)
        forgetLines();
}

void ContactListAccessible::forgetLines() {
    for (const auto& [index, id] : lines_)
        QAccessible::deleteAccessibleInterface(id);
    lines_.clear();
}

QAccessibleInterface* ContactListInterface(const QString& className, QObject* object) {
    if (className != QLatin1String(ContactList::staticMetaObject.className()))
        return nullptr;
    return new ContactListAccessible(static_cast<ContactList*>(object));
}

} // namespace tessarin
