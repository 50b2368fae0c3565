// SPDX-License-Identifier: GPL-3.0-or-later
// A library under Hamlib's shared object name that holds none of Hamlib's functions, as a broken
// or foreign installation would: the program that meets it must refuse the radio with a message.
extern "C" int tessarin_hamlib_stand_in() {
    return 0;
}
