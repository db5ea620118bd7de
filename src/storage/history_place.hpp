#pragma once
// Where the history of tests is kept: in the user's state directory, never in the test
// directory.

#include <filesystem>
#include <functional>
#include <optional>

namespace wordlark {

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
