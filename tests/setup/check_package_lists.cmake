# SPDX-License-Identifier: GPL-3.0-or-later
# The packages tools/ensure-packages.sh lists for run.sh (the program's) and for test.sh (all),
# listed without installing anything, and the programs run.sh builds.
cmake_minimum_required(VERSION 3.25)

function(listed for result)
    execute_process(
        COMMAND env TESSARIN_PACKAGES_LIST=1 TESSARIN_PACKAGES_FOR=${for}
                bash -c "set -euo pipefail; source tools/ensure-packages.sh"
        WORKING_DIRECTORY ${SOURCE_DIR}
        OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "ensure-packages.sh (${for}) failed: ${err}")
    endif()
    string(REPLACE "\n" ";" packages "${out}")
    list(FILTER packages EXCLUDE REGEX "^$")
    set(${result} ${packages} PARENT_SCOPE)
endfunction()

listed(program program)
listed(all all)

# What building and running the program takes, and what only the tests and benchmarks take.
foreach(package g++ cmake qt6-base-dev qt6-svg-dev libhamlib-dev libnetcdf-dev fonts-liberation
                qt6-translations-l10n tzdata)
    if(NOT package IN_LIST program)
        message(FATAL_ERROR "run.sh would not install ${package}, which the program needs")
    endif()
endforeach()
foreach(package libbenchmark-dev libhamlib-utils xvfb xauth x11-utils dbus-daemon at-spi2-core
                dpkg-dev lintian desktop-file-utils appstream imagemagick)
    if(package IN_LIST program)
        message(FATAL_ERROR "run.sh would install ${package}, which only the tests need")
    endif()
    if(NOT package IN_LIST all)
        message(FATAL_ERROR "test.sh would not install ${package}, which the tests need")
    endif()
endforeach()
foreach(package IN LISTS program)
    if(NOT package IN_LIST all)
        message(FATAL_ERROR "test.sh would not install ${package}, which the program needs")
    endif()
endforeach()

# run.sh asks for the program's packages only, and builds both programs.
file(READ ${SOURCE_DIR}/run.sh run)
if(NOT run MATCHES "\nTESSARIN_PACKAGES_FOR=program\nsource tools/ensure-packages.sh\n")
    message(FATAL_ERROR "run.sh does not ask ensure-packages.sh for the program's packages only")
endif()
if(NOT run MATCHES "--target tessarin tessarin-export ")
    message(FATAL_ERROR "run.sh does not build tessarin-export beside tessarin")
endif()
