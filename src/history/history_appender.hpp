#pragma once
// The writer of the history file. Each line goes to the file in one write(2) on a descriptor
// opened with O_APPEND, so that a line is on disk as soon as it is appended (a kill loses
// nothing written) and the lines of two programs appending at once never mix.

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
    // test.
    void append(std::string_view line);

    // What went wrong, as "PATH: reason", for the notice at the end of the run.
    const std::optional<std::string>& problem() const { return problem_; }

private:
    bool openedFile();

    std::filesystem::path file_;
    int descriptor_ = -1;
    std::optional<std::string> problem_;
};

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
