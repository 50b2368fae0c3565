// SPDX-License-Identifier: GPL-3.0-or-later
// The entry row following the radio: the follower tells RadioRow what the operator types and
// leaves, and applies what RadioRow makes of the radio's news to FREQ, RPT and FREQ's tooltip and
// accessible description. Whether the radio answers is announced, never in a message that takes
// the focus.
#pragma once

#include "presentation/radio_row.h"
#include "radio/radio_poller.h"
#include "radio/rig_options.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>
#include <optional>

class QLineEdit;

namespace tessarin {

class Announcement;
class EntryPage;

class RadioFollower : public QObject {
    Q_OBJECT
public:
    RadioFollower(QLineEdit& frequency, QLineEdit& report, QObject* parent = nullptr);

    // News from the radio (RadioStory decides what is news), on the fields' thread, shown as
    // RadioRow decides.
    void show(const RadioUpdate& update);
    // The row is ready for the next contact: at the start of a log and after each contact.
    void rowReady(const RadioUpdate& radioNow);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void apply(const RadioRowView& view);

    QLineEdit& frequency_;
    QLineEdit& report_;
    Announcement* announcement_;
    RadioRow row_;
};

// A radio read from the moment it is named, on a thread of its own, whether or not a page shows
// it yet: the program opens the radio at start-up and builds the entry page only at BEGIN. Its
// answers are handed to this object's thread, where the story of the radio decides what is news
// for the follower, the one that comes later included.
class RadioNews : public QObject {
    Q_OBJECT
public:
    explicit RadioNews(const RigOptions& radio, QObject* parent = nullptr);
    // Stops reading the radio without waiting on it (RadioPoller's end); answers still queued go
    // with this object.
    ~RadioNews() override;

    // The follower is told the story so far at once, and then all news.
    void tell(RadioFollower& follower);
    // The row of the follower last told is ready for the next contact.
    void rowReady();
    // The radio as heard so far, for the rules of the row.
    const RadioStory& story() const { return story_; }
    // Work on the radio from elsewhere (its own keyer), on the poller's thread.
    RadioPoller::RadioWork radioWork() const { return poller_->radioWork(); }

private:
    void heard(const RadioAnswer& answer);

    RadioStory story_;
    QPointer<RadioFollower> follower_;
    // Last: stopped before anything above goes.
    std::unique_ptr<RadioPoller> poller_;
};

// The entry page's FREQ and RPT follow the radio for the rest of the program.
void AttachRadio(EntryPage& page, RadioNews& news);

} // namespace tessarin
