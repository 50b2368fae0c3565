// SPDX-License-Identifier: GPL-3.0-or-later
// The page tests' fixture, compiled with its moc once for every test program that uses it.
#include "support/page_test_fixture.h"
