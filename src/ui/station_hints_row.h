// SPDX-License-Identifier: GPL-3.0-or-later
// The known stations and the typed square on the entry row, painted as StationHints decides: the
// known locator beside STATION, SQUARE filled when the operator leaves STATION by Tab or a click,
// the distance-and-bearing line, and files of known stations that were refused, told on the page
// and to screen readers without a message and without moving the focus.
#pragma once

#include "presentation/station_hints.h"

#include <QLabel>
#include <QObject>
#include <functional>
#include <memory>
#include <string>

class QLineEdit;

namespace tessarin {

class Announcement;

// The distance-and-bearing line: what it shows is what a screen reader reads by its name.
class BearingLineLabel : public QLabel {
    Q_OBJECT
public:
    explicit BearingLineLabel(QWidget* parent = nullptr);

    void showLine(const BearingLine& line);
    // The antenna's part of the line: the rotator's heading, or what the turn key said; it stays
    // while the station's part changes.
    void showAntenna(const std::string& antenna);
    // As last shown, for what else points the antenna or draws the station.
    const BearingLine& line() const { return line_; }

private:
    void showBoth();

    BearingLine line_;
    std::string antenna_;
};

class StationHintsRow : public QObject {
    Q_OBJECT
public:
    // ownSquare gives the header's grid square of the open log. The labels and the row belong
    // to the page, which owns this too.
    StationHintsRow(QLineEdit& station, QLineEdit& square, QLabel& knownLocator,
                    BearingLineLabel& line, QLabel& status, std::function<std::string()> ownSquare);

    // The known stations have been read: the row as typed now shows what is known of it, and
    // files refused are told once.
    void useKnownStations(std::shared_ptr<const KnownStations> known,
                          const std::string& refusedText);
    // Shows the row as it stands (after a view was painted, or a log begun under a new header).
    void refresh();
    // The row was made ready for the next contact.
    void rowCleared() { hints_.rowCleared(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void stationChanged();
    void show(const StationHintsView& view);
    void fillSquare(const QString& locator);

    StationHints hints_;
    QLineEdit& station_;
    QLineEdit& square_;
    QLabel& knownLocator_;
    BearingLineLabel& line_;
    QLabel& status_;
    std::function<std::string()> ownSquare_;
    Announcement* announcement_;
};

} // namespace tessarin
