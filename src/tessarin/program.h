// SPDX-License-Identifier: GPL-3.0-or-later
// The program put together: the log session and both pages, with BEGIN, EXIT and the offer of
// a recovery copy wired. The set-up page is the main window; the entry page is built at the
// first BEGIN or reopened copy. The two pages meet only here, and main() and the tests start
// the same program.
#pragma once

#include "keyer/keyer_options.h"
#include "known_stations/known_stations_sources.h"
#include "radio/rig_options.h"
#include "session/log_session.h"
#include "ui/setup_page.h"
#include "wsjtx/wsjtx_listener.h"

#include <QString>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace tessarin {

class EntryPage;
class KeyerControl;
class RadioLink;
class RotatorLink;

class Program {
public:
    // With a radio, FREQ and RPT follow it; with a rotator, the entry page's turn key drives it
    // and its heading shows; without them the program is as it always was. Both are driven from
    // here on, before the entry page exists.
    // Known stations are read from `knownStations` on a thread of their own once the set-up page
    // is on the screen; with no file named and no folder, nothing is read.
    // With WSJT-X's address, the entry page logs what WSJT-X logs while a log is open there.
    // With a keyer, the F-keys send CW through it (the radio's own keyer through the radio).
    explicit Program(const QString& programTitle,
                     const std::optional<RigOptions>& radio = std::nullopt,
                     KnownStationSources knownStations = {},
                     const std::optional<RotatorOptions>& rotator = std::nullopt,
                     const std::optional<wsjtx::ListenAddress>& wsjtx = std::nullopt,
                     const std::optional<KeyerOptions>& keyer = std::nullopt);
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;
    // As the program ends normally: the recovery copy of a log still open goes.
    ~Program();

    // Shows the set-up page, then offers a log that a crash, a kill or a power cut left open,
    // before anything else; the chosen one is reopened on the entry page.
    void start();

    LogSession& session() { return session_; }
    SetupPage& setupPage() { return setupPage_; }
    // Built and wired the first time it is asked for: the program asks at the first BEGIN or
    // when a recovery copy is reopened, since most starts reach it only at BEGIN.
    EntryPage& entryPage();
    // The known stations have arrived from their thread (never, when there are none to read).
    bool knownStationsRead() const { return knownStations_ != nullptr; }

private:
    void buildEntryPage();
    void readKnownStations();
    void useKnownStations(KnownStationsLoad& load);

    QString programTitle_;
    // Working folder and all: taken at start-up whether or not a page ever shows a log.
    LogSession session_;
    SetupPage setupPage_;
    // Null without a radio.
    std::unique_ptr<RadioLink> radio_;
    // Null without a rotator.
    std::unique_ptr<RotatorLink> rotator_;
    // Null without a keyer; goes before the radio its own keyer may reach.
    std::unique_ptr<KeyerControl> keyer_;
    // Null until first needed; goes first, before the radio and the rotator it follows.
    std::unique_ptr<EntryPage> entryPage_;
    std::optional<wsjtx::ListenAddress> wsjtx_;
    KnownStationSources knownStationSources_;
    std::shared_ptr<const KnownStations> knownStations_;
    std::string refusedKnownStations_;
    // Last, so that it is stopped and joined first; what it hands over after that is dropped
    // with the page it was sent to.
    std::jthread knownStationsReader_;
};

// The whole program from the command line: --help and --version answer without a display, a bad
// option is refused; otherwise the window opens. Returns the exit status.
int RunProgram(int argc, char* argv[]);

} // namespace tessarin
