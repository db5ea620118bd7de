// import and export of a 4095-entry deck, each run as a whole process as a user runs it, beside
// the iconv program converting the same bytes between UTF-8 and code page 437, in one run.
// Target: each verb within 3 times iconv's time for the same direction. And the import of an
// Anki package of 4000 notes beside the sqlite3 program printing the fields of its notes from
// the collection taken out of it: within 3 times.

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

// A deck of usual entries with accents, in Anki's text, as deck.txt and as the test file DECK.
void writeDeckFiles(int count) {
    std::string text = "#separator:tab\n#html:false\n#deck:Benchmark\n";
    for (int i = 1; i <= count; ++i) {
        const std::string n = std::to_string(i);
        text += "la pr\xC3\xA9" "f\xC3\xA9rence num\xC3\xA9ro " + n +
                "\tthe preference number " + n + "\n";
    }
    testing::writeFile("deck.txt", text);
    runToCompletion({WORDLARK_BINARY, "import", "deck.txt", "-o", "DECK", "--force"});
}

class DeckFiles {
public:
    DeckFiles() { writeDeckFiles(entries); }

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

// A package of 4000 notes as export writes it, and its collection taken out beside it.
class PackageFiles {
public:
    PackageFiles() {
        writeDeckFiles(4000);
        runToCompletion(
            {WORDLARK_BINARY, "export", "--format", "apkg", "DECK", "-o", "deck.apkg"});
        runToCompletion({"unzip", "-q", "-o", "deck.apkg", "collection.anki2"});
    }

private:
    testing::TemporaryWorkingDirectory directory_;
};

void BM_ImportPackageProcess(benchmark::State& state) {
    const PackageFiles files;
    for (auto _ : state) {
        runToCompletion({WORDLARK_BINARY, "import", "deck.apkg", "-o", "NEW", "--force"});
    }
}

void BM_Sqlite3PrintNotes(benchmark::State& state) {
    const PackageFiles files;
    for (auto _ : state) {
        runToCompletion({"sqlite3", "-readonly", "collection.anki2", "SELECT flds FROM notes"});
    }
}

BENCHMARK(BM_ImportProcess)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IconvUtf8ToCp437)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportProcess)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IconvCp437ToUtf8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportPackageProcess)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sqlite3PrintNotes)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace wordlark

BENCHMARK_MAIN();
