// SPDX-License-Identifier: GPL-3.0-or-later
#include "tessarin_export/terminal_text.h"

#include "core/text_pieces.h"

namespace tessarin {

TerminalStream::TerminalStream(std::ostream& terminal) : std::ostream(nullptr), lines_(terminal) {
    rdbuf(&lines_);
}

TerminalStream::~TerminalStream() {
    lines_.finish();
}

int TerminalStream::Lines::sync() {
    terminal_.flush();
    return terminal_ ? 0 : -1;
}

void TerminalStream::Lines::finish() {
    terminal_ << PrintableText(line_);
    line_.clear();
    terminal_.flush();
}

TerminalStream::Lines::int_type TerminalStream::Lines::overflow(int_type c) {
    if (traits_type::eq_int_type(c, traits_type::eof()))
        return traits_type::not_eof(c);
    if (traits_type::to_char_type(c) == '\n')
        endLine();
    else
        line_ += traits_type::to_char_type(c);
    return c;
}

std::streamsize TerminalStream::Lines::xsputn(const char* text, std::streamsize count) {
    for (std::streamsize i = 0; i < count; ++i) {
        if (text[i] == '\n')
            endLine();
        else
            line_ += text[i];
    }
    return count;
}

// A line is written whole, so a character cut between two writes is judged whole.
void TerminalStream::Lines::endLine() {
    terminal_ << PrintableText(line_) << '\n';
    line_.clear();
}

} // namespace tessarin
