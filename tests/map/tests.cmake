# SPDX-License-Identifier: GPL-3.0-or-later
# The map without a picture: projection, view, grid, content and summary.
tessarin_add_test(map_test SOURCES map_test.cpp LIBS map)
