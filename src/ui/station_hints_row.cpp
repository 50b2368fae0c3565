// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/station_hints_row.h"

#include "presentation/antenna_turn.h"
#include "ui/accessible_text.h"
#include "ui/announcement.h"
#include "ui/widget_text.h"

#include <QFocusEvent>
#include <QLineEdit>
#include <QTimer>

namespace tessarin {

namespace {

// The texts are UTF-8 whatever the locale, for the degree sign.
QString shown(const std::string& text) {
    return QString::fromStdString(text);
}

void prepareLine(QLabel& label, const QString& name) {
    label.setAccessibleName(name);
    label.setTextFormat(Qt::PlainText);
    label.setWordWrap(false);
    label.setFocusPolicy(Qt::NoFocus);
    // From the top, so that the distance-and-bearing line, which has room for the antenna's
    // row below it, stands level with the known locator below STATION.
    label.setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void showText(QLabel& label, const QString& text) {
    if (label.text() == text)
        return;
    label.setText(text);
    SetAccessibleDescription(label, text);
}

// Leaving by Tab, Shift+Tab or a click is leaving for another field; a window or a message
// that takes the focus for a while is not.
bool leavesForAnotherField(const QFocusEvent& event) {
    const Qt::FocusReason reason = event.reason();
    return reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
           reason == Qt::MouseFocusReason;
}

} // namespace

BearingLineLabel::BearingLineLabel(QWidget* parent) : QLabel(parent) {
    prepareLine(*this, QStringLiteral("distance and bearing"));
}

void BearingLineLabel::showLine(const BearingLine& line) {
    line_ = line;
    showBoth();
}

void BearingLineLabel::showAntenna(const std::string& antenna) {
    antenna_ = antenna;
    showBoth();
}

void BearingLineLabel::showBoth() {
    const QString text = shown(BearingLineText(line_, antenna_));
    showText(*this, text);
    // A text too long for the line is read whole from its tooltip.
    setToolTip(text);
}

StationHintsRow::StationHintsRow(QLineEdit& station, QLineEdit& square, QLabel& knownLocator,
                                 BearingLineLabel& line, QLabel& status,
                                 std::function<std::string()> ownSquare)
    : QObject(&station), station_(station), square_(square), knownLocator_(knownLocator),
      line_(line), status_(status), ownSquare_(std::move(ownSquare)),
      announcement_(new Announcement(station.parentWidget())) {
    prepareLine(knownLocator_, QStringLiteral("known locator"));
    prepareLine(status_, QStringLiteral("known stations"));
    // Typing, pasting, a filled square and the clearing after a commit all come through here.
    connect(&station_, &QLineEdit::textChanged, this, &StationHintsRow::stationChanged);
    connect(&square_, &QLineEdit::textChanged, this, &StationHintsRow::refresh);
    station_.installEventFilter(this);
}

void StationHintsRow::useKnownStations(std::shared_ptr<const KnownStations> known,
                                       const std::string& refusedText) {
    hints_.useKnownStations(std::move(known));
    if (!refusedText.empty()) {
        const QString text = shown(refusedText);
        showText(status_, text);
        status_.setToolTip(text);
        announcement_->announce(text);
    }
    refresh();
}

void StationHintsRow::refresh() {
    show(hints_.whileTyping(CoreText(station_.text()), CoreText(square_.text()), ownSquare_()));
}

void StationHintsRow::stationChanged() {
    const StationHintsView view =
        hints_.stationChanged(CoreText(station_.text()), CoreText(square_.text()), ownSquare_());
    if (view.fillSquare)
        fillSquare(WidgetText(*view.fillSquare));
    show(view);
}

void StationHintsRow::show(const StationHintsView& view) {
    showText(knownLocator_, WidgetText(view.knownLocator));
    line_.showLine(view.line);
}

// Tab into SQUARE selects its text as it always does. A click into SQUARE has placed the cursor
// by the time the click is handled, so the filled text is selected after it; typing then
// replaces it rather than running into it. Elsewhere nothing is selected: one highlight on the
// page is where the cursor is.
void StationHintsRow::fillSquare(const QString& locator) {
    square_.setText(locator);
    QTimer::singleShot(0, this, [this, locator] {
        if (square_.hasFocus() && square_.text() == locator)
            square_.selectAll();
    });
}

bool StationHintsRow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &station_ && event->type() == QEvent::FocusOut &&
        leavesForAnotherField(*static_cast<QFocusEvent*>(event))) {
        const StationHintsView view =
            hints_.stationLeft(CoreText(station_.text()), CoreText(square_.text()), ownSquare_());
        if (view.fillSquare)
            fillSquare(WidgetText(*view.fillSquare));
        show(view);
    }
    return false;
}

} // namespace tessarin
