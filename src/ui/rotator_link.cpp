// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/rotator_link.h"

#include "ui/entry_page.h"
#include "ui/rotator_line.h"

namespace tessarin {

RotatorLink::RotatorLink(const RotatorOptions& rotator, QObject* parent)
    : QObject(parent),
      // Queued to this object's thread; answers still queued when it goes are dropped with it.
      driver_(std::make_unique<RotatorDriver>(rotator, [this](const RotatorAnswer& answer) {
          QMetaObject::invokeMethod(
              this, [this, answer] { heard(answer); }, Qt::QueuedConnection);
      })) {}

RotatorLink::~RotatorLink() = default;

void RotatorLink::heard(const RotatorAnswer& answer) {
    const RotatorChange change = state_.hear(answer);
    if (line_)
        line_->show(change, state_.heading());
}

void RotatorLink::showOn(RotatorLine& line) {
    line.show({state_.line(), std::nullopt}, state_.heading());
    line_ = &line;
}

void AttachRotator(EntryPage& page, RotatorLink& link) {
    auto* line = new RotatorLine(
        page.antennaLine(),
        [&page](std::optional<double> heading) { page.showAntennaHeading(heading); }, &page);
    page.useRotator(&link.state(), [&link](const RotatorCommand& command) { link.send(command); });
    link.showOn(*line);
}

} // namespace tessarin
