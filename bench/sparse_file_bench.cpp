// A test file of 50 GB that is nearly all holes (a few thousand entries between holes of 5 GB,
// as a copy or a download left unfinished can leave one): list, export, reverse, edit with an
// editor that changes nothing, and history, each a whole process as a script runs it; the
// chooser and Run Test's first and later questions through the program on the in-memory
// console. The holes read as NULs, which test files drop, and the readers go past them without
// reading them. Target: each within a second, where reading the holes took minutes.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "benchmark_main.hpp"
#include "app/program.hpp"
#include "console/key.hpp"
#include "files/scratch_files.hpp"
#include "support/memory_console.hpp"
#include "support/process_run.hpp"
#include "support/sparse_files.hpp"
#include "support/test_files.hpp"
#include "support/working_directory.hpp"

namespace wordlark {
namespace {

using Clock = std::chrono::steady_clock;

constexpr std::uint64_t gigabyte = 1'000'000'000;
constexpr std::uint64_t fileSize = 50 * gigabyte;
constexpr int clusters = 10;
constexpr int entriesPerCluster = 400;
constexpr int runs = 5;
constexpr double targetSeconds = 1;
constexpr const char* fileName = "SPARSE.TST";

// The header, then clusters of entries (after a header line of filler each), each followed by a hole
// up to the next tenth of the file.
bool writeSparseFile() {
    testing::SparseShape shape;
    int number = 0;
    shape.data("VOL Sparse benchmark\r\n");
    for (int cluster = 0; cluster < clusters; ++cluster) {
        std::string entries;
        for (int entry = 0; entry < entriesPerCluster; ++entry) {
            ++number;
            entries += testing::entryLine(number, "question " + std::to_string(number),
                                          "answer " + std::to_string(number)) +
                       "\r\n";
        }
        // A header line for filler: reverse would refuse an entry too long to be an answer.
        shape.dataToGrain(entries, "\r\n", "VOL ");
        const std::uint64_t next =
            fileSize / clusters * (cluster + 1) / testing::holeGrain * testing::holeGrain;
        shape.hole(next - shape.size());
    }
    // A line after the last hole: its NULs would otherwise be an empty last line, which reverse
    // refuses as an entry without a question.
    shape.data("VOL end");
    return shape.writeSparse(fileName);
}

// Runs the program as a script does, its history in `state` and an editor that changes nothing,
// and fails unless it ends with status 0.
void runToCompletion(const std::vector<std::string>& arguments,
                     const std::filesystem::path& state) {
    testing::ProcessRun run;
    run.arguments = arguments;
    run.environment = {{"XDG_STATE_HOME", state.string()}, {"VISUAL", "true"}};
    const testing::ProcessResult result = testing::runWordlark(run);
    if (result.status != 0) {
        throw std::runtime_error("wordlark " + arguments.front() + " ended with status " +
                                 std::to_string(result.status) + ": " + result.err);
    }
}

struct Figures {
    std::map<std::string, double> seconds;  // the slowest of the runs of each
    std::optional<std::string> problem;
};

// Menu item 1, the chooser, the file (the only one there), two questions, Ctrl+C at the third
// and a key on the break screen. The marks fall when the program first waits at the menu, at the
// chooser and at each question.
std::vector<double> runTestThroughTheProgram() {
    std::vector<Clock::time_point> marks;
    const auto mark = [&marks] { marks.push_back(Clock::now()); };
    MemoryConsole console;
    console.perform(mark).type(keyEnter).perform(mark).type(keyEnter);
    for (int question = 0; question < 2; ++question) {
        console.perform(mark).typeAhead({characterKey('a'), keyEnter, characterKey('x')});
    }
    console.perform(mark).type(keyCtrlC).type(characterKey('x'));
    const ScratchPlace scratch(privateScratchBase());
    const RunOutcome outcome = runProgram(console, scratch);
    if (outcome.exitStatus != 0 || !console.scriptDone() || marks.size() != 5) {
        throw std::runtime_error("the scripted test did not run as planned");
    }
    std::vector<double> seconds;
    for (std::size_t m = 1; m < marks.size(); ++m) {
        seconds.push_back(std::chrono::duration<double>(marks[m] - marks[m - 1]).count());
    }
    return seconds;  // the chooser, the first question (with the count), two later ones
}

Figures measure() {
    const testing::TemporaryWorkingDirectory directory;
    const testing::TemporaryWorkingDirectory state;
    Figures figures;
    if (!writeSparseFile()) {
        figures.problem = "the file system of the temporary directory tells no holes";
        return figures;
    }
    const std::pair<const char*, std::vector<std::string>> verbs[] = {
        {"list", {"list"}},
        {"export", {"export", "SPARSE"}},
        {"reverse", {"reverse", "SPARSE", "REVERSED", "--force"}},
        {"edit", {"edit", "SPARSE"}},
        {"history", {"history", fileName}},
    };
    for (const auto& [verb, arguments] : verbs) {
        for (int run = 0; run < runs; ++run) {
            const auto start = Clock::now();
            runToCompletion(arguments, state.path());
            const double taken = std::chrono::duration<double>(Clock::now() - start).count();
            figures.seconds[verb] = std::max(figures.seconds[verb], taken);
        }
    }
    std::filesystem::remove("REVERSED.TST");
    for (int run = 0; run < runs; ++run) {
        const std::vector<double> test = runTestThroughTheProgram();
        figures.seconds["chooser"] = std::max(figures.seconds["chooser"], test[0]);
        figures.seconds["first_question"] = std::max(figures.seconds["first_question"], test[1]);
        figures.seconds["later_question"] =
            std::max({figures.seconds["later_question"], test[2], test[3]});
    }
    return figures;
}

std::optional<Figures> measured;

void sparseTestFile(benchmark::State& state) {
    for (auto _ : state) {
        measured = measure();
    }
    if (measured->problem) {
        state.SkipWithError(measured->problem->c_str());
        return;
    }
    bool met = true;
    for (const auto& [what, seconds] : measured->seconds) {
        state.counters[what + "_ms"] = seconds * 1e3;
        met = met && seconds < targetSeconds;
    }
    if (!met) {
        state.SkipWithError("over target");
    }
}

BENCHMARK(sparseTestFile)->Iterations(1)->Unit(benchmark::kSecond);

void printSummary() {
    if (!measured || measured->problem) {
        return;
    }
    std::printf("\na test file of %llu GB, %d entries between holes, the slowest of %d runs "
                "(target: each under %.0f s):\n",
                static_cast<unsigned long long>(fileSize / gigabyte), clusters * entriesPerCluster,
                runs, targetSeconds);
    for (const auto& [what, seconds] : measured->seconds) {
        std::printf("  %-16s %9.3f ms\n", what.c_str(), seconds * 1e3);
    }
}

}  // namespace
}  // namespace wordlark

int main(int argc, char** argv) {
    return wordlark::runBenchmarksThenSummary(argc, argv, wordlark::printSummary);
}
