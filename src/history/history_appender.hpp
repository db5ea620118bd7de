#pragma once
// The writer of the history file. Each line goes to the file in one write(2) on a descriptor
// opened with O_APPEND, so that a line is on disk as soon as it is appended (a kill loses
// nothing written) and the lines of two programs appending at once never mix.
//
// The history is used only when it is a regular file of the user's; a symbolic link of the
// user's to one, as dotfile managers make, is followed. A FIFO, a device or a directory planted
// there is never written or read, and never blocks the program.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace wordlark {

class HistoryAppender {
public:
    // Nothing is made before the first line: a run that takes no test leaves no trace.
    explicit HistoryAppender(std::filesystem::path file);
    ~HistoryAppender();
    HistoryAppender(const HistoryAppender&) = delete;
    HistoryAppender& operator=(const HistoryAppender&) = delete;

    // The first line makes the missing directories (mode 0700) and the file (mode 0600). After
    // a failure nothing more is written and the failure is kept: a history must never stop a
    // test. A file whose last line was cut short (a full disk) gets a line end first, so that
    // the cut line stays a line of its own, which reading passes over.
    void append(std::string_view line);

    // What went wrong, as "PATH: reason", for the notice at the end of the run.
    const std::optional<std::string>& problem() const { return problem_; }

private:
    bool openedFile();

    std::filesystem::path file_;
    int descriptor_ = -1;
    bool lineEndDue_ = false;  // the file ended inside a line when it was opened
    std::optional<std::string> problem_;
};

struct OpenedHistory {
    int descriptor = -1;  // none when the file is missing or refused
    std::optional<std::string> problem;  // "PATH: reason", when it was refused or failed
};

// Opens the history file with the open(2) flags given, without waiting (a FIFO never blocks the
// open), and keeps it only when it is a regular file of the user's. With O_CREAT a missing file
// is made with mode 0600, but never through a link that points nowhere. Missing, and opened to
// read, it is neither a descriptor nor a problem.
OpenedHistory openHistoryFile(const std::filesystem::path& file, int flags);

// Where the history of tests is kept: in the user's state directory, never in the test
// directory.

// Looks up an environment variable; null when it is not set.
using EnvironmentLookup = std::function<const char*(const char*)>;

struct HistoryPlace {
    bool kept = true;  // false when WORDLARK_HISTORY is "off"
    // $XDG_STATE_HOME/wordlark/history.tsv, or ~/.local/state/wordlark/history.tsv when
    // XDG_STATE_HOME is unset, empty or relative (as the XDG base directories have it); empty
    // when HOME is not set either.
    std::filesystem::path file;
};

HistoryPlace historyPlace(const EnvironmentLookup& environment);

}  // namespace wordlark
