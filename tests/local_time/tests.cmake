# SPDX-License-Identifier: GPL-3.0-or-later
# The page's clock stamps read back by the export: local times into UTC under Olson names, POSIX
# TZ values and UTC (each case sets its own zone), and every locale's stamp read back.
tessarin_add_test(local_time_test SOURCES local_time_test.cpp LIBS local_time)
