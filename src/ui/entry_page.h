// SPDX-License-Identifier: GPL-3.0-or-later
// The entry page: one contact per row, the previous contact, the list of the log's contacts and
// the buttons that enter, test, save and leave. The rules live below it (EntryRow); this page
// reads the typed row, hands each action over and paints the view that comes back.
#pragma once

#include "keyer/cw_messages.h"
#include "presentation/antenna_turn.h"
#include "presentation/entry_row.h"

#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

class QLineEdit;

namespace Ui {
class EntryPage;
}

namespace tessarin {

namespace wsjtx {
struct ListenAddress;
struct TakenContact;
} // namespace wsjtx

class WsjtxLink;
class MapWindow;
class Announcement;
class BearingLineLabel;
class RadioLine;
class StationField;
class StationHintsRow;
class KnownStations;
struct BearingLine;

class EntryPage : public QWidget {
    Q_OBJECT
public:
    EntryPage(LogSession& session, const QString& programTitle, QWidget* parent = nullptr);
    ~EntryPage() override;

    // Real-time contacts are stamped from this clock; the system clock unless replaced.
    void setClock(Clock clock);

    // Shows and activates the page with the log of a recovery copy, as it was when that run
    // ended: its contacts listed, the last one in the previous-contact row, its entry mode.
    // The log counts as unsaved, and its contacts go on into the same copy.
    void reopenLog(FoundCopy&& copy);
    // The program ends normally: the recovery copy of an open log goes with it; the operator is
    // told if it cannot.
    void endProgram();

    // RPT offers the report for the radio's mode.
    void useRadio(const RadioState& radio) { row_.useRadio(&radio); }
    // FREQ and RPT, for what fills them in besides the operator.
    QLineEdit& frequencyField();
    QLineEdit& reportField();
    // The line that tells the radio's state.
    RadioLine& radioLine();
    // The turn key drives this rotator, whose heading shows on the distance-and-bearing line.
    void useRotator(RotatorState* rotator, AntennaTurn::Sender send) {
        antenna_.useRotator(rotator, std::move(send));
    }
    BearingLineLabel& antennaLine();
    // With a keyer: RPT offers the CW report while no radio says otherwise, and the F-keys'
    // macros take their values from the row and the header as they stand.
    void sendsCw() { row_.sendsCw(); }
    CwValues cwValues() const;
    // The antenna's direction as the rotator gives it (none while it does not answer), for the
    // map's beam.
    void showAntennaHeading(std::optional<double> degrees);

    // The known stations read at start-up: STATION and SQUARE show what is known of the row from
    // now on, and files refused are told on the page.
    void useKnownStations(std::shared_ptr<const KnownStations> known,
                          const std::string& refusedText);
    // The distance-and-bearing line as shown, for what else points the antenna or draws it.
    const BearingLine& bearingLine() const;

    // Contacts logged in WSJT-X are logged here too, heard at `address` while a log is open;
    // the WSJT-X line shows the link.
    void followWsjtx(const wsjtx::ListenAddress& address);
    WsjtxLink* wsjtxLink() const { return wsjtx_; }

public Q_SLOTS:
    // BEGIN: shows and activates the page with a new, empty log. The focus goes to FREQ the
    // first time, later back to the field of this page that last had it (FREQ when a button
    // had it), with the field's text selected.
    void startLog(const EntrantHeader& header);

    void chooseRealTimeEntry();
    void chooseRetrospectiveEntry();
    void enterContact();
    void testForDuplicate();
    void saveLog();
    // EXPORT: the dialog "Export the log", then the files written and what they claim.
    void exportLog();
    // EXIT: asks first while the log is not saved, then signals that the page is done.
    void leave();
    // Ctrl+M: the map of the log's contacts in its own window, made the first time it is asked
    // for, following the log from then on.
    void showMap();
    // Ctrl+R: the antenna turned to the bearing on the distance-and-bearing line (the typed or
    // the known locator), or a turn under way stopped; the focus stays where it is.
    void turnAntenna();
    // The log's worked calls changed (a contact struck out, say): what follows them, the
    // highlights in WSJT-X, follows.
    void workedCallsChanged();

Q_SIGNALS:
    void left();
    // The row is ready for the next contact: a log has opened, or a contact was entered.
    void rowReady();

protected:
    // Closing the page by its frame is its EXIT, so the program is never left without a window.
    void closeEvent(QCloseEvent* event) override;

private:
    TypedRow typedRow() const;
    QLineEdit* field(RowField field) const;
    // Paints the view; `lastFocus` is the control that had the focus before, which takes it
    // back if the view says so.
    void paint(const RowView& view, QWidget* lastFocus = nullptr);
    void showPrevious(const PreviousRow& previous);
    void showMode(const ModeView& mode);
    void showMessages(const std::vector<std::string>& messages);
    void chooseMode(EntryMode mode);
    void showMessage(const QString& text);
    bool ask(const QString& caption, const QString& question);
    // A question whose safe answer is No (Return answers it): replacing a file there already.
    bool askNoByDefault(const QString& caption, const QString& question);
    void run(const std::function<void()>& handler);
    void followInMap();
    // Logs a contact taken from WSJT-X; returns what the WSJT-X line says of it.
    std::string takeFromWsjtx(const wsjtx::TakenContact& taken);
    void showWsjtxMessages();
    void logOpenedForWsjtx();

    std::unique_ptr<Ui::EntryPage> ui_;
    EntryRow row_;
    QString programTitle_;
    // Owned by the STATION field.
    StationField* station_ = nullptr;
    RadioLine* radioLine_ = nullptr;
    // Owned by the STATION field.
    StationHintsRow* stationHints_ = nullptr;
    // The map's window, a child of the page once made; none until the operator asks for it.
    MapWindow* map_ = nullptr;
    AntennaTurn antenna_;
    // The page's child.
    Announcement* antennaAnnouncement_ = nullptr;
    std::optional<double> antennaHeading_;
    // The page's child; none without WSJT-X.
    WsjtxLink* wsjtx_ = nullptr;
    // Messages a contact from WSJT-X brought, shown one at a time after it is logged.
    std::vector<std::string> wsjtxMessages_;
    bool showingWsjtxMessages_ = false;
};

} // namespace tessarin
