// SPDX-License-Identifier: GPL-3.0-or-later
// The program's entry point; everything it starts is in program.h, where the tests start it too.
#include "tessarin/program.h"

int main(int argc, char* argv[]) {
    return tessarin::RunProgram(argc, argv);
}
