/*
 * Works out from the environment whether history is kept and in which file, without touching the
 * file system. The two answers are independent: file can be set while kept is false.
 */
#include "storage/history_place.hpp"

#include <string_view>

namespace wordlark {

namespace {

std::optional<std::filesystem::path> stateDirectory(const EnvironmentLookup& environment) {
    const char* state = environment("XDG_STATE_HOME");
    // An empty value makes an empty path, which is not absolute, so HOME decides.
    if (state != nullptr && std::filesystem::path(state).is_absolute()) {
        return std::filesystem::path(state);
    }
    const char* home = environment("HOME");
    if (home == nullptr || *home == '\0') {
        return std::nullopt;
    }
    return std::filesystem::path(home) / ".local" / "state";
}

}  // namespace

HistoryPlace historyPlace(const EnvironmentLookup& environment) {
    const char* setting = environment("WORDLARK_HISTORY");
    HistoryPlace place;
    // Only the exact text "off" counts; "OFF" or an empty value keeps the history.
    place.kept = setting == nullptr || std::string_view(setting) != "off";
    if (const std::optional<std::filesystem::path> directory = stateDirectory(environment)) {
        place.file = *directory / "wordlark" / "history.tsv";
    }
    return place;
}

}  // namespace wordlark
