// import and export of a 4095-entry deck, each run as a whole process as a user runs it, beside
// the iconv program converting the same bytes between UTF-8 and code page 437, in one run.
// Target: each verb within 3 times iconv's time for the same direction.

#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fcntl.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/working_directory.hpp"

extern char** environ;

namespace wordlark {
namespace {

constexpr int entries = 4095;

// Runs a program with its standard output thrown away, and fails unless it ends with status 0.
void runToCompletion(std::vector<std::string> arguments) {
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int error = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (error != 0 || waitpid(child, &status, 0) < 0 || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        throw std::runtime_error("could not run " + arguments.front());
    }
}

// A deck of usual entries with accents, in Anki's text, and the same deck as a test file.
class DeckFiles {
public:
    DeckFiles() {
        std::string text = "#separator:tab\n#html:false\n#deck:Benchmark\n";
        for (int i = 1; i <= entries; ++i) {
            const std::string n = std::to_string(i);
            text += "la pr\xC3\xA9" "f\xC3\xA9rence num\xC3\xA9ro " + n +
                    "\tthe preference number " + n + "\n";
        }
        testing::writeFile("deck.txt", text);
        runToCompletion({WORDLARK_BINARY, "import", "deck.txt", "-o", "DECK", "--force"});
    }

private:
    testing::TemporaryWorkingDirectory directory_;
};

void BM_ImportProcess(benchmark::State& state) {
    const DeckFiles files;
    for (auto _ : state) {
        runToCompletion({WORDLARK_BINARY, "import", "deck.txt", "-o", "NEW", "--force"});
    }
}

void BM_IconvUtf8ToCp437(benchmark::State& state) {
    const DeckFiles files;
    for (auto _ : state) {
        runToCompletion({"iconv", "-f", "UTF-8", "-t", "CP437", "deck.txt", "-o", "deck.437"});
    }
}

void BM_ExportProcess(benchmark::State& state) {
    const DeckFiles files;
    for (auto _ : state) {
        runToCompletion({WORDLARK_BINARY, "export", "DECK"});
    }
}

void BM_IconvCp437ToUtf8(benchmark::State& state) {
    const DeckFiles files;
    for (auto _ : state) {
        runToCompletion({"iconv", "-f", "CP437", "-t", "UTF-8", "DECK.TST"});
    }
}

BENCHMARK(BM_ImportProcess)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IconvUtf8ToCp437)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportProcess)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IconvCp437ToUtf8)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace wordlark

BENCHMARK_MAIN();
