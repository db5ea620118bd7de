#pragma once
// The verbs run as processes in a fresh directory, as a script runs them.

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "support/process_run.hpp"
#include "support/working_directory.hpp"

namespace wordlark::testing {

using DirectoryFiles = std::map<std::string, std::string>;

template <typename Base = ::testing::Test>
class VerbProcessTest : public Base {
protected:
    ProcessResult wordlark(std::vector<std::string> arguments, std::string input = {},
                           std::map<std::string, std::string> environment = {},
                           std::optional<std::size_t> fileSizeCap = std::nullopt) const {
        testing::ProcessRun run;
        run.arguments = std::move(arguments);
        run.input = std::move(input);
        run.workingDirectory = directory_.path();
        run.environment = std::move(environment);
        if (fileSizeCap) {
            // A write past it fails as on a full disk (EFBIG, with SIGXFSZ ignored).
            run.fileSizeLimit = static_cast<rlim_t>(*fileSizeCap);
            run.ignoredSignals = {SIGXFSZ};
        }
        return runWordlark(run);
    }
    // A run with more than arguments, input and environment, in the test's directory.
    ProcessResult wordlarkRun(testing::ProcessRun run) const {
        run.workingDirectory = directory_.path();
        return runWordlark(run);
    }
    const std::filesystem::path& directory() const { return directory_.path(); }

    void place(const std::string& name, const std::string& bytes) const {
        writeFile((directory() / name).string(), bytes);
    }

    // Every file of the directory with its bytes.
    DirectoryFiles files() const {
        DirectoryFiles state;
        for (const auto& entry : std::filesystem::directory_iterator(directory())) {
            state[entry.path().filename().string()] = readFile(entry.path().string());
        }
        return state;
    }

private:
    TemporaryWorkingDirectory directory_;
};

}  // namespace wordlark::testing
