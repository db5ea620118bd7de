#pragma once
// The whole program on a pseudo-terminal in a scratch working directory, with what the tests of
// its commands share: keys, waiting for screens, the bytes of its files, and its end.

#include <gtest/gtest.h>
#include <termios.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/pty_screens.hpp"
#include "support/pty_session.hpp"
#include "support/pty_workspace.hpp"
#include "support/working_directory.hpp"

namespace wordlark::testing {

inline const std::string up = "\x1b[A";
inline const std::string down = "\x1b[B";
inline const std::string enter = "\r";
inline const std::string esc = "\x1b";

// A row's text without the blanks after its last character.
inline std::string rowText(const PtySession& session, int row) {
    std::string text = session.text(row);
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

inline ::testing::AssertionResult endedWithStatus(const std::optional<ExitResult>& result,
                                                  int status) {
    if (!result) {
        return ::testing::AssertionFailure() << "the program did not end";
    }
    if (result->signalled) {
        return ::testing::AssertionFailure() << "ended by signal " << result->status;
    }
    if (result->status != status) {
        return ::testing::AssertionFailure() << "exit status " << result->status;
    }
    return ::testing::AssertionSuccess();
}

class WholeProgram : public ::testing::Test {
protected:
    const std::filesystem::path& directory() const { return workspace_.path(); }

    // The sample test files, without the scratch files that the README's start command leaves
    // in examples/: the tests plant and check scratch files of their own.
    void copyExamples() {
        std::filesystem::copy(WORDLARK_EXAMPLES, directory(),
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
        std::vector<std::filesystem::path> scratch;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(directory())) {
            if (entry.is_regular_file() && entry.path().extension() == ".TMP") {
                scratch.push_back(entry.path());
            }
        }
        for (const auto& path : scratch) {
            std::filesystem::remove(path);
        }
    }
    static std::string exampleBytes(const std::string& name) {
        return readFile((std::filesystem::path(WORDLARK_EXAMPLES) / name).string());
    }
    void putFile(const std::string& name, std::string_view bytes) const {
        writeFile((directory() / name).string(), bytes);
    }
    std::string bytesOf(const std::string& name) const {
        return readFile((directory() / name).string());
    }
    bool exists(const std::string& name) const {
        return std::filesystem::exists(directory() / name);
    }
    // The names of the test files in the working directory, sorted.
    std::vector<std::string> testFiles() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(directory())) {
            if (entry.path().extension() == ".TST") {
                names.push_back(entry.path().filename().string());
            }
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    // What the program wrote to its standard error, which goes to a file in the workspace.
    std::string errorOutput() const { return readFile(errorOutputPath().string()); }

    // Starts the program in the workspace (or in `workingDirectory`).
    PtySession& launch(PtyOptions options = {}, const std::filesystem::path& workingDirectory = {}) {
        options.workingDirectory = workingDirectory.empty() ? directory() : workingDirectory;
        options.errorOutput = errorOutputPath();
        lastShownRow_ = std::min(options.rows, 25);
        session_ = std::make_unique<PtySession>(options);
        return *session_;
    }
    // The same, and waits for the main menu.
    PtySession& start(PtyOptions options = {}, const std::filesystem::path& workingDirectory = {}) {
        launch(std::move(options), workingDirectory);
        EXPECT_TRUE(waitForMenu());
        return *session_;
    }
    PtySession& session() { return *session_; }

    ::testing::AssertionResult waitFor(const std::function<bool()>& done, std::string_view what) {
        if (session_->waitUntilSettled(done)) {
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure() << "no " << what << " on the screen:\n"
                                             << session_->screenDump();
    }
    // Row `row` reads `text`, blanks after it aside.
    ::testing::AssertionResult waitForRow(int row, const std::string& text) {
        return waitFor([&] { return rowText(*session_, row) == text; },
                       "\"" + text + "\" in row " + std::to_string(row));
    }
    ::testing::AssertionResult waitForMenu() {
        return waitFor([&] { return showsMainMenu(*session_, 1, lastShownRow_); }, "main menu");
    }

    // Presses a key again and again until `done` holds: some waits take only a key pressed
    // after they began, or drop the keys typed before a pause.
    ::testing::AssertionResult pressKeysUntil(const std::function<bool()>& done,
                                              std::string_view what) {
        for (int attempt = 0; attempt < 40; ++attempt) {
            session_->send(" ");
            if (session_->waitUntilSettled(done, 250ms)) {
                return ::testing::AssertionSuccess();
            }
        }
        return ::testing::AssertionFailure() << "no " << what << " after the keys:\n"
                                             << session_->screenDump();
    }
    std::optional<ExitResult> pressKeysUntilExit() {
        for (int attempt = 0; attempt < 40; ++attempt) {
            session_->send(" ");
            if (const auto result = session_->waitForExit(250ms)) {
                return result;
            }
        }
        return std::nullopt;
    }
    // Esc in the main menu.
    std::optional<ExitResult> quit() {
        session_->send(esc);
        return session_->waitForExit();
    }

    // The terminal is as the shell left it: main screen, visible cursor, line editing on.
    static void expectTerminalRestored(const PtySession& session) {
        EXPECT_FALSE(session.alternateScreen());
        EXPECT_TRUE(session.cursorVisible());
        const termios modes = session.terminalModes();
        EXPECT_TRUE(modes.c_lflag & ICANON);
        EXPECT_TRUE(modes.c_lflag & ECHO);
        EXPECT_TRUE(modes.c_lflag & ISIG);
    }

private:
    std::filesystem::path errorOutputPath() const { return directory() / "stderr.txt"; }

    ScratchDirectory workspace_;
    std::unique_ptr<PtySession> session_;
    int lastShownRow_ = 25;  // of the terminal the program started on
};

}  // namespace wordlark::testing
