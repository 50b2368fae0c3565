# SPDX-License-Identifier: GPL-3.0-or-later
# The keyer's rules without a keyer: macros, messages, options, cwdaemon's requests, the line.
tessarin_add_test(keyer_rules_test SOURCES keyer_rules_test.cpp LIBS keyer Qt6::Core)
