# SPDX-License-Identifier: GPL-3.0-or-later
# The user's settings on real files; another user's link or file, played by "nobody", only as
# root: run as anyone else, CTest counts that part as skipped.
tessarin_add_test(user_settings_test SOURCES user_settings_test.cpp ../support/file_fixtures.h
                  LIBS user_settings)
add_test(NAME user_settings_as_other_user COMMAND user_settings_test --as-other-user)
set_tests_properties(user_settings_as_other_user PROPERTIES SKIP_RETURN_CODE 77)
