#pragma once
// The terminal on standard output, even when standard output goes elsewhere: a script that
// runs `p=$(wordlark test NAME)` takes the drill on the terminal and only the final percentage
// in its variable.

namespace wordlark {

class BorrowedTerminal {
public:
    // When standard input is a terminal and standard output is not, puts the controlling
    // terminal on standard output until the destructor gives the old one back.
    BorrowedTerminal();
    ~BorrowedTerminal();
    BorrowedTerminal(const BorrowedTerminal&) = delete;
    BorrowedTerminal& operator=(const BorrowedTerminal&) = delete;

    // Standard input and output are now both the terminal.
    bool ready() const;

private:
    int savedOutput_ = -1;
};

}  // namespace wordlark
