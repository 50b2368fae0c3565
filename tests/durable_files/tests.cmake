# SPDX-License-Identifier: GPL-3.0-or-later
tessarin_add_test(safe_replace_test SOURCES safe_replace_test.cpp ../support/file_fixtures.h LIBS durable_files program)
# Its cases that play another user, hold a save halfway or make a folder append-only, which only
# root can: a test of their own, which CTest counts as skipped where they cannot run.
add_test(NAME safe_replace_as_root COMMAND safe_replace_test --as-root)
get_test_property(safe_replace_test ENVIRONMENT safe_replace_environment)
set_tests_properties(safe_replace_as_root PROPERTIES
    TIMEOUT 120 SKIP_RETURN_CODE 77 ENVIRONMENT "${safe_replace_environment}")
