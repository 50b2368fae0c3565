# SPDX-License-Identifier: GPL-3.0-or-later
# Known stations read from real files, and the distance-and-bearing line.
tessarin_add_test(known_stations_test SOURCES known_stations_test.cpp LIBS known_stations)
