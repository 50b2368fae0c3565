// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/contact_list.h"

#include "core/duplicate_rule.h"
#include "ui/accessible_text.h"
#include "ui/widget_text.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionFocusRect>
#include <QTimer>
#include <algorithm>

namespace tessarin {

QString ContactListLine(const Contact& contact) {
    QString line =
        WidgetText(contact.time) + QStringLiteral("   ") + WidgetText(StationKey(contact.station)) +
        u' ' + WidgetText(contact.report) + WidgetText(contact.serial) + QStringLiteral("   ") +
        WidgetText(contact.received) + QStringLiteral("   ") + WidgetText(contact.square) + u' ';
    return line.replace(u'\t', u' ');
}

ContactList::ContactList(QWidget* parent) : QAbstractScrollArea(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    horizontalScrollBar()->setSingleStep(1);
    updateLayout();
    // A list of its lines to screen readers (see contact_list_accessible.h).
    InstallAccessibleRoles();
}

void ContactList::addLine(const QString& line) {
    addContactLine(line, 0, false);
    facts_.back().place = -1;
}

QString ContactList::spokenLine(int index) const {
    return isStruckOut(index) ? line(index) + QStringLiteral(", struck out") : line(index);
}

int ContactList::lineOfPlace(std::size_t place) const {
    // Places grow along the list, so the search goes from the end, where changes are made most.
    for (int index = count() - 1; index >= 0; --index) {
        const long long at = lineAt_(index).place;
        if (at == static_cast<long long>(place))
            return index;
        if (at >= 0 && at < static_cast<long long>(place))
            return -1;
    }
    return -1;
}

int ContactList::lastContactLine() const {
    for (int index = count() - 1; index >= 0; --index) {
        if (lineAt_(index).place >= 0)
            return index;
    }
    return -1;
}

void ContactList::changeContactLine(std::size_t place, const QString& line, bool struckOut) {
    const int index = lineOfPlace(place);
    if (index < 0)
        return;
    lines_[static_cast<std::size_t>(index)] = line;
    facts_[static_cast<std::size_t>(index)].struckOut = struckOut;
    if (isInView(index))
        viewport()->update(lineRect(index));
    if (QAccessible::isActive()) {
        QAccessibleEvent renamed(this, QAccessible::NameChanged);
        renamed.setChild(index);
        QAccessible::updateAccessibility(&renamed);
    }
}

void ContactList::showLine(int index) {
    if (index < 0 || index >= count())
        return;
    scrollTo(index);
    setCurrentLine(index);
}

void ContactList::addContactLine(const QString& line, std::size_t place, bool struckOut) {
    lines_.push_back(line);
    facts_.push_back({static_cast<long long>(place), struckOut});
    const int index = count() - 1;
    if (updateLayout())
        viewport()->update(); // the scroll bar came and every column got shorter
    else if (isInView(index))
        viewport()->update(lineRect(index));
    // Only while a screen reader listens: nothing is made for the line until it is asked for.
    if (QAccessible::isActive()) {
        QAccessibleTableModelChangeEvent added(this,
                                               QAccessibleTableModelChangeEvent::RowsInserted);
        added.setFirstRow(index);
        added.setLastRow(index);
        QAccessible::updateAccessibility(&added);
    }
}

void ContactList::clear() {
    lines_.clear();
    facts_.clear();
    current_ = -1;
    updateLayout();
    horizontalScrollBar()->setValue(0);
    viewport()->update();
    if (QAccessible::isActive()) {
        QAccessibleTableModelChangeEvent emptied(this,
                                                 QAccessibleTableModelChangeEvent::ModelReset);
        QAccessible::updateAccessibility(&emptied);
    }
}

void ContactList::setColumnCount(int columns) {
    columnCount_ = std::max(1, columns);
    updateLayout();
    viewport()->update();
}

int ContactList::columnWidth() const {
    return std::max(1, viewport()->width() / columnCount_);
}

int ContactList::lineHeight() const {
    return std::max(1, fontMetrics().height());
}

int ContactList::firstVisibleColumn() const {
    return horizontalScrollBar()->value();
}

int ContactList::columnsFor(int lines) const {
    return (lines + linesPerColumn_ - 1) / linesPerColumn_;
}

// Works out the lines per column from the visible height and the scroll range from the lines.
// True when the lines per column changed, which moves every line. Showing or hiding the scroll
// bar changes the visible height; the scroll area does that from the event loop, and the resize
// it makes comes back here.
bool ContactList::updateLayout() {
    const int before = linesPerColumn_;
    linesPerColumn_ = std::max(1, viewport()->height() / lineHeight());
    QScrollBar* sideways = horizontalScrollBar();
    sideways->setRange(0, std::max(0, columnsFor(count()) - columnCount_));
    sideways->setPageStep(columnCount_);
    return linesPerColumn_ != before;
}

bool ContactList::isInView(int index) const {
    const int column = index / linesPerColumn_ - firstVisibleColumn();
    return column >= 0 && column < columnCount_;
}

QRect ContactList::lineRect(int index) const {
    const int column = index / linesPerColumn_ - firstVisibleColumn();
    const int row = index % linesPerColumn_;
    return {column * columnWidth(), row * lineHeight(), columnWidth(), lineHeight()};
}

int ContactList::lineAt(QPoint point) const {
    if (point.x() < 0 || point.y() < 0)
        return -1;
    const int column = point.x() / columnWidth();
    const int row = point.y() / lineHeight();
    if (column >= columnCount_ || row >= linesPerColumn_)
        return -1;
    const int index = (firstVisibleColumn() + column) * linesPerColumn_ + row;
    return index < count() ? index : -1;
}

void ContactList::setCurrentLine(int index) {
    if (index < -1 || index >= count() || index == current_)
        return;
    for (const int changed : {current_, index}) {
        if (changed >= 0 && isInView(changed))
            viewport()->update(lineRect(changed));
    }
    current_ = index;
    tellScreenReaders(index);
}

// Sent as the operator moves, one line at a time, whether or not a screen reader is known to
// listen yet; the line's interface is made only for the lines moved to.
void ContactList::tellScreenReaders(int index) {
    if (index < 0)
        return;
    QAccessibleEvent selected(this, QAccessible::Selection);
    selected.setChild(index);
    QAccessible::updateAccessibility(&selected);
    if (hasFocus()) {
        QAccessibleEvent focused(this, QAccessible::Focus);
        focused.setChild(index);
        QAccessible::updateAccessibility(&focused);
    }
}

void ContactList::scrollTo(int index) {
    const int column = index / linesPerColumn_;
    const int first = firstVisibleColumn();
    if (column < first)
        horizontalScrollBar()->setValue(column);
    else if (column >= first + columnCount_)
        horizontalScrollBar()->setValue(column - columnCount_ + 1);
}

// Paints only the lines in the part to repaint, found from their numbers.
void ContactList::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    const QRect dirty = event->rect();
    const int firstColumn = std::max(0, dirty.left() / columnWidth());
    const int lastColumn = std::min(columnCount_ - 1, dirty.right() / columnWidth());
    const int firstRow = std::max(0, dirty.top() / lineHeight());
    const int lastRow = std::min(linesPerColumn_ - 1, dirty.bottom() / lineHeight());

