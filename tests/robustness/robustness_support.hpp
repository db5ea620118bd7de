#pragma once
// What the robustness tests look at after a run: the menu on screen, the files of the
// directory byte for byte, and the file size cap that makes writes fail as on a full disk.

#include <filesystem>
#include <map>
#include <string>

#include "support/memory_console.hpp"
#include "support/file_size_cap.hpp"
#include "support/working_directory.hpp"

namespace wordlark::testing {

// The main menu, back with "Run Test" highlighted: a screen the user can act on.
inline bool showsMainMenu(const ScreenShot& shot) {
    return rowText(shot.page, 10, 32, 49) == " Run Test         " &&
           attributeAt(shot.page, 10, 32) == 0x1F;
}

inline const std::string directoryMarker = "<directory>";

// Every entry of the current directory with its bytes, the two scratch files aside, which the
// commands rewrite by design. A temporary file left behind shows up here too.
inline std::map<std::string, std::string> directoryState() {
    std::map<std::string, std::string> state;
    for (const auto& entry : std::filesystem::directory_iterator(".")) {
        const std::string name = entry.path().filename().string();
        if (name == "NAUKA.TMP" || name == "LST_FILE.TMP") {
            continue;
        }
        state[name] = entry.is_directory() ? directoryMarker : readFile(name);
    }
    return state;
}

inline bool holdsTemporaryFile() {
    for (const auto& entry : std::filesystem::directory_iterator(".")) {
        if (entry.path().filename().string().starts_with(".wordlark-")) {
            return true;
        }
    }
    return false;
}

inline const std::string diskFullStop = "Disk full in module WORDLARK at address ";

}  // namespace wordlark::testing
