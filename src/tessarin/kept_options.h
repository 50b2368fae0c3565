// SPDX-License-Identifier: GPL-3.0-or-later
// The radio, the rotator and the files of known stations an operator keeps in the user's
// settings (tessarin.conf, group [options]), so that a start from the desktop menu has them.
// Read in this one place, in the command line's own words and by its rules; the command line
// wins: a radio or a rotator it names replaces the kept one, and its files are read after the
// kept ones.
#pragma once

#include "keyer/keyer_options.h"
#include "radio/rig_options.h"
#include "user_settings/user_settings.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tessarin {

struct StartOptions {
    std::optional<RigOptions> radio;
    std::optional<RotatorOptions> rotator;
    std::vector<std::filesystem::path> knownStationFiles;
    std::optional<KeyerOptions> keyer;
};

struct StartReading {
    StartOptions options;
    // A kept option that cannot be taken, naming the file, the key and why: the program does
    // not start on a guess.
    std::optional<std::string> problem;
};

// Kept as
//   [options]
//   rig-model=3073
//   rig-file=/dev/ttyUSB0
//   rig-speed=9600
//   rot-model=2
//   rot-file=localhost:4533
//   known-stations=/home/lz1jh/contests/LZ1JH_144MHz.edi, /home/lz1jh/friends.txt
//   cw=cwdaemon
//   cw-speed=28
// A keyer the command line names wins whole as a device does.
// For a command line HandleCommandLine accepted, and the settings as ReadUserSettings read them
// from `file` (a file it refused is a problem too: its options cannot be taken).
StartReading ReadStartOptions(const UserSettings& kept, const std::string& file, int argc,
                              const char* const* argv);

} // namespace tessarin
