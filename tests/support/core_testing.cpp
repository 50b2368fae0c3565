// SPDX-License-Identifier: GPL-3.0-or-later
// Nothing of its own: the library carries the precompiled headers of the tests without widgets.
