#pragma once
// The whole program run in-process on an in-memory console, in a fresh temporary directory.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "console/keyboard.hpp"
#include "console/keys.hpp"
#include "console/memory_console.hpp"
#include "console/screen.hpp"
#include "shell/backdrop.hpp"
#include "shell/program.hpp"
#include "support/working_directory.hpp"

namespace wordlark::testing {

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Single operations can be called directly too; runProgram starts afresh anyway.
        setConsoleBackend(&console);
        resetScreen();
        resetKeyboard();
        forgetBackground();
    }

    void TearDown() override {
        setConsoleBackend(nullptr);
    }

    RunOutcome run() {
        const RunOutcome outcome = runProgram(console);
        setConsoleBackend(&console);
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

    MemoryConsole console;

private:
    TemporaryWorkingDirectory directory_;
};

}  // namespace wordlark::testing
