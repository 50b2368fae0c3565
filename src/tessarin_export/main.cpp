// SPDX-License-Identifier: GPL-3.0-or-later
// tessarin-export: the command line, then one run with this computer's regional settings and
// local clock, as the page stamped with them.
#include "durable_files/safe_replace.h"
#include "local_time/system_time.h"
#include "tessarin_export/check_command.h"
#include "tessarin_export/export_command.h"
#include "tessarin_export/map_command.h"
#include "tessarin_export/terminal_text.h"

#include <iostream>

int main(int argc, char* argv[]) {
    // Names and values reach the terminal only as it may show them.
    tessarin::TerminalStream out(std::cout);
    tessarin::TerminalStream err(std::cerr);
    const tessarin::TimeReading local = tessarin::LocalTimeReading(QLocale::system());
    if (tessarin::FirstWordIs(argc, argv, "map"))
        return tessarin::RunMapCommand(argc, argv, out, err);
    if (tessarin::IsCheckCommandLine(argc, argv))
        return tessarin::RunCheckCommand(argc, argv, local, out, err);
    int status = 0;
    const std::optional<tessarin::ExportRequest> request =
        tessarin::ReadExportCommandLine(argc, argv, out, err, status);
    if (!request)
        return status;
    tessarin::IgnoreFileSizeSignal();
    return tessarin::RunExport(*request, local, out, err);
}
