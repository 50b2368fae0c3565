# SPDX-License-Identifier: GPL-3.0-or-later
# tessarin-export in-process on real files, with a real time zone across a change of the
# clocks; then the program itself answers --version without a display.
tessarin_add_test(export_test SOURCES export_test.cpp LIBS export_commands Qt6::Core)
target_compile_definitions(export_test PRIVATE TESSARIN_VERSION="${PROJECT_VERSION}")
set_tests_properties(export_test PROPERTIES ENVIRONMENT "TZ=Europe/Sofia;LC_ALL=C.UTF-8")
# The log's check without the command, then tessarin-export check in-process and as the real
# program.
tessarin_add_test(check_command_test SOURCES check_command_test.cpp LIBS export_commands)
target_compile_definitions(check_command_test PRIVATE
    TESSARIN_EXPORT_PROGRAM="$<TARGET_FILE:tessarin-export>")
add_dependencies(check_command_test tessarin-export)
add_test(NAME export_program_version COMMAND tessarin-export --version)
string(REPLACE "." "\\." export_version_pattern "${PROJECT_VERSION}")
set_tests_properties(export_program_version PROPERTIES TIMEOUT 30
    ENVIRONMENT "QT_QPA_PLATFORM="
    PASS_REGULAR_EXPRESSION "^tessarin-export ${export_version_pattern}\n")

# An independent ADIF reader from npm reads the exported file back, where Node.js and npm are
# installed (Debian's nodejs and npm, or any other); the npm registry must be reachable once.
find_program(TESSARIN_NODE node)
find_program(TESSARIN_NPM npm)
if(TESSARIN_NODE AND TESSARIN_NPM)
    add_test(NAME export_adif_reader
             COMMAND ${CMAKE_COMMAND} -D PROGRAM=$<TARGET_FILE:tessarin-export>
                     -D NPM=${TESSARIN_NPM} -D NODE=${TESSARIN_NODE}
                     -D SCRATCH_DIR=${CMAKE_CURRENT_BINARY_DIR}/adif-reader
                     -P ${CMAKE_CURRENT_LIST_DIR}/check_adif_reader.cmake)
    set_tests_properties(export_adif_reader PROPERTIES TIMEOUT 180
                         ENVIRONMENT "TZ=UTC;LC_ALL=C.UTF-8")
else()
    message(STATUS "Node.js or npm not found: the ADIF file is not read by adif-parser-ts")
endif()
# What the terminal is given of a name: the rule, the stream, and each command of the program.
tessarin_add_test(terminal_text_test SOURCES terminal_text_test.cpp LIBS export_commands)
target_compile_definitions(terminal_text_test PRIVATE
    TESSARIN_EXPORT_PROGRAM="$<TARGET_FILE:tessarin-export>")
add_dependencies(terminal_text_test tessarin-export)
