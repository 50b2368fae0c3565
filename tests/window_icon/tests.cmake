# SPDX-License-Identifier: GPL-3.0-or-later
# The icon the window manager receives from the real program, every size, pixel for pixel within
# the rounding of another processor's rasteriser; and the libraries the program loads with a radio
# named and without.
add_library(icon_pixels STATIC ${CMAKE_CURRENT_LIST_DIR}/icon_compare/icon_pixels.cpp)
add_executable(icon_compare ${CMAKE_CURRENT_LIST_DIR}/icon_compare/main.cpp)
target_link_libraries(icon_compare PRIVATE icon_pixels)
tessarin_add_test(icon_compare_test SOURCES icon_compare_test.cpp LIBS icon_pixels Qt6::Core)
target_compile_definitions(icon_compare_test PRIVATE
    TESSARIN_ICON_FIXTURE="${TESSARIN_TESTS_ROOT}/fixtures/window_icon_property.txt.gz")
add_test(NAME window_icon_program
         COMMAND ${TESSARIN_TESTS_ROOT}/support/run_on_xvfb.sh 1280x800x24
                 ${CMAKE_CURRENT_LIST_DIR}/check_window_icon.sh $<TARGET_FILE:tessarin>
                 ${TESSARIN_TESTS_ROOT}/fixtures/window_icon_property.txt.gz
                 $<TARGET_FILE:icon_compare>)
set_tests_properties(window_icon_program PROPERTIES TIMEOUT 90)
