// SPDX-License-Identifier: GPL-3.0-or-later
// The contacts list as screen readers see it: a list with one item per line, read from the
// list's own lines, with the selected line and the focus on it. Built as Qt builds its item
// views' lists (a one-column table), so screen readers ask for lines one at a time and never
// walk the whole log.
#pragma once

#include <QAccessibleWidget>
#include <QPointer>
#include <unordered_map>

namespace tessarin {

class ContactList;

class ContactListAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit ContactListAccessible(ContactList* list);
    ~ContactListAccessible() override;

    void* interface_cast(QAccessible::InterfaceType type) override;

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;

    // One column; a row is a line.
    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override;
    int selectedCellCount() const override;
    QList<QAccessibleInterface*> selectedCells() const override;
    QString columnDescription(int) const override { return {}; }
    QString rowDescription(int) const override { return {}; }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return selectedCellCount(); }
    int columnCount() const override { return 1; }
    int rowCount() const override { return childCount(); }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override;
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int row) const override;
    bool selectRow(int row) override;
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent* event) override;

private:
    ContactList* list() const;
    void forgetLines();

    // The lines a screen reader asked for, each made once and registered, so that it keeps one
    // identity; only these are ever made.
    mutable std::unordered_map<int, QAccessible::Id> lines_;
};

// Makes the contacts list's interface, for Qt's factory.
QAccessibleInterface* ContactListInterface(const QString& className, QObject* object);

} // namespace tessarin
