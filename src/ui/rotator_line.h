// SPDX-License-Identifier: GPL-3.0-or-later
// The antenna on the entry page: the rotator's heading ("antenna 127°") on the distance-and-
// bearing line, which screen readers read by its name, and whether the rotator answers,
// announced, never in a message that takes the focus. The turn key is the page's
// (EntryPage::turnAntenna).
#pragma once

#include "radio/rotator_state.h"

#include <QObject>
#include <functional>
#include <optional>

namespace tessarin {

class Announcement;
class BearingLineLabel;

class RotatorLine : public QObject {
    Q_OBJECT
public:
    // `heading` hears the antenna's direction after each answer (the map draws it).
    RotatorLine(BearingLineLabel& line, std::function<void(std::optional<double>)> heading,
                QObject* parent = nullptr);

    // A change of the rotator (RotatorState decides what changed), on the line's thread, and
    // the antenna's direction as the state has it now.
    void show(const RotatorChange& change, std::optional<double> heading);

private:
    BearingLineLabel& line_;
    std::function<void(std::optional<double>)> heading_;
    Announcement* announcement_;
};

} // namespace tessarin
