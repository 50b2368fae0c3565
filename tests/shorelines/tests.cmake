# SPDX-License-Identifier: GPL-3.0-or-later
# Coastlines and borders from Debian's GSHHG data through the netCDF library.
tessarin_add_test(shorelines_test SOURCES shorelines_test.cpp LIBS shorelines)
