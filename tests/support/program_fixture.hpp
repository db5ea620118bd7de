#pragma once
// The whole program run in-process on an in-memory console, in a fresh temporary directory.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "console/keyboard.hpp"
#include "console/keys.hpp"
#include "console/memory_console.hpp"
#include "console/screen.hpp"
#include "shell/backdrop.hpp"
#include "shell/program.hpp"

namespace wordlark::testing {

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = std::filesystem::current_path();
        std::string pattern = (std::filesystem::temp_directory_path() / "wordlark-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        directory_ = pattern;
        std::filesystem::current_path(directory_);
        // Single operations can be called directly too; runProgram starts afresh anyway.
        setConsoleBackend(&console);
        resetScreen();
        resetKeyboard();
        forgetBackground();
    }

    void TearDown() override {
        setConsoleBackend(nullptr);
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(directory_);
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
        std::ofstream out(name, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    static std::string readFile(const std::string& name) {
        std::ifstream in(name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    static bool exists(const std::string& name) { return std::filesystem::exists(name); }

    const std::filesystem::path& directory() const { return directory_; }

    static std::string row(const ScreenShot& shot, int r, int first = 1, int last = 80) {
        return rowText(shot.page, r, first, last);
    }
    static int colour(const ScreenShot& shot, int r, int c) { return attributeAt(shot.page, r, c); }
    const ScreenShot& shot(std::size_t index) const { return console.snapshots().at(index); }

    MemoryConsole console;

private:
    std::filesystem::path previous_;
    std::filesystem::path directory_;
};

}  // namespace wordlark::testing
