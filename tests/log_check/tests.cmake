# SPDX-License-Identifier: GPL-3.0-or-later
tessarin_add_test(log_check_test SOURCES log_check_test.cpp LIBS log_check local_time
                  known_stations)
target_compile_definitions(log_check_test PRIVATE
    TESSARIN_CONTEST_LOGS="${TESSARIN_TESTS_ROOT}/fixtures/contest-logs")
