# SPDX-License-Identifier: GPL-3.0-or-later
# The two set-up commands: run.sh installs what the program needs and builds both programs,
# test.sh installs the tests' tools as well.
add_test(NAME setup_package_lists
         COMMAND ${CMAKE_COMMAND} -D SOURCE_DIR=${PROJECT_SOURCE_DIR}
                 -P ${CMAKE_CURRENT_LIST_DIR}/check_package_lists.cmake)
