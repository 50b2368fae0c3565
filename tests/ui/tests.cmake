# SPDX-License-Identifier: GPL-3.0-or-later
# Both pages' layout, screen-reader names and tab order as one table each.
tessarin_add_test(page_layout_test SOURCES page_layout_test.cpp ../support/page_checks.h
                  ../support/program_pages.h ../support/caption_ink.h LIBS program SCREEN 1280x1024)
tessarin_add_test(setup_page_test SOURCES setup_page_test.cpp ../support/program_pages.h
                  ../support/dialog_answers.h LIBS program SCREEN 1280x1024)
tessarin_add_test(entry_page_test SOURCES entry_page_test.cpp ../support/program_pages.h
                  ../support/dialog_answers.h LIBS program SCREEN 1280x1024)
tessarin_add_test(known_stations_page_test SOURCES known_stations_page_test.cpp ../support/program_pages.h
                  ../support/dialog_answers.h LIBS program SCREEN 1280x1024)
tessarin_add_test(contact_list_test SOURCES contact_list_test.cpp LIBS program SCREEN 1280x1024)
tessarin_add_test(pasted_text_test SOURCES pasted_text_test.cpp ../support/program_pages.h
                  ../support/dialog_answers.h LIBS program SCREEN 1280x1024)
tessarin_add_test(long_text_test SOURCES long_text_test.cpp ../support/program_pages.h
                  ../support/dialog_answers.h LIBS program SCREEN 1024x768)
tessarin_add_test(page_look_test SOURCES page_look_test.cpp ../support/program_pages.h
                  ../support/dialog_answers.h LIBS program SCREEN 1280x1024)
tessarin_add_test(page_placement_test SOURCES page_placement_test.cpp
                  ../support/program_pages.h ../support/dialog_answers.h LIBS program SCREEN 1280x800 FONT_DPI 120)
# The entry page on two common screens, in a time zone far from UTC.
foreach(screen 1366x768 1024x600)
    tessarin_add_test(operating_screen_${screen} SOURCES operating_screen_test.cpp
                      ../support/program_pages.h ../support/dialog_answers.h
                      ../support/caption_ink.h LIBS program SCREEN ${screen})
    set_property(TEST operating_screen_${screen} APPEND PROPERTY ENVIRONMENT "TZ=Asia/Kathmandu")
    # Again on an X server with a window manager, whose frames are known only once shown.
    add_test(NAME operating_screen_wm_${screen}
             COMMAND ${TESSARIN_TESTS_ROOT}/support/run_on_xvfb.sh ${screen}x24
                     ${TESSARIN_TESTS_ROOT}/support/run_with_window_manager.sh
                     env QT_QPA_PLATFORM=xcb $<TARGET_FILE:operating_screen_${screen}>
                     pageFitsTheScreen smallerWindowScrolls)
    set_tests_properties(operating_screen_wm_${screen} PROPERTIES TIMEOUT 120
                         ENVIRONMENT "TZ=Asia/Kathmandu;LC_ALL=C.UTF-8")
endforeach()
tessarin_add_test(report_and_clock_test SOURCES report_and_clock_test.cpp ../support/dialog_answers.h
                  LIBS program)
tessarin_add_test(recovery_page_test SOURCES recovery_page_test.cpp
                  ../support/program_pages.h ../support/dialog_answers.h ../support/file_fixtures.h LIBS program TIMEOUT 300)
# Its cases that play another user or make a folder immutable, which only root can: a test of
# their own, which CTest counts as skipped where they cannot run.
add_test(NAME recovery_page_as_root COMMAND recovery_page_test --as-root)
get_test_property(recovery_page_test ENVIRONMENT recovery_page_environment)
set_tests_properties(recovery_page_as_root PROPERTIES
    TIMEOUT 120 SKIP_RETURN_CODE 77 ENVIRONMENT "${recovery_page_environment}")
# Runs on a real X server (Xvfb): there, drawing the error report needs descriptors of its own,
# which is what the descriptor limit takes away.
add_executable(save_faults_page_test ${CMAKE_CURRENT_LIST_DIR}/save_faults_page_test.cpp support/program_pages.h
               support/dialog_answers.h support/file_fixtures.h)
