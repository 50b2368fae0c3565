# SPDX-License-Identifier: GPL-3.0-or-later
# WSJT-X's messages as its protocol describes them, and what the log takes of them, without a
# socket or a widget.
tessarin_add_test(wsjtx_message_test SOURCES wsjtx_message_test.cpp ../support/wsjtx_datagrams.h
                  LIBS wsjtx)
tessarin_add_test(wsjtx_contact_test SOURCES wsjtx_contact_test.cpp LIBS wsjtx)
