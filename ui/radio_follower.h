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

class QLineEdit;

namespace tessarin {

class Announcement;
class EntryPage;

class RadioFollower : public QObject {
    Q_OBJECT
public:
    RadioFollower(QLineEdit& frequency, QLineEdit& report, QObject* parent = nullptr);

    // What the radio said, on the fields' thread.
    void showReading(const RadioReading& reading);
    void showStatus(const RadioStatus& status);
    // The row is ready for the next contact: at the start of a log and after each contact.
    // The operator's FREQ and RPT texts give way to the radio's again.
    void rowReady();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool operatorTypesFrequency() const;
    bool operatorTypesReport() const;
    void writeFrequency(const QString& text);
    void writeReport(RadioMode mode);

    QLineEdit& frequency_;
    QLineEdit& report_;
    Announcement* announcement_;
    QString frequencyDescription_;
    std::optional<RadioReading> latest_;
    bool answering_ = false;
    // FREQ shows the radio's frequency since the radio last answered.
    bool frequencyShown_ = false;
    // Typed by the operator since the radio or the page last wrote the field.
    bool frequencyEdited_ = false;
    bool reportEdited_ = false;
};

// A radio read from the moment it is named, on a thread of its own, whether or not a page shows
// it yet: the program opens the radio at start-up and builds the entry page only at BEGIN. Its
// news is handed to this object's thread, and the latest kept for the follower that comes later.
class RadioNews : public QObject {
    Q_OBJECT
public:
    explicit RadioNews(const RigOptions& radio, QObject* parent = nullptr);
    // Stops reading the radio; news still queued goes with this object.
    ~RadioNews() override;

    // The follower is told the latest news at once, in the order it came, and then all news.
    void tell(RadioFollower& follower);

private:
    void heard(const RadioReading& reading);
    void heard(const RadioStatus& status);
    void replay(RadioFollower& follower) const;

    std::optional<RadioReading> reading_;
    std::optional<RadioStatus> status_;
    // The status came after the reading: a radio that went away after its last reading.
    bool statusLast_ = false;
    QPointer<RadioFollower> follower_;
    // Last: stopped before anything above goes.
    std::unique_ptr<RadioPoller> poller_;
};

// The entry page's FREQ and RPT follow the radio for the rest of the program.
void AttachRadio(EntryPage& page, RadioNews& news);
// With a radio named, it is read from now on and the page follows it; without one the page
// stays as it is.
void AttachRadio(EntryPage& page, const std::optional<RigOptions>& radio);

} // namespace tessarin
