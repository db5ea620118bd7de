#pragma once
// The whole program run in-process on an in-memory console, in a fresh temporary directory.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "app/program.hpp"
#include "console/console.hpp"
#include "console/key.hpp"
#include "files/scratch_files.hpp"
#include "support/memory_console.hpp"
#include "support/working_directory.hpp"
#include "ui/backdrop.hpp"
#include "ui/frame.hpp"

namespace wordlark::testing {

class ProgramTest : public ::testing::Test {
protected:
    RunOutcome run() {
        const RunOutcome outcome =
            runProgram(console, scratch, codePage437(), {nullptr, {}, namedEncoding});
        EXPECT_TRUE(console.scriptDone()) << "keys left over in the script";
        return outcome;
    }

    // Esc in the main menu: the program ends.
    MemoryConsole& quitFromMenu() { return console.type(keyEsc); }

    static void writeFile(const std::string& name, std::string_view bytes) {
        testing::writeFile(name, bytes);
    }
    static std::string readFile(const std::string& name) { return testing::readFile(name); }

    static bool exists(const std::string& name) { return std::filesystem::exists(name); }

    const std::filesystem::path& directory() const { return directory_.path(); }

    static std::string row(const ScreenShot& shot, int r, int first = 1, int last = 80) {
        return rowText(shot.page, r, first, last);
    }
    static int colour(const ScreenShot& shot, int r, int c) { return attributeAt(shot.page, r, c); }
    const ScreenShot& shot(std::size_t index) const { return console.snapshots().at(index); }
    // The text of the notice on the screen (ui/notice.hpp), its rows joined by blanks.
    static std::string noticeText(const ScreenShot& shot) {
        constexpr int frameColumn = 9;
        const std::string side(boxVertical);
        std::string text;
        for (int r = 12; r < 25 && row(shot, r, frameColumn, frameColumn) == side; ++r) {
            std::string line = row(shot, r, frameColumn + 2, frameColumn + 62);
            line.erase(line.find_last_not_of(' ') + 1);
            text += (text.empty() ? "" : " ") + line;
        }
        return text;
    }

    MemoryConsole console;
    // What the run's --codepage named, when a test names one.
    std::optional<TextEncoding> namedEncoding;
    // For the tests of single operations: the console and backdrop they run on.
    Console program{console};
    Backdrop backdrop;

private:
    TemporaryWorkingDirectory directory_;

protected:
    // Taken in the test's directory once it is the current one, as a run takes it in its own.
    ScratchPlace scratch{privateScratchBase()};
};

}  // namespace wordlark::testing
