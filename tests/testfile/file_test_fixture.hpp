#pragma once
// Tests of file operations: each runs in a fresh temporary directory, on an in-memory console
// that supplies the key a failure stop waits for.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "console/failure.hpp"
#include "console/program_end.hpp"
#include "support/console_fixture.hpp"
#include "testfile/sequential_file.hpp"

namespace wordlark::testing {

class FileTest : public ConsoleTest {
protected:
    void SetUp() override {
        ConsoleTest::SetUp();
        previous_ = std::filesystem::current_path();
        std::string pattern = (std::filesystem::temp_directory_path() / "wordlark-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        directory_ = pattern;
        std::filesystem::current_path(directory_);
    }

    void TearDown() override {
        abandonAllFiles();
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(directory_);
        ConsoleTest::TearDown();
    }

    static void writeFile(const std::string& name, std::string_view bytes) {
        std::ofstream out(name, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    static std::string readFile(const std::string& name) {
        std::ifstream in(name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // The names in the directory, sorted.
    std::vector<std::string> directoryNames() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(directory_)) {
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
    std::filesystem::path previous_;
    std::filesystem::path directory_;
};

}  // namespace wordlark::testing
