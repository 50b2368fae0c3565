# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package from a build directory, as the README tells users to, and checks
# it: exactly the installed files, the run-time dependencies beside the libraries, a changelog
# whose latest entry is this version, and lintian reporting no error and no warning.
#
# cmake -D CPACK=<cpack> -D BUILD_DIR=<build dir> -D SCRATCH_DIR=<scratch dir>
#       -D VERSION=<project version> -P check_package.cmake

cmake_minimum_required(VERSION 3.25)

foreach(required CPACK BUILD_DIR SCRATCH_DIR VERSION)
    if(NOT DEFINED ${required})
        message(FATAL_ERROR "${required} is not set")
    endif()
endforeach()
include(${CMAKE_CURRENT_LIST_DIR}/installed_files.cmake)

foreach(tool dpkg-deb lintian gzip)
    find_program(found_${tool} ${tool})
    if(NOT found_${tool})
        message(FATAL_ERROR "'${tool}' is not installed; tools/ensure-packages.sh installs it")
    endif()
endforeach()

# run(<output variable> <command...>): the command's standard output; a failure stops the check.
function(run output_variable)
    execute_process(COMMAND ${ARGN}
                    RESULT_VARIABLE result
                    OUTPUT_VARIABLE output
                    ERROR_VARIABLE errors)
    if(NOT result EQUAL 0)
        string(JOIN " " command ${ARGN})
        message(FATAL_ERROR "'${command}' failed (${result}):\n${output}\n${errors}")
    endif()
    string(STRIP "${output}" output)
    set(${output_variable} "${output}" PARENT_SCOPE)
endfunction()

string(REPLACE "." "\\." version_pattern "${VERSION}")

# --- build it --------------------------------------------------------------------------------
file(REMOVE_RECURSE "${SCRATCH_DIR}")
run(ignored "${CPACK}" --config "${BUILD_DIR}/CPackConfig.cmake" -G DEB -B "${SCRATCH_DIR}")
file(GLOB package "${SCRATCH_DIR}/*.deb")
list(LENGTH package package_count)
if(NOT package_count EQUAL 1)
    message(FATAL_ERROR "expected one .deb in ${SCRATCH_DIR}, found: ${package}")
endif()
get_filename_component(package_file "${package}" NAME)
if(NOT package_file MATCHES "^tessarin_${version_pattern}_[a-z0-9]+\\.deb$")
    message(FATAL_ERROR "the package is named ${package_file}, not tessarin_${VERSION}_<arch>.deb")
endif()

# --- what it holds ---------------------------------------------------------------------------
set(contents "${SCRATCH_DIR}/contents")
run(ignored dpkg-deb --extract "${package}" "${contents}")
file(GLOB_RECURSE packaged RELATIVE "${contents}/usr" LIST_DIRECTORIES false "${contents}/*")
list(SORT packaged)
if(NOT packaged STREQUAL TESSARIN_INSTALLED_FILES)
    message(FATAL_ERROR "the package's files differ from the expected layout\n"
                        "  expected: ${TESSARIN_INSTALLED_FILES}\n  packaged: ${packaged}")
endif()

run(package_version dpkg-deb --field "${package}" Version)
if(NOT package_version STREQUAL VERSION)
    message(FATAL_ERROR "the package's version is ${package_version}, not ${VERSION}")
endif()

# Qt's libraries come from dpkg-shlibdeps; Hamlib, the font and Qt's translations are loaded at
# run time, so only the declared dependencies bring them in.
run(depends dpkg-deb --field "${package}" Depends)
foreach(needed fonts-liberation qt6-translations-l10n libqt6widgets6 libhamlib4)
    if(NOT depends MATCHES "(^|, )${needed}( |,|$)")
        message(FATAL_ERROR "the package does not depend on ${needed}: Depends: ${depends}")
    endif()
endforeach()
# The map's SVG module links Qt SVG; its coastlines and the netCDF library are recommended only.
if(NOT depends MATCHES "(^|, )libqt6svg6( |,|$)")
    message(FATAL_ERROR "the package does not depend on libqt6svg6: Depends: ${depends}")
endif()
run(recommends dpkg-deb --field "${package}" Recommends)
if(NOT recommends STREQUAL "gmt-gshhg-low, libnetcdf19")
    message(FATAL_ERROR "the package recommends '${recommends}', not gmt-gshhg-low, libnetcdf19")
endif()

# Nothing else ties the changelog to the version: bumping one without the other must fail here.
run(changelog gzip --decompress --stdout "${contents}/usr/share/doc/tessarin/changelog.gz")
if(NOT changelog MATCHES "^tessarin \\(${version_pattern}\\) ")
    string(REGEX MATCH "^[^\n]*" latest_entry "${changelog}")
    message(FATAL_ERROR "the changelog's latest entry is '${latest_entry}', "
                        "not version ${VERSION}: add an entry to packaging/changelog")
endif()

# --- Debian's own check ----------------------------------------------------------------------
execute_process(COMMAND lintian --fail-on error,warning --display-info "${package}"
                RESULT_VARIABLE lintian_result
                OUTPUT_VARIABLE lintian_output
                ERROR_VARIABLE lintian_errors)
if(NOT lintian_result EQUAL 0)
    message(FATAL_ERROR "lintian rejects ${package_file} (${lintian_result}):\n"
                        "${lintian_output}\n${lintian_errors}")
endif()
if(lintian_output)
    message(STATUS "lintian, informational only:\n${lintian_output}")
endif()

file(REMOVE_RECURSE "${SCRATCH_DIR}")
message(STATUS "${package_file} holds the expected files and lintian accepts it")
