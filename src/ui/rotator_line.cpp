// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/rotator_line.h"

#include "ui/announcement.h"
#include "ui/station_hints_row.h"

#include <utility>

namespace tessarin {

RotatorLine::RotatorLine(BearingLineLabel& line, std::function<void(std::optional<double>)> heading,
                         QObject* parent)
    : QObject(parent), line_(line), heading_(std::move(heading)),
      announcement_(new Announcement(line.parentWidget())) {}

void RotatorLine::show(const RotatorChange& change, std::optional<double> heading) {
    if (heading_)
        heading_(heading);
    if (change.line)
        line_.showAntenna(*change.line);
    if (change.status)
        announcement_->announce(QString::fromStdString(change.status->text));
}

} // namespace tessarin
