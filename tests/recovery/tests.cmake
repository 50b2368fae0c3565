# SPDX-License-Identifier: GPL-3.0-or-later
tessarin_add_test(recovery_copy_test SOURCES recovery_copy_test.cpp ../support/file_fixtures.h ../support/recovery_fixture.h LIBS session
                  TIMEOUT 300)
# The kill tests carry the label "slow" (ctest -LE slow leaves them out). Their default rounds are
# those ./test.sh runs; TESSARIN_KILL_ROUNDS and TESSARIN_PAGE_KILL_ROUNDS set more for a soak.
set_tests_properties(recovery_copy_test PROPERTIES LABELS slow)
# Its case that fills a file system of its own, which only root can mount: a test of its own,
# which CTest counts as skipped where it cannot run.
add_test(NAME recovery_copy_as_root COMMAND recovery_copy_test --as-root)
get_test_property(recovery_copy_test ENVIRONMENT recovery_copy_environment)
set_tests_properties(recovery_copy_as_root PROPERTIES
    TIMEOUT 120 SKIP_RETURN_CODE 77 ENVIRONMENT "${recovery_copy_environment}")
tessarin_add_test(recovery_attack_test SOURCES recovery_attack_test.cpp ../support/file_fixtures.h ../support/recovery_fixture.h
                  LIBS recovery TIMEOUT 400)
# Its attacks by another user play "nobody", which only root can: run as anyone else, CTest
# counts them as skipped.
add_test(NAME recovery_attack_as_other_user COMMAND recovery_attack_test --as-other-user)
set_tests_properties(recovery_attack_as_other_user PROPERTIES
    TIMEOUT 300 SKIP_RETURN_CODE 77 ENVIRONMENT "TZ=UTC;LC_ALL=C.UTF-8")
# A copy grows the moment the reader has looked at its size: the test sees the reader's fstat().
target_link_options(recovery_attack_test PRIVATE -Wl,--wrap=fstat)
# The pages killed at random moments and recovered: a driver program runs both pages as the
# program wires them, and the test starts it, kills it and starts it again to recover.
add_executable(recovery_driver ${CMAKE_CURRENT_LIST_DIR}/recovery_driver.cpp support/program_pages.h
               support/dialog_answers.h)
set_target_properties(recovery_driver PROPERTIES AUTOMOC ON)
target_include_directories(recovery_driver PRIVATE ${TESSARIN_TESTS_ROOT})
target_link_libraries(recovery_driver PRIVATE Qt6::Test program)
tessarin_reuse_test_headers(recovery_driver)
# The driver sees the program's syncs, to tell what a power cut would keep.
target_link_options(recovery_driver PRIVATE -Wl,--wrap=fsync -Wl,--wrap=fdatasync)
tessarin_add_test(recovery_kill_test SOURCES recovery_kill_test.cpp ../support/file_fixtures.h LIBS recovery Qt6::Core TIMEOUT 600)
add_dependencies(recovery_kill_test recovery_driver)
set_tests_properties(recovery_kill_test PROPERTIES LABELS slow)
target_compile_definitions(recovery_kill_test PRIVATE
    TESSARIN_RECOVERY_DRIVER="$<TARGET_FILE:recovery_driver>")
if(TESSARIN_SANITIZE)
    # Every run of the driver starts far slower there: fewer rounds keep the test's time.
    target_compile_definitions(recovery_kill_test PRIVATE TESSARIN_SANITIZE_BUILD)
endif()
