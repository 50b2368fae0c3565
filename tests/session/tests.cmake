# SPDX-License-Identifier: GPL-3.0-or-later
tessarin_add_test(session_test SOURCES session_test.cpp ../support/log_fixture.h ../support/file_fixtures.h LIBS session)
tessarin_add_test(model_test SOURCES model_test.cpp ../support/file_fixtures.h LIBS session TIMEOUT 600)
tessarin_add_test(contest_rules_test SOURCES contest_rules_test.cpp ../support/log_fixture.h ../support/file_fixtures.h LIBS session presentation)
