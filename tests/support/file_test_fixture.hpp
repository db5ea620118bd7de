#pragma once
// Tests of file operations: each runs in a fresh temporary directory, with an in-memory console
// for the operations that show something.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/failure.hpp"
#include "files/scratch_files.hpp"
#include "support/console_fixture.hpp"
#include "support/working_directory.hpp"
#include "files/text_file.hpp"

namespace wordlark::testing {

class FileTest : public ConsoleTest {
protected:
    static void writeFile(const std::string& name, std::string_view bytes) {
        testing::writeFile(name, bytes);
    }
    static std::string readFile(const std::string& name) { return testing::readFile(name); }

    // The names in the directory, sorted.
    std::vector<std::string> directoryNames() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(directory_.path())) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    // Runs the action, which must fail with that failure: the program's failure stop shows it.
    template <typename Action>
    static void expectFailureStop(Failure failure, Action action) {
        try {
            action();
            ADD_FAILURE() << "no failure, expected " << failureText(failure);
        } catch (const StorageError& error) {
            EXPECT_EQ(failureText(error.failure()), failureText(failure)) << error.what();
        }
    }

    // The failure an action ends with, none when it succeeds.
    template <typename Action>
    static std::optional<Failure> failureOf(Action action) {
        try {
            action();
        } catch (const StorageError& error) {
            return error.failure();
        }
        return std::nullopt;
    }
    static std::optional<Failure> tryOpenForReading(std::string_view name) {
        return failureOf([&] { TextReader file(name); });
    }
    static std::optional<Failure> tryOpenForWriting(std::string_view name) {
        return failureOf([&] { TextWriter(name, TextWriter::Start::empty).close(); });
    }

    static bool runningAsRoot() { return geteuid() == 0; }

private:
    TemporaryWorkingDirectory directory_;

protected:
    // Taken in the test's directory once it is the current one, as a run takes it in its own.
    ScratchPlace scratch{privateScratchBase()};
};

}  // namespace wordlark::testing
