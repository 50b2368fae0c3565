# SPDX-License-Identifier: GPL-3.0-or-later
# The contest formats, a test program for each header: the rules as tables, the score line, and
# the three files, with a real contest log typed back.
# The rate on the score line over tables of stamps.
tessarin_add_test(contact_rate_test SOURCES contact_rate_test.cpp LIBS conlog formats)
tessarin_add_test(locator_test SOURCES locator_test.cpp ../support/contest_file_reading.h
                  LIBS conlog formats)
tessarin_add_test(band_test SOURCES band_test.cpp ../support/contest_file_reading.h LIBS conlog formats)
tessarin_add_test(exchange_test SOURCES exchange_test.cpp ../support/contest_file_reading.h
                  LIBS conlog formats)
tessarin_add_test(civil_time_test SOURCES civil_time_test.cpp ../support/contest_file_reading.h
                  LIBS conlog formats)
tessarin_add_test(log_score_test SOURCES log_score_test.cpp ../support/contest_file_reading.h
                  LIBS conlog formats)
tessarin_add_test(contest_files_test SOURCES contest_files_test.cpp
                  ../support/contest_file_reading.h LIBS conlog formats durable_files)
target_compile_definitions(contest_files_test PRIVATE
    TESSARIN_CONTEST_LOGS="${TESSARIN_TESTS_ROOT}/fixtures/contest-logs")
