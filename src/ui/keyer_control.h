// SPDX-License-Identifier: GPL-3.0-or-later
// The keyer on the entry page: F1 to F8 send their messages from any field without moving the
// focus, Esc stops a message being sent, Page Up and Page Down change the speed, Ctrl+K edits
// the messages ("CW messages"), and the keyer line (accessible name "keyer") shows the speed and
// what is being sent, or why the keyer does not answer, as KeyerLine words it. Nothing here
// waits for the keyer: it is driven on a thread of its own (keyer/keyer.h).
#pragma once

#include "keyer/keyer.h"
#include "keyer/keyer_line.h"
#include "ui/cw_messages_dialog.h"

#include <QObject>
#include <QPointer>
#include <memory>

class QLabel;

namespace tessarin {

class Announcement;
class EntryPage;

class KeyerControl : public QObject {
    Q_OBJECT
public:
    // `radioWork` reaches the radio for its own keyer (RadioLink::radioWork).
    KeyerControl(const KeyerOptions& keyer, RadioPoller::RadioWork radioWork = {},
                 QObject* parent = nullptr);
    // Stops a message being sent; waits at most half a second for the keyer.
    ~KeyerControl() override;

    // F1 is 0: the message filled in from `values` and sent; a message with nothing to send
    // sends nothing.
    void sendMessage(std::size_t index, const CwValues& values);
    // Esc: the message being sent, or about to be, is stopped; nothing happens without one.
    void stop();
    // Page Up (1) and Page Down (-1).
    void stepSpeed(int steps);
    // The messages from the next key on.
    void useMessages(const CwMessageSet& set) { messages_ = set; }
    const CwMessageSet& messages() const { return messages_; }
    // The line is shown on from now on.
    void showOn(QLabel& line, Announcement& announcement);
    const KeyerLine& wording() const { return wording_; }

private:
    void heard(const KeyerState& state);
    void show(const KeyerLineView& view);

    KeyerLine wording_;
    CwMessageSet messages_;
    QPointer<QLabel> line_;
    QPointer<Announcement> announcement_;
    // Last: stopped before anything above goes.
    std::unique_ptr<Keyer> keyer_;
};

// The entry page sends CW through `keyer` for the rest of the program: its keys, its line in the
// free space below the mode heading, RPT offering the CW report while no radio is named.
void AttachKeyer(EntryPage& page, KeyerControl& keyer, bool withRadio, const QString& programTitle);

} // namespace tessarin
