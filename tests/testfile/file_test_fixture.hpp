#pragma once
// Tests of file operations: each runs in a fresh temporary directory, on an in-memory console
// that supplies the key a failure stop waits for.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "console/failure.hpp"
#include "console/program_end.hpp"
#include "support/console_fixture.hpp"
#include "support/working_directory.hpp"
#include "testfile/sequential_file.hpp"

namespace wordlark::testing {

class FileTest : public ConsoleTest {
protected:
    void TearDown() override {
        abandonAllFiles();
        ConsoleTest::TearDown();
    }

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

    // Runs the action, which must end in the failure stop with that failure's text.
    template <typename Action>
    void expectFailureStop(Failure failure, Action action) {
        console.type("x");
        try {
            action();
            ADD_FAILURE() << "no failure stop, expected " << failureText(failure);
        } catch (const ProgramEnd& end) {
            EXPECT_EQ(end.exitStatus, 255);
            EXPECT_TRUE(end.failureLine.starts_with(std::string(failureText(failure)) + " in "))
                << end.failureLine;
        }
    }

    static bool runningAsRoot() { return geteuid() == 0; }

private:
    TemporaryWorkingDirectory directory_;
};

}  // namespace wordlark::testing
