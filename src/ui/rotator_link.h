// SPDX-License-Identifier: GPL-3.0-or-later
// The link to the rotator's driver: a rotator driven from the moment it is named, on a thread
// of its own, whether or not a page shows it yet. Its answers are handed to this object's
// thread, where the rotator's state decides what changed for the line.
#pragma once

#include "radio/rig_options.h"
#include "radio/rotator_driver.h"
#include "radio/rotator_state.h"

#include <QObject>
#include <QPointer>
#include <memory>

namespace tessarin {

class EntryPage;
class RotatorLine;

class RotatorLink : public QObject {
    Q_OBJECT
public:
    explicit RotatorLink(const RotatorOptions& rotator, QObject* parent = nullptr);
    // Stops driving the rotator without waiting on it (RotatorDriver's end).
    ~RotatorLink() override;

    // The line is shown the rotator as heard so far at once, and then every change.
    void showOn(RotatorLine& line);
    RotatorState& state() { return state_; }
    void send(const RotatorCommand& command) { driver_->send(command); }

private:
    void heard(const RotatorAnswer& answer);

    RotatorState state_;
    QPointer<RotatorLine> line_;
    // Last: stopped before anything above goes.
    std::unique_ptr<RotatorDriver> driver_;
};

// The entry page's turn key drives the rotator, and its line shows the heading, for the rest of
// the program.
void AttachRotator(EntryPage& page, RotatorLink& link);

} // namespace tessarin
