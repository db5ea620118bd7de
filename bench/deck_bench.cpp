// import and export of a 4095-entry deck, each run as a whole process as a user runs it, beside
// the iconv program converting the same bytes between UTF-8 and code page 437, in one run; and
// of a deck in Polish, Russian and Japanese, whose test file is UTF-8, beside iconv converting
// its bytes from UTF-8 to UTF-32 and back.
// Target: each verb within 3 times iconv's time for the same direction. And the import of an
// Anki package of 4000 notes beside the sqlite3 program printing the fields of its notes from
// the collection taken out of it: within 3 times; and beside both, the least that libzip and
// SQLite take to read the package's notes, which bounds how near the import can come.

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

// The files made once, then the command run in each iteration.
template <typename Files>
void runEachIteration(benchmark::State& state, const std::vector<std::string>& arguments) {
    const Files files;
    for (auto _ : state) {
        runToCompletion(arguments);
    }
}

void BM_ImportProcess(benchmark::State& state) {
    runEachIteration<DeckFiles>(state,
                                {WORDLARK_BINARY, "import", "deck.txt", "-o", "NEW", "--force"});
}

void BM_IconvUtf8ToCp437(benchmark::State& state) {
    runEachIteration<DeckFiles>(
        state, {"iconv", "-f", "UTF-8", "-t", "CP437", "deck.txt", "-o", "deck.437"});
}

void BM_ExportProcess(benchmark::State& state) {
    runEachIteration<DeckFiles>(state, {WORDLARK_BINARY, "export", "DECK"});
}

void BM_IconvCp437ToUtf8(benchmark::State& state) {
    runEachIteration<DeckFiles>(state, {"iconv", "-f", "CP437", "-t", "UTF-8", "DECK.TST"});
}

// A deck of Polish questions with Russian answers, stress marks kept, and Japanese ones, which
// no code page holds: its test file is UTF-8. Beside it, the same text in UTF-32, for iconv's
// way back.
class Utf8DeckFiles {
public:
    Utf8DeckFiles() {
        std::string text = "#separator:tab\n#html:false\n#deck:Benchmark\n";
        for (int i = 1; i <= entries; ++i) {
            const std::string n = std::to_string(i);
            text += i % 2 == 0
                        ? "\xC5\xBC\xC3\xB3\xC5\x82\x74\x61 \xC5\x82\xC3\xB3\x64\xC5\xBA " + n +
                              "\t\xD0\xB6\xD1\x91\xD0\xBB\xD1\x82\xD0\xB0\xD1\x8F "
                              "\xD0\xBB\xD0\xBE\xCC\x81\xD0\xB4\xD0\xBA\xD0\xB0 " + n + "\n"
                        : "\xC5\x9Bwi\xC4\x99ty kot " + n +
                              "\t\xE8\x81\x96\xE3\x81\xAA\xE3\x82\x8B\xE7\x8C\xAB " + n + "\n";
        }
        testing::writeFile("deck.txt", text);
        runToCompletion({WORDLARK_BINARY, "import", "deck.txt", "-o", "DECK", "--utf8", "--force"});
        runToCompletion({"iconv", "-f", "UTF-8", "-t", "UTF-32", "DECK.TST", "-o", "deck.utf32"});
    }

private:
    testing::TemporaryWorkingDirectory directory_;
};

void BM_ImportUtf8Process(benchmark::State& state) {
    runEachIteration<Utf8DeckFiles>(
        state, {WORDLARK_BINARY, "import", "deck.txt", "-o", "NEW", "--utf8", "--force"});
}

void BM_IconvUtf8ToUtf32(benchmark::State& state) {
    runEachIteration<Utf8DeckFiles>(
        state, {"iconv", "-f", "UTF-8", "-t", "UTF-32", "deck.txt", "-o", "deck.32"});
}

void BM_ExportUtf8Process(benchmark::State& state) {
    runEachIteration<Utf8DeckFiles>(state, {WORDLARK_BINARY, "export", "DECK"});
}

void BM_IconvUtf32ToUtf8(benchmark::State& state) {
    runEachIteration<Utf8DeckFiles>(state,
                                    {"iconv", "-f", "UTF-32", "-t", "UTF-8", "deck.utf32"});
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
    runEachIteration<PackageFiles>(
        state, {WORDLARK_BINARY, "import", "deck.apkg", "-o", "NEW", "--force"});
}

void BM_Sqlite3PrintNotes(benchmark::State& state) {
    runEachIteration<PackageFiles>(
        state, {"sqlite3", "-readonly", "collection.anki2", "SELECT flds FROM notes"});
}

// The least any import does with libzip and SQLite (package_reading_floor.cpp): the share of
// the import's time that no code of the import can take away.
void BM_PackageReadingFloorProcess(benchmark::State& state) {
    runEachIteration<PackageFiles>(state, {WORDLARK_PACKAGE_READING_FLOOR, "deck.apkg"});
}

BENCHMARK(BM_ImportProcess)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IconvUtf8ToCp437)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportProcess)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IconvCp437ToUtf8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportUtf8Process)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IconvUtf8ToUtf32)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportUtf8Process)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IconvUtf32ToUtf8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportPackageProcess)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sqlite3PrintNotes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PackageReadingFloorProcess)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace wordlark

BENCHMARK_MAIN();
