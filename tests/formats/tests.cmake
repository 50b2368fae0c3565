# SPDX-License-Identifier: GPL-3.0-or-later
# The rate on the score line over tables of stamps.
tessarin_add_test(contact_rate_test SOURCES contact_rate_test.cpp LIBS formats)
tessarin_add_test(formats_test SOURCES formats_test.cpp LIBS conlog formats durable_files)
target_compile_definitions(formats_test PRIVATE
    TESSARIN_CONTEST_LOGS="${TESSARIN_TESTS_ROOT}/fixtures/contest-logs")
