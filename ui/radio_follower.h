// SPDX-License-Identifier: GPL-3.0-or-later
// The entry row following the radio: FREQ shows the radio's frequency whenever it changes,
// unless the operator is typing there, and RPT offers "599" in CW and "59" otherwise unless
// the operator typed a report. Whether the radio answers is told on FREQ's tooltip and
// accessible description, and announced, never in a message that takes the focus.
#pragma once

#include "radio_poller.h"
#include "rig_options.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>
#include <optional>
#include <string_view>

class QLineEdit;

namespace tessarin {

class Announcement;
class EntryPage;

class RadioFollower : public QObject {
    Q_OBJECT
public:
    RadioFollower(QLineEdit& frequency, QLineEdit& report, QObject* parent = nullptr);

    // News from the radio (RadioStory decides what is news), on the fields' thread: FREQ
    // takes the frequency unless the operator is typing there, RPT the offer for the radio's
    // mode while it holds the offer before it, and the status is shown and announced.
    void show(const RadioUpdate& update);
    // The row is ready for the next contact: at the start of a log and after each contact.
    // The operator's FREQ and RPT texts give way to the radio's again.
    void rowReady(const RadioUpdate& radioNow);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool operatorTypesFrequency() const;
    bool operatorTypesReport() const;
    void writeFrequency(const QString& text);
    void writeReport(std::string_view offered);
    void showStatus(const RadioStatus& status);

    QLineEdit& frequency_;
    QLineEdit& report_;
    Announcement* announcement_;
    QString frequencyDescription_;
    // Typed by the operator since the radio or the page last wrote the field.
    bool frequencyEdited_ = false;
    bool reportEdited_ = false;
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
