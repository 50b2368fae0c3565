# SPDX-License-Identifier: GPL-3.0-or-later
tessarin_add_test(core_test SOURCES core_test.cpp ../support/log_fixture.h LIBS core)
