# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the real program with no display at all (no DISPLAY, no WAYLAND_DISPLAY, no
# QT_QPA_PLATFORM): --help and --version must answer on standard output and exit 0, and an
# option the program does not know must be refused on standard error with status 2, all before
# any window is made. So must a radio when Hamlib cannot be loaded: the folder
# HAMLIB_STAND_IN_DIR holds a library by Hamlib's name that lacks its functions.
#
# cmake -D PROGRAM=<tessarin> -D VERSION=<project version> -D HAMLIB_STAND_IN_DIR=<folder>
#       -P check_command_line.cmake

cmake_minimum_required(VERSION 3.25)

foreach(required PROGRAM VERSION HAMLIB_STAND_IN_DIR)
    if(NOT DEFINED ${required})
        message(FATAL_ERROR "${required} is not set")
    endif()
endforeach()

set(failures "")

# run(<expected status> <stdout regex> <stderr regex> <arguments...>)
# An empty regex stands for an empty stream. `environment` holds NAME=VALUE settings for the run.
set(environment "")
function(run expected_status out_pattern err_pattern)
    execute_process(
        COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY
                --unset=QT_QPA_PLATFORM ${environment} "${PROGRAM}" ${ARGN}
        RESULT_VARIABLE status
        OUTPUT_VARIABLE out
        ERROR_VARIABLE err
        TIMEOUT 30)
    set(problems "")
    if(NOT status STREQUAL expected_status)
        list(APPEND problems "exit status '${status}', expected ${expected_status}")
    endif()
    foreach(stream out err)
        set(pattern "${${stream}_pattern}")
        if(pattern STREQUAL "" AND NOT "${${stream}}" STREQUAL "")
            list(APPEND problems "std${stream} is not empty")
        elseif(NOT pattern STREQUAL "" AND NOT "${${stream}}" MATCHES "${pattern}")
            list(APPEND problems "std${stream} does not match '${pattern}'")
        endif()
    endforeach()
    if(problems)
        string(JOIN " " command ${ARGN})
        string(JOIN "\n    " problems ${problems})
        string(APPEND failures "tessarin ${command}:\n    ${problems}\n"
                               "  stdout: ${out}\n  stderr: ${err}\n")
        set(failures "${failures}" PARENT_SCOPE)
    endif()
endfunction()

set(usage "Usage: tessarin \\[--help \\| --version\\]\n")
string(REPLACE "." "\\." version_pattern "${VERSION}")

run(0 "^${usage}.*--version" "" --help)
run(0 "^tessarin ${version_pattern}\n.*GPL-3\\.0-or-later" "" --version)
run(2 "" "^tessarin: unrecognized option '--bogus'\n${usage}" --bogus)
# A radio model that is missing or unknown is refused before any window as well.
run(2 "" "^tessarin: option '--rig-model' needs a radio model number" --rig-model)
run(2 "" "^tessarin: Hamlib knows no radio model 99999" --rig-model 99999)
run(0 "--rig-model ID.*--rig-file DEVICE.*--rig-speed BAUD" "" --help)
# So is a rotator's.
run(2 "" "^tessarin: Hamlib knows no rotator model 99999" --rot-model 99999)
run(0 "--rot-model ID.*--rot-file DEVICE.*--rot-speed BAUD" "" --help)
# So is a keyer that cannot be, before any window.
run(0 "--cw KEYER.*--cw-speed WPM" "" --help)
run(2 "" "^tessarin: option '--cw-speed' needs '--cw'\n${usage}" --cw-speed 30)
run(2 "" "^tessarin: '--cw rig' keys the radio named with '--rig-model'" --cw rig)
# Hamlib that cannot be used is named, and the radio refused, as an unknown model is.
set(environment "LD_LIBRARY_PATH=${HAMLIB_STAND_IN_DIR}")
run(2 "" "^tessarin: Hamlib, the library that drives radios and rotators, cannot be loaded: [^\n]*undefined symbol: rig_[a-z_]+\n${usage}"
    --rig-model 1)
run(2 "" "^tessarin: Hamlib, the library that drives radios and rotators, cannot be loaded: [^\n]*undefined symbol: r[io][gt]_[a-z_]+\n${usage}"
    --rot-model 1)
set(environment "")
# Qt's own options would choose a platform and open the window; they must be refused instead.
run(2 "" "^tessarin: unrecognized option '-platform'\n${usage}" -platform offscreen)

if(failures)
    message(FATAL_ERROR "${failures}")
endif()
message(STATUS "--help, --version and a bad option answer without a display")
