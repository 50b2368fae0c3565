# SPDX-License-Identifier: GPL-3.0-or-later
# Exports the short log in adif_reader/ with tessarin-export and has an independent ADIF
# parser from npm (adif-parser-ts, pinned by package-lock.json, a test tool only) read it back.
#
# cmake -D PROGRAM=<tessarin-export> -D NPM=<npm> -D NODE=<node> -D SCRATCH_DIR=<dir>
#       -P check_adif_reader.cmake

cmake_minimum_required(VERSION 3.25)

foreach(required PROGRAM NPM NODE SCRATCH_DIR)
    if(NOT DEFINED ${required})
        message(FATAL_ERROR "${required} is not set")
    endif()
endforeach()
set(source "${CMAKE_CURRENT_LIST_DIR}/adif_reader")

function(run)
    execute_process(COMMAND ${ARGN} WORKING_DIRECTORY "${SCRATCH_DIR}"
                    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(NOT result EQUAL 0)
        string(JOIN " " command ${ARGN})
        message(FATAL_ERROR "'${command}' failed (${result}):\n${output}")
    endif()
    message(STATUS "${output}")
endfunction()

file(MAKE_DIRECTORY "${SCRATCH_DIR}")
file(COPY "${source}/package.json" "${source}/package-lock.json" "${source}/check.js"
     DESTINATION "${SCRATCH_DIR}")
# npm's cache and logs go into the scratch folder too, not the user's home, which need not be
# writable (nobody's is /nonexistent).
if(NOT EXISTS "${SCRATCH_DIR}/node_modules/adif-parser-ts")
    run("${NPM}" ci --no-audit --no-fund --no-update-notifier --cache "${SCRATCH_DIR}/npm-cache")
endif()
run("${PROGRAM}" adif --times utc --replace --output "${SCRATCH_DIR}/short.adi"
    "${source}/short_conlog.txt")
run("${NODE}" check.js short.adi)
