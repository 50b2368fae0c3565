# SPDX-License-Identifier: GPL-3.0-or-later
# The export of the open log without widgets: instants, files per band, what is never replaced.
tessarin_add_test(export_plan_test SOURCES export_plan_test.cpp ../support/file_fixtures.h LIBS export_plan)
