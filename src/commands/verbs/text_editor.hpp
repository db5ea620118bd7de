#pragma once
// The user's own text editor on a private temporary file.

#include <string>
#include <string_view>

namespace wordlark {

// A file holding `contents` that only its owner may read, in $TMPDIR (else /tmp), removed when
// dropped unless kept. Throws VerbFailure naming it when it cannot be written whole.
class PrivateTemporaryFile {
public:
    PrivateTemporaryFile(std::string_view suffix, std::string_view contents);
    ~PrivateTemporaryFile();
    PrivateTemporaryFile(const PrivateTemporaryFile&) = delete;
    PrivateTemporaryFile& operator=(const PrivateTemporaryFile&) = delete;

    const std::string& path() const { return path_; }
    // Left on disk when dropped: it holds what the user is told to find there.
    void keep() { kept_ = true; }

private:
    std::string path_;
    bool kept_ = false;
};

struct EditorEnd {
    int status = 0;  // the editor's exit status; 128 + the signal's number when one ended it
    // A signal from outside that ended the edit: the program is to end as that signal would,
    // once it has dealt with the edited text. 0 when none came.
    int endingSignal = 0;
};

// $VISUAL, else $EDITOR, else vi, run by the shell as git runs it, so that "code --wait" works
// (as the last command of the shell, which the editor replaces); the editor gets the terminal
// the program has. A signal from outside that would end the
// program (SIGTERM, SIGHUP, ...) while the editor runs is passed on to the editor, which is
// waited for a few seconds, then killed. Throws VerbFailure when it cannot be started.
EditorEnd runTextEditor(const std::string& path);

// A yes-or-no question asked on the controlling terminal, whatever standard input is.

// Writes `question` to /dev/tty and reads the answer line there. An answer beginning with "y" or
// "n" in either case decides, any other is `byDefault`; the end of input or no terminal is no.
bool askOnTerminal(std::string_view question, bool byDefault);

}  // namespace wordlark