set_target_properties(save_faults_page_test PROPERTIES AUTOMOC ON)
target_include_directories(save_faults_page_test PRIVATE ${TESSARIN_TESTS_ROOT})
target_link_libraries(save_faults_page_test PRIVATE Qt6::Test program)
tessarin_reuse_test_headers(save_faults_page_test)
if(TESSARIN_SANITIZE)
    target_compile_definitions(save_faults_page_test PRIVATE TESSARIN_SANITIZE_BUILD)
endif()
add_test(NAME save_faults_page_test
         COMMAND ${TESSARIN_TESTS_ROOT}/support/run_on_xvfb.sh 1280x1024x24
                 env QT_QPA_PLATFORM=xcb $<TARGET_FILE:save_faults_page_test>)
set_tests_properties(save_faults_page_test PROPERTIES TIMEOUT 120
                     ENVIRONMENT "TZ=UTC;LC_ALL=C.UTF-8")
# The error report at the descriptor limit, a test of its own: skipped (77) under the sanitizers.
add_test(NAME save_faults_descriptor_limit_test
         COMMAND ${TESSARIN_TESTS_ROOT}/support/run_on_xvfb.sh 1280x1024x24
                 env QT_QPA_PLATFORM=xcb $<TARGET_FILE:save_faults_page_test> --descriptor-limit)
set_tests_properties(save_faults_descriptor_limit_test PROPERTIES TIMEOUT 120 SKIP_RETURN_CODE 77
                     ENVIRONMENT "TZ=UTC;LC_ALL=C.UTF-8")
# With a screen reader's plumbing: a real X server and a D-Bus session with the accessibility bus.
add_executable(contact_list_screen_reader_test
               ${CMAKE_CURRENT_LIST_DIR}/contact_list_screen_reader_test.cpp)
set_target_properties(contact_list_screen_reader_test PROPERTIES AUTOMOC ON)
target_link_libraries(contact_list_screen_reader_test PRIVATE Qt6::Test ui)
tessarin_reuse_test_headers(contact_list_screen_reader_test)
add_test(NAME contact_list_screen_reader_test
         COMMAND ${TESSARIN_TESTS_ROOT}/support/run_on_xvfb.sh 1280x1024x24
                 ${DBUS_RUN_SESSION} -- ${TESSARIN_TESTS_ROOT}/support/run_with_accessibility_bus.sh
                 env QT_QPA_PLATFORM=xcb $<TARGET_FILE:contact_list_screen_reader_test>)
set_tests_properties(contact_list_screen_reader_test PROPERTIES TIMEOUT 120
                     ENVIRONMENT "TZ=UTC;LC_ALL=C.UTF-8")
tessarin_add_test(keyboard_test SOURCES keyboard_test.cpp ../support/program_pages.h
                  ../support/dialog_answers.h LIBS program)
# The shortcuts again on a real X server, whose key bindings give line edits keys of their own.
add_test(NAME keyboard_shortcuts_x11
         COMMAND ${TESSARIN_TESTS_ROOT}/support/run_on_xvfb.sh 1280x1024x24
                 env QT_QPA_PLATFORM=xcb $<TARGET_FILE:keyboard_test> shortcutsWorkFromAnyField
                 turnKeyWorksFromAnyField)
set_tests_properties(keyboard_shortcuts_x11 PROPERTIES TIMEOUT 120
                     ENVIRONMENT "TZ=UTC;LC_ALL=C.UTF-8")
tessarin_add_test(screen_reader_test SOURCES screen_reader_test.cpp
                  ../support/program_pages.h ../support/dialog_answers.h LIBS program)
# The map's window on the real entry page.
tessarin_add_test(map_window_test SOURCES map_window_test.cpp ../support/program_pages.h LIBS program
                  SCREEN 1280x1024)
