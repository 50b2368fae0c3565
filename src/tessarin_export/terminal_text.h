// SPDX-License-Identifier: GPL-3.0-or-later
// What tessarin-export writes to the terminal, line by line as the terminal may show it: a log
// or a picture named with an escape sequence, a bidirectional override or a line separator
// names it with "?" in their place, whichever message carries the name.
#pragma once

#include <ostream>
#include <streambuf>
#include <string>

namespace tessarin {

// An output stream onto `terminal` that writes each line through PrintableText.
class TerminalStream : public std::ostream {
public:
    explicit TerminalStream(std::ostream& terminal);
    ~TerminalStream() override;

private:
    class Lines : public std::streambuf {
    public:
        explicit Lines(std::ostream& terminal) : terminal_(terminal) {}
        // What the terminal has been given; a line is given only whole, or at the end.
        int sync() override;
        void finish();

    protected:
        int_type overflow(int_type c) override;
        std::streamsize xsputn(const char* text, std::streamsize count) override;

    private:
        void endLine();

        std::ostream& terminal_;
        std::string line_;
    };

    Lines lines_;
};

} // namespace tessarin
