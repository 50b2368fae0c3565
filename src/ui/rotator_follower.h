// SPDX-License-Identifier: GPL-3.0-or-later
// The antenna on the entry page: the rotator's heading ("antenna 127°") on the distance-and-
// bearing line, which screen readers read by its name, and whether the rotator answers,
// announced, never in a message that takes the focus. The turn key is the page's
// (EntryPage::turnAntenna).
#pragma once

#include "radio/rig_options.h"
#include "radio/rotator_driver.h"
#include "radio/rotator_news.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>

namespace tessarin {

class Announcement;
class BearingLineLabel;
class EntryPage;

class RotatorFollower : public QObject {
    Q_OBJECT
public:
    // `heading` hears the antenna's direction after each answer (the map draws it).
    RotatorFollower(BearingLineLabel& line, std::function<void(std::optional<double>)> heading,
                    QObject* parent = nullptr);

    // News from the rotator (RotatorStory decides what is news), on the line's thread, and the
    // antenna's direction as the story has it now.
    void show(const RotatorUpdate& update, std::optional<double> heading);

private:
    BearingLineLabel& line_;
    std::function<void(std::optional<double>)> heading_;
    Announcement* announcement_;
};

// A rotator driven from the moment it is named, on a thread of its own, whether or not a page
// shows it yet. Its answers are handed to this object's thread, where the story of the
// rotator decides what is news for the follower.
class RotatorNews : public QObject {
    Q_OBJECT
public:
    explicit RotatorNews(const RotatorOptions& rotator, QObject* parent = nullptr);
    // Stops driving the rotator without waiting on it (RotatorDriver's end).
    ~RotatorNews() override;

    // The follower is told the line so far at once, and then all news.
    void tell(RotatorFollower& follower);
    RotatorStory& story() { return story_; }
    void send(const RotatorCommand& command) { driver_->send(command); }

private:
    void heard(const RotatorAnswer& answer);

    RotatorStory story_;
    QPointer<RotatorFollower> follower_;
    // Last: stopped before anything above goes.
    std::unique_ptr<RotatorDriver> driver_;
};

// The entry page's turn key drives the rotator, and its line shows the heading, for the rest of
// the program.
void AttachRotator(EntryPage& page, RotatorNews& news);

} // namespace tessarin
