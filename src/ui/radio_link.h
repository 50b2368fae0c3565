// SPDX-License-Identifier: GPL-3.0-or-later
// The link to the radio's poller: a radio read from the moment it is named, on a thread of its
// own, whether or not a page shows it yet (the program opens the radio at start-up and builds
// the entry page only at BEGIN). Its answers are handed to this object's thread and on to the
// fields, which read them into the radio's state; the state is kept here, for fields that come
// later.
#pragma once

#include "radio/radio_poller.h"
#include "radio/radio_state.h"
#include "radio/rig_options.h"

#include <QObject>
#include <QPointer>
#include <memory>

namespace tessarin {

class EntryPage;
class RadioFields;

class RadioLink : public QObject {
    Q_OBJECT
public:
    explicit RadioLink(const RigOptions& radio, QObject* parent = nullptr);
    // Stops reading the radio without waiting on it (RadioPoller's end); answers still queued go
    // with this object.
    ~RadioLink() override;

    // The fields (made on state()) show the radio as read so far at once, and hear every answer
    // from now on.
    void showOn(RadioFields& fields);
    // The row of the fields last shown is ready for the next contact.
    void rowReady();
    // The radio as read so far, for the fields and the rules of the row.
    RadioState& state() { return state_; }
    // Work on the radio from elsewhere (its own keyer), on the poller's thread.
    RadioPoller::RadioWork radioWork() const { return poller_->radioWork(); }

private:
    void heard(const RadioAnswer& answer);

    RadioState state_;
    QPointer<RadioFields> fields_;
    // Last: stopped before anything above goes.
    std::unique_ptr<RadioPoller> poller_;
};

// The entry page's FREQ and RPT follow the radio for the rest of the program.
void AttachRadio(EntryPage& page, RadioLink& link);

} // namespace tessarin
