# SPDX-License-Identifier: GPL-3.0-or-later
# Known stations read from real files, and the distance-and-bearing line.
tessarin_add_test(known_stations_test SOURCES known_stations_test.cpp LIBS known_stations)
# The folder and its files judged by their owners; another user played by "nobody" only as
# root: run as anyone else, CTest counts that part as skipped.
tessarin_add_test(known_stations_folder_test SOURCES known_stations_folder_test.cpp
                  ../support/file_fixtures.h LIBS known_stations Qt6::Core)
add_test(NAME known_stations_folder_as_other_user
         COMMAND known_stations_folder_test --as-other-user)
set_tests_properties(known_stations_folder_as_other_user PROPERTIES SKIP_RETURN_CODE 77)
