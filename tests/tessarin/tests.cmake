# SPDX-License-Identifier: GPL-3.0-or-later
tessarin_add_test(desktop_integration_test SOURCES desktop_integration_test.cpp ../support/program_pages.h
                  ../support/dialog_answers.h LIBS program)
# Its own language: the test is about a desktop set to German.
set_tests_properties(desktop_integration_test PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TZ=UTC;LC_ALL=de_DE.UTF-8;LANG=de_DE.UTF-8")

# The command line is read before any window exists: the function on its own, then the real
# program run with no display at all.
tessarin_add_test(command_line_test
    SOURCES command_line_test.cpp ${TESSARIN_SOURCE_ROOT}/tessarin/command_line.cpp
    LIBS Qt6::Core radio keyer program_info wsjtx user_settings)
target_compile_definitions(command_line_test PRIVATE
    TESSARIN_EXPECTED_VERSION="${PROJECT_VERSION}")
# The options kept in tessarin.conf, read with the command line by its rules.
tessarin_add_test(kept_options_test
    SOURCES kept_options_test.cpp ${TESSARIN_SOURCE_ROOT}/tessarin/kept_options.cpp
            ${TESSARIN_SOURCE_ROOT}/tessarin/command_line.cpp
    LIBS Qt6::Core radio keyer program_info wsjtx user_settings)
add_test(NAME command_line_program
         COMMAND ${CMAKE_COMMAND} -D PROGRAM=$<TARGET_FILE:tessarin> -D VERSION=${PROJECT_VERSION}
                 -D HAMLIB_STAND_IN_DIR=$<TARGET_FILE_DIR:hamlib_stand_in>
                 -P ${CMAKE_CURRENT_LIST_DIR}/check_command_line.cmake)
set_tests_properties(command_line_program PROPERTIES TIMEOUT 120)
# The program as it starts, the entry page waiting for the first BEGIN or reopened copy.
tessarin_add_test(program_start_test SOURCES program_start_test.cpp
                  ../support/program_pages.h ../support/dialog_answers.h LIBS program SCREEN 1280x1024)
