# SPDX-License-Identifier: GPL-3.0-or-later
# The entry row's rules, as views of the row for each action, without a widget or an application.
# A nearly full recovery copy (56 MiB) reopened takes 25 s under the sanitizers.
tessarin_add_test(entry_row_test SOURCES entry_row_test.cpp ../support/log_fixture.h ../support/file_fixtures.h
                  ../support/recovery_fixture.h LIBS presentation TIMEOUT 240)
# EXPORT of the open log as the dialog is shown it and as it is written, without a widget.
tessarin_add_test(export_offer_test SOURCES export_offer_test.cpp ../support/log_fixture.h ../support/file_fixtures.h
                  LIBS presentation)
# The reopen question's words for each copy start-up can meet, without widgets.
tessarin_add_test(reopen_question_test SOURCES reopen_question_test.cpp ../support/file_fixtures.h
                  LIBS presentation)
tessarin_add_test(station_hints_test SOURCES station_hints_test.cpp LIBS presentation)
# The entry row following the radio, step by step, without a widget or an application.
tessarin_add_test(radio_row_test SOURCES radio_row_test.cpp LIBS presentation)
# What a field takes of a text typed, pasted or dropped into it, without a widget.
tessarin_add_test(field_content_test SOURCES field_content_test.cpp LIBS presentation)
# What BEGIN takes of the set-up page's fields, without a widget.
tessarin_add_test(setup_form_test SOURCES setup_form_test.cpp LIBS presentation)
# Correcting the log: edits, strike-outs, the copy's journal, a saved log opened and the earlier
# log kept, without a widget.
tessarin_add_test(correction_test SOURCES correction_test.cpp ../support/file_fixtures.h
                  LIBS presentation)
target_compile_definitions(correction_test PRIVATE
    TESSARIN_CONTEST_LOGS="${TESSARIN_TESTS_ROOT}/fixtures/contest-logs")
