// SPDX-License-Identifier: GPL-3.0-or-later
// The main of a test program with a part that plays another user: run plainly, the cases any
// user can run; run with --as-other-user first, the part played by "nobody" for root, which
// exits 77 (CTest's skip) when not run as root, so that no case skips inside a Passed run.
#pragma once

#include <QTest>
#include <cstdio>
#include <string_view>
#include <unistd.h>

namespace tessarin::testing {

template <typename AnyUserTest, typename OtherUserTest>
int RunWithOtherUserPart(int argc, char** argv) {
    if (argc > 1 && std::string_view(argv[1]) == "--as-other-user") {
        argv[1] = argv[0];
        ++argv;
        --argc;
        if (::geteuid() != 0) {
            std::puts("SKIP: playing another user takes root");
            return 77;
        }
        OtherUserTest test;
        return QTest::qExec(&test, argc, argv);
    }
    AnyUserTest test;
    return QTest::qExec(&test, argc, argv);
}

} // namespace tessarin::testing
