// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "keyer/keyer_options.h"
#include "radio/rig_options.h"
#include "wsjtx/wsjtx_listener.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tessarin {

// Reads the command line before any window exists, so that --help and --version work without
// a display. It writes through C stdio: the start-up path pulls in no iostreams.
//
// Returns the exit status when the program must end at once:
// - "--help": the usage on `out`, 0;
// - "--version": the name, version and licence on `out`, 0;
// - "--rig-model ID", "--rig-file DEVICE" and "--rig-speed BAUD" (or "--rig-model=ID" and so
//   on) name the radio; a missing or unusable value, a model Hamlib does not know, Hamlib
//   that cannot be loaded, or --rig-file or --rig-speed without --rig-model: a one-line error
//   and the usage on `err`, 2. Hamlib is loaded here, and only when --rig-model names a model;
// - "--known-stations FILE" (or "--known-stations=FILE"), any number of times, names files of
//   known stations; a missing value: a one-line error and the usage on `err`, 2. The files are
//   read later, by the window;
// - "--rot-model ID", "--rot-file DEVICE" and "--rot-speed BAUD" name the rotator, by the same
//   rules (a model 'rotctl -l' lists); Hamlib is loaded for --rot-model as for --rig-model;
// - "--wsjtx [HOST:]PORT" (or "--wsjtx=[HOST:]PORT") listens for WSJT-X's messages; without a
//   value (the last argument, or an option next) at 127.0.0.1:2237; "--wsjtx-interface NAME"
//   joins the multicast group --wsjtx names on that interface, not the loopback; a value that
//   is not an IPv4 address and port, or --wsjtx-interface without a group: as above, 2;
// - "--cw KEYER" ("cwdaemon", "cwdaemon:HOST:PORT" or "rig") names the keyer the F-keys send
//   through, and "--cw-speed WPM" its speed (5 to 60, 25 unless given); a bad value,
//   --cw-speed without --cw, or "--cw rig" without --rig-model: a one-line error and the usage
//   on `err`, 2;
// - any other argument starting with "-" (Qt's own options such as "-platform" included, since
//   no argument is handed to Qt): a one-line error and the usage on `err`, 2.
// The first of these arguments decides. Returns std::nullopt when the window is to open: no
// argument at all, or only words that are not options ("-" alone, and anything after "--",
// counts as a word). Words are ignored.
std::optional<int> HandleCommandLine(int argc, const char* const* argv, std::FILE* out,
                                     std::FILE* err);

// Why HandleCommandLine would refuse these words, in one line without the usage; nothing when
// it would accept them (or answer --help or --version).
std::optional<std::string> CommandLineProblem(int argc, const char* const* argv);

// The radio the command line names, if any; for a command line HandleCommandLine accepted.
std::optional<RigOptions> RadioFromCommandLine(int argc, const char* const* argv);

// The files of known stations the command line names, in its order; for an accepted one.
std::vector<std::filesystem::path> KnownStationFilesFromCommandLine(int argc,
                                                                    const char* const* argv);
// The rotator the command line names, if any; for a command line HandleCommandLine accepted.
std::optional<RotatorOptions> RotatorFromCommandLine(int argc, const char* const* argv);
// Where WSJT-X is listened for, if the command line asks; for an accepted one.
std::optional<wsjtx::ListenAddress> WsjtxFromCommandLine(int argc, const char* const* argv);
// The keyer the command line names, if any; for a command line HandleCommandLine accepted.
std::optional<KeyerOptions> KeyerFromCommandLine(int argc, const char* const* argv);

} // namespace tessarin
