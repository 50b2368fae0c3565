// SPDX-License-Identifier: GPL-3.0-or-later
// The program put together: the log session and both pages, with BEGIN, EXIT and the offer of
// a recovery copy wired. The set-up page is the main window; the entry page waits hidden until
// BEGIN. The two pages meet only here, and main() and the tests start the same program.
#pragma once

#include "entry_page.h"
#include "log_session.h"
#include "rig_options.h"
#include "setup_page.h"

#include <QString>
#include <optional>

namespace tessarin {

class Program {
public:
    // With a radio, FREQ and RPT follow it; without one the program is as it always was.
    explicit Program(const QString& programTitle,
                     const std::optional<RigOptions>& radio = std::nullopt);
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;
    // As the program ends normally: the recovery copy of a log still open goes.
    ~Program();

    // Shows the set-up page, then offers a log that a crash, a kill or a power cut left open,
    // before anything else; the chosen one is reopened on the entry page.
    void start();

    LogSession& session() { return session_; }
    SetupPage& setupPage() { return setupPage_; }
    EntryPage& entryPage() { return entryPage_; }

private:
    QString programTitle_;
    LogSession session_;
    SetupPage setupPage_;
    EntryPage entryPage_;
};

// The whole program from the command line: --help and --version answer without a display, a bad
// option is refused; otherwise the window opens. Returns the exit status.
int RunProgram(int argc, char* argv[]);

} // namespace tessarin