# Opened beside the page on an X server without a window manager, the keyboard left with the page.
add_test(NAME map_window_x11
         COMMAND ${TESSARIN_TESTS_ROOT}/support/run_on_xvfb.sh 1920x1080x24
                 env QT_QPA_PLATFORM=xcb $<TARGET_FILE:map_window_test>
                 theMapOpensBesideThePageAndLeavesItTheKeyboard)
set_tests_properties(map_window_x11 PROPERTIES TIMEOUT 120 ENVIRONMENT "TZ=UTC;LC_ALL=C.UTF-8")
# And under a window manager, which activates a window newly shown unless asked not to.
add_test(NAME map_window_wm
         COMMAND ${TESSARIN_TESTS_ROOT}/support/run_on_xvfb.sh 1280x1024x24
                 ${TESSARIN_TESTS_ROOT}/support/run_with_window_manager.sh
                 env QT_QPA_PLATFORM=xcb $<TARGET_FILE:map_window_test>
                 theMapOpensBesideThePageAndLeavesItTheKeyboard)
set_tests_properties(map_window_wm PROPERTIES TIMEOUT 120 ENVIRONMENT "TZ=UTC;LC_ALL=C.UTF-8")
# The score line and EXPORT on the real entry page; its files against tessarin-export's, in a
# time zone with summer time.
tessarin_add_test(score_export_page_test SOURCES score_export_page_test.cpp
    ../support/program_pages.h ../support/dialog_answers.h LIBS program export_commands)
set_tests_properties(score_export_page_test PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TZ=Europe/Sofia;LC_ALL=C.UTF-8")
tessarin_add_test(radio_page_test SOURCES radio_page_test.cpp ../support/program_pages.h
                  ../support/dialog_answers.h ../support/slow_radio.h ../support/hamlib_daemon.h ../support/heartbeat.h LIBS program
                  TIMEOUT 240)
# The entry page turning Hamlib's simulated rotator behind a rotctld the test starts.
tessarin_add_test(rotator_page_test SOURCES rotator_page_test.cpp ../support/program_pages.h
                  ../support/hamlib_daemon.h ../support/heartbeat.h LIBS program TIMEOUT 300)
# The entry page given a radio when the Hamlib found first cannot be used.
tessarin_add_test(radio_unusable_hamlib_test SOURCES radio_unusable_hamlib_test.cpp
                  ../support/program_pages.h ../support/dialog_answers.h LIBS program)
add_dependencies(radio_unusable_hamlib_test hamlib_stand_in)
set_property(TEST radio_unusable_hamlib_test APPEND PROPERTY ENVIRONMENT
             "LD_LIBRARY_PATH=$<TARGET_FILE_DIR:hamlib_stand_in>")
# Correcting the log on the real pages from the keyboard: Ctrl+L, the edit dialog, Delete and its
# question, the struck-out line, OPEN… with Ctrl+O.
tessarin_add_test(correction_page_test SOURCES correction_page_test.cpp ../support/program_pages.h
                  ../support/dialog_answers.h ../support/file_fixtures.h LIBS program SCREEN 1280x1024)
# The real program with --wsjtx and WSJT-X's datagrams on the loopback, a killed run included.
tessarin_add_test(wsjtx_page_test SOURCES wsjtx_page_test.cpp ../support/program_pages.h
                  ../support/dialog_answers.h ../support/wsjtx_datagrams.h
                  ../support/file_fixtures.h LIBS program SCREEN 1280x1024 TIMEOUT 300)
# The entry page sending CW through a real cwdaemon on the loopback (null device, no sound),
# and through the radio's own keyer behind rigctld.
tessarin_add_test(keyer_page_test SOURCES keyer_page_test.cpp ../support/program_pages.h
                  ../support/dialog_answers.h ../support/hamlib_daemon.h LIBS program
                  SCREEN 1280x1024 TIMEOUT 180)
# A multi-band entry on the real pages: the contest rules chosen, SER NO per band, worked before.
tessarin_add_test(band_entry_page_test SOURCES band_entry_page_test.cpp ../support/program_pages.h
                  ../support/dialog_answers.h ../support/hamlib_daemon.h LIBS program SCREEN 1280x1024
                  TIMEOUT 120)
