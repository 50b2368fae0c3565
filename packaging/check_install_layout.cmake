# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into a scratch DESTDIR with the package's prefix and checks that exactly
# the program, its menu entry, its icon, its manual page, the copyright file and the changelog
# land where desktops and Debian look for them, and that the menu entry is valid and names the
# installed program and icon.
#
# cmake -D BUILD_DIR=<build dir> -D STAGING_DIR=<scratch dir> -P check_install_layout.cmake

cmake_minimum_required(VERSION 3.25)

foreach(required BUILD_DIR STAGING_DIR)
    if(NOT DEFINED ${required})
        message(FATAL_ERROR "${required} is not set")
    endif()
endforeach()

include(${CMAKE_CURRENT_LIST_DIR}/installed_files.cmake)
set(prefix /usr)

file(REMOVE_RECURSE "${STAGING_DIR}")
execute_process(
    COMMAND ${CMAKE_COMMAND} -E env "DESTDIR=${STAGING_DIR}"
            ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix ${prefix}
    RESULT_VARIABLE install_result
    OUTPUT_VARIABLE install_output
    ERROR_VARIABLE install_output)
if(NOT install_result EQUAL 0)
    message(FATAL_ERROR "cmake --install failed (${install_result}):\n${install_output}")
endif()

set(root "${STAGING_DIR}${prefix}")
file(GLOB_RECURSE installed RELATIVE "${root}" LIST_DIRECTORIES false "${STAGING_DIR}/*")
list(SORT installed)
if(NOT installed STREQUAL TESSARIN_INSTALLED_FILES)
    message(FATAL_ERROR "installed files differ from the expected layout\n"
                        "  expected: ${TESSARIN_INSTALLED_FILES}\n  installed: ${installed}")
endif()

# The executable bits must survive the install, or the menu entry cannot start the program.
foreach(program tessarin tessarin-export)
    execute_process(COMMAND test -x "${root}/bin/${program}" RESULT_VARIABLE not_executable)
    if(not_executable)
        message(FATAL_ERROR "bin/${program} is not executable after installing")
    endif()
endforeach()

# The installed copies must find their libraries from the system paths alone, not from the build
# tree (a build RPATH left in place would hide a missing library until a user runs it).
foreach(program tessarin tessarin-export)
    file(GET_RUNTIME_DEPENDENCIES EXECUTABLES "${root}/bin/${program}"
         RESOLVED_DEPENDENCIES_VAR resolved UNRESOLVED_DEPENDENCIES_VAR unresolved)
    if(unresolved)
        message(FATAL_ERROR "bin/${program} needs libraries that cannot be found: ${unresolved}")
    endif()
    foreach(library IN LISTS resolved)
        cmake_path(IS_PREFIX BUILD_DIR "${library}" from_build_tree)
        if(from_build_tree)
            message(FATAL_ERROR "bin/${program} loads ${library} from the build tree")
        endif()
    endforeach()
endforeach()

file(STRINGS "${root}/share/applications/tessarin.desktop" desktop_lines)
foreach(wanted "Type=Application" "Exec=tessarin" "Icon=tessarin" "Terminal=false")
    if(NOT wanted IN_LIST desktop_lines)
        message(FATAL_ERROR "tessarin.desktop lacks the line '${wanted}'")
    endif()
endforeach()

find_program(DESKTOP_FILE_VALIDATE desktop-file-validate)
if(NOT DESKTOP_FILE_VALIDATE)
    message(FATAL_ERROR "desktop-file-validate is not installed; tools/ensure-packages.sh "
                        "installs it (Debian package desktop-file-utils)")
endif()
execute_process(
    COMMAND ${DESKTOP_FILE_VALIDATE} "${root}/share/applications/tessarin.desktop"
    RESULT_VARIABLE validate_result
    OUTPUT_VARIABLE validate_output
    ERROR_VARIABLE validate_output)
# Warnings leave the status at 0, so read the report too. Hints may stay: the one it gives
# suggests filing the program under Network or Audio beside HamRadio, and it uses neither.
if(NOT validate_result EQUAL 0 OR validate_output MATCHES "(error|warning): ")
    message(FATAL_ERROR "desktop-file-validate rejects tessarin.desktop:\n${validate_output}")
endif()

# Software centres list the program from its AppStream entry, which must name the installed
# menu entry and pass AppStream's own check, warnings included.
set(metainfo "${root}/share/metainfo/io.github.tessarin.tessarin.metainfo.xml")
file(READ "${metainfo}" metainfo_text)
if(NOT metainfo_text MATCHES "<launchable type=\"desktop-id\">tessarin.desktop</launchable>")
    message(FATAL_ERROR "the AppStream entry does not launch tessarin.desktop")
endif()
find_program(APPSTREAMCLI appstreamcli)
if(NOT APPSTREAMCLI)
    message(FATAL_ERROR "appstreamcli is not installed; tools/ensure-packages.sh installs it "
                        "(Debian package appstream)")
endif()
execute_process(
    COMMAND ${APPSTREAMCLI} validate --no-net "${metainfo}"
    RESULT_VARIABLE appstream_result
    OUTPUT_VARIABLE appstream_output
    ERROR_VARIABLE appstream_output)
if(NOT appstream_result EQUAL 0)
    message(FATAL_ERROR "appstreamcli rejects the AppStream entry:\n${appstream_output}")
endif()

file(REMOVE_RECURSE "${STAGING_DIR}")
message(STATUS "install layout is as expected under ${prefix}")
