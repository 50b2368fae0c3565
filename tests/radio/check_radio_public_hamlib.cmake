# SPDX-License-Identifier: GPL-3.0-or-later
# Compiles every source of radio/ against a copy of Hamlib's headers whose rig state and rotator
# state have no members: Hamlib marks those states internal (the port, time-out and retries,
# the rotator's range among them) and later releases no longer publish them, so code that
# reaches into them would not build there. Probes that do reach into them must fail against
# the same copy, or the check proves nothing.
#
# cmake -D COMPILER=<C++ compiler> -D HAMLIB_INCLUDE_DIR=<folder holding hamlib/rig.h>
#       -D RADIO_DIR=<radio sources> -D SOURCE_ROOT=<the include root above them>
#       -D SCRATCH_DIR=<empty folder to work in>
#       -P check_radio_public_hamlib.cmake

cmake_minimum_required(VERSION 3.25)

foreach(required COMPILER HAMLIB_INCLUDE_DIR RADIO_DIR SOURCE_ROOT SCRATCH_DIR)
    if(NOT DEFINED ${required})
        message(FATAL_ERROR "${required} is not set")
    endif()
endforeach()

file(REMOVE_RECURSE "${SCRATCH_DIR}")
file(COPY "${HAMLIB_INCLUDE_DIR}/hamlib" DESTINATION "${SCRATCH_DIR}")
set(header "${SCRATCH_DIR}/hamlib/rig.h")
file(READ "${header}" text)
# The state's members hold no braces of their own: everything up to the first "};" is theirs.
string(REGEX REPLACE "struct rig_state {[^}]*};" "struct rig_state { char opaque_to_programs; };"
       stripped "${text}")
if(stripped STREQUAL text)
    message(FATAL_ERROR "${HAMLIB_INCLUDE_DIR}/hamlib/rig.h has no 'struct rig_state { ... };' "
                        "to strip: the check has to learn this Hamlib's header")
endif()
file(WRITE "${header}" "${stripped}")
set(rotator_header "${SCRATCH_DIR}/hamlib/rotator.h")
file(READ "${rotator_header}" text)
string(REGEX REPLACE "struct rot_state {[^}]*};" "struct rot_state { char opaque_to_programs; };"
       stripped "${text}")
if(stripped STREQUAL text)
    message(FATAL_ERROR "${HAMLIB_INCLUDE_DIR}/hamlib/rotator.h has no 'struct rot_state { ... };' "
                        "to strip: the check has to learn this Hamlib's header")
endif()
file(WRITE "${rotator_header}" "${stripped}")

# compiles(<result variable> <source>): whether the source compiles against the stripped copy.
function(compiles result source)
    execute_process(
        COMMAND "${COMPILER}" -std=c++20 -fsyntax-only -I "${SCRATCH_DIR}" -I "${SOURCE_ROOT}"
                "-DTESSARIN_HAMLIB_SONAME=\"libhamlib.so\"" "${source}"
        RESULT_VARIABLE status
        ERROR_VARIABLE errors)
    if(status EQUAL 0)
        set(${result} TRUE PARENT_SCOPE)
    else()
        set(${result} FALSE PARENT_SCOPE)
        message(STATUS "${source}:\n${errors}")
    endif()
endfunction()

set(probe "${SCRATCH_DIR}/reaches_into_the_state.cpp")
file(WRITE "${probe}"
     "#include <hamlib/rig.h>\nint Timeout(RIG* rig) { return rig->state.rigport.timeout; }\n")
compiles(probe_compiles "${probe}")
if(probe_compiles)
    message(FATAL_ERROR "A source that reads the rig's state compiles against the stripped "
                        "header: the check would not see radio/ do it")
endif()

set(rotator_probe "${SCRATCH_DIR}/reaches_into_the_rotator_state.cpp")
file(WRITE "${rotator_probe}"
     "#include <hamlib/rotator.h>\nfloat Lowest(ROT* rot) { return rot->state.min_az; }\n")
compiles(rotator_probe_compiles "${rotator_probe}")
if(rotator_probe_compiles)
    message(FATAL_ERROR "A source that reads the rotator's state compiles against the stripped "
                        "header: the check would not see radio/ do it")
endif()

set(failures "")
file(GLOB sources "${RADIO_DIR}/*.cpp")
foreach(source IN LISTS sources)
    compiles(source_compiles "${source}")
    if(NOT source_compiles)
        list(APPEND failures "${source}")
    endif()
endforeach()
if(failures)
    list(JOIN failures "\n  " failed)
    message(FATAL_ERROR "These need more of Hamlib than its public interface:\n  ${failed}")
endif()
message(STATUS "radio/ compiles against Hamlib's public interface alone")
