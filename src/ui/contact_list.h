// SPDX-License-Identifier: GPL-3.0-or-later
// The list of the log's contacts on the entry page: one line per press of ENTER CONTACT, in
// columns that fill top to bottom, then the next, scrolling sideways. A log may hold a very large
// number of contacts, so a line's place is worked out from its number (column = number / lines
// per column) instead of being laid out, and adding a line costs the same at any size.
#pragma once

#include "core/contest_data.h"

#include <QAbstractScrollArea>
#include <QString>
#include <deque>

namespace tessarin {

class ContactList : public QAbstractScrollArea {
    Q_OBJECT
    // The number of columns in view at once; they share the visible width equally.
    Q_PROPERTY(int columnCount READ columnCount WRITE setColumnCount)

public:
    explicit ContactList(QWidget* parent = nullptr);

    // Appends a line at the end, without scrolling to it. Nothing else is laid out again, and
    // the list is repainted only where the new line shows, if it shows at all. A line of a
    // contact in the log names its place there (ContactStore::entries); a refused duplicate's
    // line names none.
    void addLine(const QString& line);
    void addContactLine(const QString& line, std::size_t place, bool struckOut);
    // The line of the contact at `place` shows it as it stands now.
    void changeContactLine(std::size_t place, const QString& line, bool struckOut);
    void clear();

    int count() const { return static_cast<int>(lines_.size()); }
    const QString& line(int index) const { return lines_.at(static_cast<std::size_t>(index)); }
    // The line as a screen reader reads it: a struck-out contact's says so.
    QString spokenLine(int index) const;
    bool isStruckOut(int index) const { return lineAt_(index).struckOut; }
    // The place of the contact on a line, or -1 for a line that shows no contact of the log.
    long long placeOfLine(int index) const { return lineAt_(index).place; }
    // The line of the contact at `place`, or -1.
    int lineOfPlace(std::size_t place) const;
    // The last line of a contact in the log, or -1.
    int lastContactLine() const;

    int columnCount() const { return columnCount_; }
    void setColumnCount(int columns);
    // The width of each column: the visible width shared equally, so that the columns in view
    // always fit it.
    int columnWidth() const;
    // As many lines as the visible height takes, at the height of a line of the list's font.
    int linesPerColumn() const { return linesPerColumn_; }
    int lineHeight() const;
    // The first column in view; the sideways scroll bar counts in columns.
    int firstVisibleColumn() const;

    // Where the line stands in the viewport; outside it when the line is not in view.
    QRect lineRect(int index) const;
    // The line at a point of the viewport, or -1.
    int lineAt(QPoint point) const;

    // The one selected line, or -1.
    int currentLine() const { return current_; }
    void setCurrentLine(int index);
    // Selects the line and scrolls it into view.
    void showLine(int index);

Q_SIGNALS:
    // Return, F2 or a double-click on a line: the operator would change that contact.
    void lineChosen(int index);
    // Delete on a line: the operator would strike that contact out, or restore it.
    void strikeOutAsked(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    int linesPerColumnFor(int lines) const;
    int columnsFor(int lines) const;
    bool updateLayout();
    bool isInView(int index) const;
    void scrollTo(int index);
    // Tells screen readers which line is selected, and that it has the focus when the list has.
    void tellScreenReaders(int index);

    struct LineFacts {
        long long place = -1;
        bool struckOut = false;
    };
    const LineFacts& lineAt_(int index) const { return facts_.at(static_cast<std::size_t>(index)); }

    std::deque<QString> lines_;
    std::deque<LineFacts> facts_;
    int columnCount_ = 1;
    int linesPerColumn_ = 1;
    int current_ = -1;
    int wheelDelta_ = 0;
};

// The line the contacts list shows for a contact: time, station padded to eight characters,
// report and serial, exchange and square. The list shows each field separator, and any TAB
// inside a field, as one space.
QString ContactListLine(const Contact& contact);

} // namespace tessarin
