// Run Test on a 4095-entry file: the time of every question and the heap it needs, beside the
// draw that re-reads the whole test file and the asked list on every pass.
//
// Figures: the slowest and the median question and the whole test, for the test driven through
// the program on the in-memory console, for the draw alone, and for the re-reading draw alone;
// the peak heap of a 10-entry and a 4095-entry test through the program; the mean question with
// the history of tests off and on.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <new>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/program.hpp"
#include "commands/history/test_history.hpp"
#include "commands/run_test/entry_draw.hpp"
#include "console/code_page.hpp"
#include "console/key.hpp"
#include "console/memory_console.hpp"
#include "storage/text_file.hpp"
#include "support/test_files.hpp"
#include "support/working_directory.hpp"

namespace {

// ---- The heap in use, counted by the replaced operator new and delete below.

std::size_t heapInUse = 0;
std::size_t heapPeak = 0;

void* allocate(std::size_t size) {
    void* block = std::malloc(size == 0 ? 1 : size);
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    heapInUse += malloc_usable_size(block);
    heapPeak = std::max(heapPeak, heapInUse);
    return block;
}

void release(void* block) noexcept {
    if (block != nullptr) {
        heapInUse -= malloc_usable_size(block);
        std::free(block);
    }
}

}  // namespace

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return operator new(size, tag);
}
void operator delete(void* block) noexcept { release(block); }
void operator delete[](void* block) noexcept { release(block); }
void operator delete(void* block, std::size_t) noexcept { release(block); }
void operator delete[](void* block, std::size_t) noexcept { release(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { release(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { release(block); }

namespace wordlark {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int largeTest = 4095;
constexpr int smallTest = 10;

constexpr const char* benchFileName = "BENCH.TST";

// Every answer "a": the scripted answers alternate between right and wrong whatever the order.
void writeBenchFile(int entries) {
    testing::Entries list;
    for (int i = 1; i <= entries; ++i) {
        list.emplace_back("question number " + std::to_string(i), "a");
    }
    const std::string bytes = testing::testFileBytes("Benchmark", list);
    std::ofstream(benchFileName, std::ios::binary).write(bytes.data(),
                                                        static_cast<std::streamsize>(bytes.size()));
}

struct QuestionTimes {
    double slowest = 0;  // seconds
    double median = 0;
    double total = 0;
};

QuestionTimes summarise(std::vector<double> seconds, double total) {
    std::sort(seconds.begin(), seconds.end());
    return {seconds.back(), seconds[seconds.size() / 2], total};
}

struct WholeTestFigures {
    QuestionTimes times;
    std::size_t peakHeap = 0;  // bytes above what was in use when the program started
};

// Menu item 1, the chooser's first row, then every question answered with all its keys typed at
// once, the completion screen and Esc in the menu. The time is taken at every wait for the
// answer, so each interval holds one draw and one question screen.
WholeTestFigures runWholeTest(int entries, TestHistory* history = nullptr) {
    const testing::TemporaryWorkingDirectory directory;
    writeBenchFile(entries);
    std::vector<Clock::time_point> marks;
    marks.reserve(static_cast<std::size_t>(entries) + 2);
    const auto mark = [&marks] { marks.push_back(Clock::now()); };
    MemoryConsole console;
    console.type(keyEnter).perform(mark).type(keyEnter);
    for (int question = 0; question < entries; ++question) {
        const char typed = question % 2 == 0 ? 'a' : 'b';
        console.perform(mark).typeAhead({characterKey(typed), keyEnter, characterKey('x')});
    }
    console.perform(mark).type(characterKey('x')).type(keyEsc);

    const std::size_t before = heapInUse;
    heapPeak = heapInUse;
    const RunOutcome outcome = runProgram(console, codePage437(), {history, {}});
    const std::size_t peak = heapPeak - before;
    if (outcome.exitStatus != 0 || !console.scriptDone() ||
        marks.size() != static_cast<std::size_t>(entries) + 2) {
        throw std::runtime_error("the scripted test did not run as planned");
    }
    std::vector<double> seconds;
    for (std::size_t q = 1; q + 1 < marks.size(); ++q) {
        seconds.push_back(std::chrono::duration<double>(marks[q] - marks[q - 1]).count());
    }
    const double total = std::chrono::duration<double>(marks.back() - marks.front()).count();
    return {summarise(std::move(seconds), total), peak};
}

// The draw as the original program makes it: a random line position of the whole file, drawn
// again for position 0, for the header and for an entry already in the asked list, which is
// read from its first line on every pass. Same file operations as the program uses.
class RereadingDraw {
public:
    // The program's own preparation: the asked list emptied and the entries counted.
    RereadingDraw(std::string testFileName, std::uint32_t seed)
        : testFileName_(std::move(testFileName)),
          entryCount_(EntryDraw(testFileName_, seed).entryCount()),
          generator_(seed) {}

    float entryCount() const { return entryCount_; }
    float askedCount() const { return askedCount_; }

    std::string drawEntry() {
        for (;;) {
            TextReader testFile(testFileName_);
            const volatile float position = unitFloat() * (entryCount_ + 2);
            const int lines = static_cast<int>(std::floor(position));
            if (lines == 0) {
                continue;
            }
            std::string line;
            for (int read = 0; read < lines; ++read) {
                line = testFile.readLine();
            }
            const std::string number = line.substr(0, 3);
            if (number == "VOL") {
                continue;
            }
            if (asked(number)) {
                continue;
            }
            TextWriter askedList(askedListFileName, TextWriter::Start::afterData);
            askedList.writeLine(number);
            askedList.close();
            askedCount_ += 1;
            return line;
        }
    }

private:
    float unitFloat() { return static_cast<float>(generator_() >> 8) * 0x1p-24f; }

    bool asked(const std::string& number) const {
        TextReader askedList(askedListFileName);
        while (!askedList.atEnd()) {
            if (askedList.readLine() == number) {
                return true;
            }
        }
        return false;
    }

    std::string testFileName_;
    float entryCount_ = 0;
    float askedCount_ = 0;
    std::mt19937 generator_;
};

constexpr std::uint32_t drawSeed = 20240601;

// Every entry of the large file drawn by the draw that `makeDraw` prepares, timed one by one,
// outside the program.
template <typename MakeDraw>
QuestionTimes timeDraws(const MakeDraw& makeDraw) {
    const testing::TemporaryWorkingDirectory directory;
    writeBenchFile(largeTest);
    auto draw = makeDraw();
    std::vector<double> seconds;
    const auto start = Clock::now();
    while (draw.askedCount() < draw.entryCount()) {
        const auto before = Clock::now();
        benchmark::DoNotOptimize(draw.drawEntry());
        seconds.push_back(std::chrono::duration<double>(Clock::now() - before).count());
    }
    const double total = std::chrono::duration<double>(Clock::now() - start).count();
    return summarise(std::move(seconds), total);
}

// What the runs found, for the summary after the table.
std::optional<QuestionTimes> programTimes;
std::optional<QuestionTimes> drawTimes;
std::optional<QuestionTimes> rereadingTimes;
std::map<int, std::size_t> peakHeaps;

void report(benchmark::State& state, const QuestionTimes& times) {
    state.counters["slowest_ms"] = times.slowest * 1e3;
    state.counters["median_ms"] = times.median * 1e3;
    state.counters["total_s"] = times.total;
}

void wholeTestThroughTheProgram(benchmark::State& state) {
    for (auto _ : state) {
        programTimes = runWholeTest(largeTest).times;
    }
    report(state, *programTimes);
}

void drawAlone(benchmark::State& state) {
    for (auto _ : state) {
        drawTimes = timeDraws([] { return EntryDraw(benchFileName, drawSeed); });
    }
    report(state, *drawTimes);
}

void rereadingDrawAlone(benchmark::State& state) {
    for (auto _ : state) {
        rereadingTimes = timeDraws([] { return RereadingDraw(benchFileName, drawSeed); });
    }
    report(state, *rereadingTimes);
}

void peakHeapOfATest(benchmark::State& state) {
    const auto entries = static_cast<int>(state.range(0));
    for (auto _ : state) {
        peakHeaps[entries] = runWholeTest(entries).peakHeap;
    }
    state.counters["peak_heap_bytes"] = static_cast<double>(peakHeaps[entries]);
}

// ---- What keeping the history costs a question: the same whole test with the history off and
// on, in turns within one run so that both see the same machine, the fastest round of each
// counted, so that a round slowed by other work on the machine does not.

struct HistoryCost {
    double offSeconds = 0;  // the mean question, history off
    double onSeconds = 0;   // the mean question, a line appended to the history for each
};
std::optional<HistoryCost> historyCost;

void historyAppendCost(benchmark::State& state) {
    constexpr int rounds = 7;
    for (auto _ : state) {
        const testing::TemporaryWorkingDirectory stateDirectory;
        double fastestOff = INFINITY;
        double fastestOn = INFINITY;
        for (int round = 0; round < rounds; ++round) {
            fastestOff = std::min(fastestOff, runWholeTest(largeTest).times.total);
            TestHistory history(codePage437(), stateDirectory.path() / "history.tsv");
            fastestOn = std::min(fastestOn, runWholeTest(largeTest, &history).times.total);
        }
        historyCost = HistoryCost{fastestOff / largeTest, fastestOn / largeTest};
    }
    state.counters["question_off_ms"] = historyCost->offSeconds * 1e3;
    state.counters["question_on_ms"] = historyCost->onSeconds * 1e3;
}

BENCHMARK(wholeTestThroughTheProgram)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(drawAlone)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(rereadingDrawAlone)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(peakHeapOfATest)->Arg(smallTest)->Arg(largeTest)->Iterations(1);
BENCHMARK(historyAppendCost)->Iterations(1)->Unit(benchmark::kSecond);

void printTimes(const char* what, const std::optional<QuestionTimes>& times) {
    if (times) {
        std::printf("%-44s slowest %9.3f ms  median %9.3f ms  total %8.3f s\n", what,
                    times->slowest * 1e3, times->median * 1e3, times->total);
    }
}

void printSummary() {
    std::printf("\n%d entries:\n", largeTest);
    printTimes("whole test through the program", programTimes);
    printTimes("draw alone", drawTimes);
    printTimes("re-reading draw alone", rereadingTimes);
    if (programTimes && rereadingTimes) {
        std::printf("slowest question, whole program vs the re-reading draw alone: %.0fx faster "
                    "(target: at least 100x)\n",
                    rereadingTimes->slowest / programTimes->slowest);
    }
    if (peakHeaps.contains(smallTest) && peakHeaps.contains(largeTest)) {
        const auto small = static_cast<double>(peakHeaps[smallTest]);
        const auto large = static_cast<double>(peakHeaps[largeTest]);
        std::printf("peak heap: %d entries %.0f bytes, %d entries %.0f bytes, difference %.0f "
                    "bytes (target: under 1 MiB)\n",
                    smallTest, small, largeTest, large, large - small);
    }
    if (historyCost) {
        // Without a terminal a question is only its draw: the append's own time shows, and its
        // share of a question on a terminal is history_bench's figure.
        std::printf("mean question, history off %.3f ms, on %.3f ms: the append takes %.1f us\n",
                    historyCost->offSeconds * 1e3, historyCost->onSeconds * 1e3,
                    (historyCost->onSeconds - historyCost->offSeconds) * 1e6);
    }
}

}  // namespace
}  // namespace wordlark

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    wordlark::printSummary();
    return 0;
}
