# SPDX-License-Identifier: GPL-3.0-or-later
tessarin_add_test(conlog_test SOURCES conlog_test.cpp ../support/log_fixture.h ../support/file_fixtures.h LIBS conlog durable_files)
# conlog.txt read back as the export and the check read it.
tessarin_add_test(conlog_read_back_test SOURCES conlog_read_back_test.cpp
                  ../support/contest_file_reading.h LIBS conlog formats)
