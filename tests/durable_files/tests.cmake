# SPDX-License-Identifier: GPL-3.0-or-later
tessarin_add_test(safe_replace_test SOURCES safe_replace_test.cpp ../support/file_fixtures.h LIBS durable_files program)
# It plays another user, which only root can: run as anyone else, CTest counts it as skipped.
set_tests_properties(safe_replace_test PROPERTIES SKIP_RETURN_CODE 77)