    const QPalette::ColorGroup group = !isEnabled()       ? QPalette::Disabled
                                       : isActiveWindow() ? QPalette::Active
                                                          : QPalette::Inactive;
    const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    for (int column = firstColumn; column <= lastColumn; ++column) {
        for (int row = firstRow; row <= lastRow; ++row) {
            const int index = (firstVisibleColumn() + column) * linesPerColumn_ + row;
            if (index >= count())
                break;
            const QRect place = lineRect(index);
            const bool selected = index == current_;
            if (selected)
                painter.fillRect(place, palette().brush(group, QPalette::Highlight));
            painter.setPen(
                palette().color(group, selected ? QPalette::HighlightedText : QPalette::Text));
            const QRect textPlace = place.adjusted(margin, 0, -margin, 0);
            QFont lineFont = font();
            lineFont.setStrikeOut(isStruckOut(index));
            painter.setFont(lineFont);
            painter.drawText(
                textPlace, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                fontMetrics().elidedText(line(index), Qt::ElideRight, textPlace.width()));
            if (selected && hasFocus()) {
                QStyleOptionFocusRect focus;
                focus.initFrom(this);
                focus.rect = place;
                focus.backgroundColor = palette().color(group, QPalette::Highlight);
                style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
            }
        }
    }
}

void ContactList::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    updateLayout();
    viewport()->update();
}

void ContactList::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        updateLayout();
        viewport()->update();
    }
}

// The selected line gets the focus with the list, so a screen reader reads it on arrival. Told
// once the list's own focus news has gone out, which would otherwise take the focus back.
void ContactList::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    QTimer::singleShot(0, this, [this] {
        if (hasFocus())
            tellScreenReaders(current_);
    });
}

void ContactList::mousePressEvent(QMouseEvent* event) {
    const int index = lineAt(event->position().toPoint());
    if (index >= 0)
        setCurrentLine(index);
    event->accept();
}

void ContactList::mouseDoubleClickEvent(QMouseEvent* event) {
    const int index = lineAt(event->position().toPoint());
    event->accept();
    if (index >= 0) {
        setCurrentLine(index);
        Q_EMIT lineChosen(index);
    }
}

void ContactList::keyPressEvent(QKeyEvent* event) {
    const int rows = linesPerColumn_;
    int target = current_;
    const bool plain =
        event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier;
    if (plain && current_ >= 0) {
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_F2:
            event->accept();
            Q_EMIT lineChosen(current_);
            return;
        case Qt::Key_Delete:
            event->accept();
            Q_EMIT strikeOutAsked(current_);
            return;
        default:
            break;
        }
    }
    switch (event->key()) {
    case Qt::Key_Up:
        --target;
        break;
    case Qt::Key_Down:
        ++target;
        break;
    case Qt::Key_Left:
        target -= rows;
        break;
    case Qt::Key_Right:
        target += rows;
        break;
    case Qt::Key_PageUp:
        target -= rows * columnCount_;
        break;
    case Qt::Key_PageDown:
        target += rows * columnCount_;
        break;
    case Qt::Key_Home:
        target = 0;
        break;
    case Qt::Key_End:
        target = count() - 1;
        break;
    default:
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    event->accept();
    if (count() == 0)
        return;
    // The first move selects a line where the list has none.
    target = current_ < 0 && event->key() != Qt::Key_End ? 0 : std::clamp(target, 0, count() - 1);
    // In view before it is selected, so that a screen reader finds it on the screen.
    scrollTo(target);
    setCurrentLine(target);
}

// The list scrolls only sideways, so the wheel turns it that way whichever way it is turned.
void ContactList::wheelEvent(QWheelEvent* event) {
    const QPoint delta = event->angleDelta();
    wheelDelta_ += std::abs(delta.x()) > std::abs(delta.y()) ? delta.x() : delta.y();
    const int columns = wheelDelta_ / QWheelEvent::DefaultDeltasPerStep;
    wheelDelta_ -= columns * QWheelEvent::DefaultDeltasPerStep;
    horizontalScrollBar()->setValue(firstVisibleColumn() - columns);
    event->accept();
}

void ContactList::scrollContentsBy(int, int) {
    viewport()->update();
}

} // namespace tessarin
