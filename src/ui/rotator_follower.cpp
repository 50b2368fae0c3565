// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/rotator_follower.h"

#include "ui/announcement.h"
#include "ui/entry_page.h"
#include "ui/station_hints_row.h"

namespace tessarin {

RotatorFollower::RotatorFollower(BearingLineLabel& line,
                                 std::function<void(std::optional<double>)> heading,
                                 QObject* parent)
    : QObject(parent), line_(line), heading_(std::move(heading)),
      announcement_(new Announcement(line.parentWidget())) {}

void RotatorFollower::show(const RotatorUpdate& update, std::optional<double> heading) {
    if (heading_)
        heading_(heading);
    if (update.line)
        line_.showAntenna(*update.line);
    if (update.status)
        announcement_->announce(QString::fromStdString(update.status->text));
}

RotatorNews::RotatorNews(const RotatorOptions& rotator, QObject* parent)
    : QObject(parent),
      // Queued to this object's thread; answers still queued when it goes are dropped with it.
      driver_(std::make_unique<RotatorDriver>(rotator, [this](const RotatorAnswer& answer) {
          QMetaObject::invokeMethod(
              this, [this, answer] { heard(answer); }, Qt::QueuedConnection);
      })) {}

RotatorNews::~RotatorNews() = default;

void RotatorNews::heard(const RotatorAnswer& answer) {
    const RotatorUpdate update = story_.hear(answer);
    if (follower_)
        follower_->show(update, story_.heading());
}

void RotatorNews::tell(RotatorFollower& follower) {
    follower.show({story_.line(), std::nullopt}, story_.heading());
    follower_ = &follower;
}

void AttachRotator(EntryPage& page, RotatorNews& news) {
    auto* follower = new RotatorFollower(
        page.antennaLine(),
        [&page](std::optional<double> heading) { page.showAntennaHeading(heading); }, &page);
    page.followRotator(&news.story(),
                       [&news](const RotatorCommand& command) { news.send(command); });
    news.tell(*follower);
}

} // namespace tessarin
