# SPDX-License-Identifier: GPL-3.0-or-later
# The radio: its rules without a radio, then the entry page following Hamlib's simulated radio
# behind a rigctld that the test starts on the loopback.
tessarin_add_test(radio_test SOURCES radio_test.cpp ../support/file_fixtures.h ../support/slow_radio.h
                  LIBS radio Qt6::Core)
# Its case of a port seen by another user plays "nobody", which only root can: a test of its own,
# which CTest counts as skipped where it cannot run.
add_test(NAME radio_as_other_user COMMAND radio_test --as-other-user)
get_test_property(radio_test ENVIRONMENT radio_environment)
set_tests_properties(radio_as_other_user PROPERTIES
    TIMEOUT 60 SKIP_RETURN_CODE 77 ENVIRONMENT "${radio_environment}")
# The rotator's rules without a rotator.
tessarin_add_test(rotator_test SOURCES rotator_test.cpp LIBS radio Qt6::Core)
# radio/ compiles against Hamlib's public interface alone: a copy of Hamlib's header with the
# members of the rig's state taken out.
find_path(TESSARIN_HAMLIB_INCLUDE_DIR hamlib/rig.h REQUIRED)
add_test(NAME radio_public_hamlib
         COMMAND ${CMAKE_COMMAND} -D COMPILER=${CMAKE_CXX_COMPILER}
                 -D HAMLIB_INCLUDE_DIR=${TESSARIN_HAMLIB_INCLUDE_DIR}
                 -D RADIO_DIR=${TESSARIN_SOURCE_ROOT}/radio -D SOURCE_ROOT=${TESSARIN_SOURCE_ROOT}
                 -D SCRATCH_DIR=${CMAKE_CURRENT_BINARY_DIR}/radio-public-hamlib
                 -P ${CMAKE_CURRENT_LIST_DIR}/check_radio_public_hamlib.cmake)
set_tests_properties(radio_public_hamlib PROPERTIES TIMEOUT 120)
