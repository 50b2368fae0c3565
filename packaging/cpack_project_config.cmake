# SPDX-License-Identifier: GPL-3.0-or-later
# Read by cpack when it builds a package. Without dpkg-shlibdeps CPack would quietly produce
# a .deb that declares no dependencies at all, which installs but cannot start on a machine
# without Qt; refuse instead, and say what to install.

if(CPACK_GENERATOR STREQUAL "DEB")
    foreach(tool dpkg-shlibdeps file)
        find_program(TESSARIN_FOUND_${tool} ${tool})
        if(NOT TESSARIN_FOUND_${tool})
            message(FATAL_ERROR
                "'${tool}' is not installed, so the package's dependencies cannot be worked "
                "out. Install it first: sudo apt install dpkg-dev file")
        endif()
    endforeach()
endif()
