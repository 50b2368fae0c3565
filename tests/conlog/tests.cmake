# SPDX-License-Identifier: GPL-3.0-or-later
tessarin_add_test(conlog_test SOURCES conlog_test.cpp ../support/log_fixture.h ../support/file_fixtures.h LIBS conlog durable_files)
