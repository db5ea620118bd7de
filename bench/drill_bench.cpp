// Run Test on a 4095-entry file: the time of every question and the heap it needs, beside the
// draw that re-reads the whole test file and the asked list on every pass.
//
// Figures: the slowest and the median question and the whole test, for the test driven through
// the program on the in-memory console, for the draw alone, and for the re-reading draw alone;
// the peak heap of a 10-entry and a 4095-entry test through the program; the mean question with
// the history of tests off and on. Beside them the indexed draw against the one-pass draw it
// replaced, on the 4095-entry file and on a file of 2.4 million entry lines: its first question
// (the counting pass) against a plain read of the file, its later questions, and the peak heap of
// 200 of its questions through the program.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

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

#include "benchmark_main.hpp"
#include "huge_test_file.hpp"
#include "app/program.hpp"
#include "history/history_of_tests.hpp"
#include "commands/run_test/entry_draw.hpp"
#include "text/code_page.hpp"
#include "console/key.hpp"
#include "support/memory_console.hpp"
#include "one_pass_draw.hpp"
#include "files/read_bytes.hpp"
#include "files/text_file.hpp"
#include "tst/tst_format.hpp"
#include "support/test_files.hpp"
#include "support/working_directory.hpp"

namespace {

// ---- The heap in use, counted by the replaced operator new and delete below: the aligned
// forms too, which every read buffer comes from.

std::size_t heapInUse = 0;
std::size_t heapPeak = 0;

void* counted(void* block) {
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    heapInUse += malloc_usable_size(block);
    heapPeak = std::max(heapPeak, heapInUse);
    return block;
}

void* allocate(std::size_t size) { return counted(std::malloc(size == 0 ? 1 : size)); }

void* allocate(std::size_t size, std::align_val_t alignment) {
    const auto bytes = static_cast<std::size_t>(alignment);
    // aligned_alloc wants a size that is a multiple of the alignment.
    return counted(
        std::aligned_alloc(bytes, (std::max<std::size_t>(size, 1) + bytes - 1) / bytes * bytes));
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
void* operator new(std::size_t size, std::align_val_t alignment) {
    return allocate(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return allocate(size, alignment);
}
void operator delete(void* block) noexcept { release(block); }
void operator delete[](void* block) noexcept { release(block); }
void operator delete(void* block, std::size_t) noexcept { release(block); }
void operator delete[](void* block, std::size_t) noexcept { release(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { release(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { release(block); }
void operator delete(void* block, std::align_val_t) noexcept { release(block); }
void operator delete[](void* block, std::align_val_t) noexcept { release(block); }
void operator delete(void* block, std::size_t, std::align_val_t) noexcept { release(block); }
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept { release(block); }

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

// Menu item 1, the chooser's first row (BENCH.TST, the only file of the current directory), then
// `questions` questions answered with all their keys typed at once. A whole test ends with its
// completion screen and Esc in the menu, one cut short with Ctrl+C at the next question and a key
// on the break screen. The time is taken at every wait for the answer, so each interval holds
// one draw and one question screen; the first also holds the counting pass. With a history, a
// line is appended to it for each judged question.
WholeTestFigures runWholeTest(int entries, int questions, const ScratchPlace& scratch,
                              TestHistory* history = nullptr) {
    std::vector<Clock::time_point> marks;
    marks.reserve(static_cast<std::size_t>(questions) + 2);
    const auto mark = [&marks] { marks.push_back(Clock::now()); };
    MemoryConsole console;
    console.type(keyEnter).perform(mark).type(keyEnter);
    for (int question = 0; question < questions; ++question) {
        const char typed = question % 2 == 0 ? 'a' : 'b';
        console.perform(mark).typeAhead({characterKey(typed), keyEnter, characterKey('x')});
    }
    if (questions < entries) {
        console.perform(mark).type(keyCtrlC).type(characterKey('x'));
    } else {
        console.perform(mark).type(characterKey('x')).type(keyEsc);
    }

    const std::size_t before = heapInUse;
    heapPeak = before;
    const RunOutcome outcome = runProgram(console, scratch, codePage437(), {history, {}});
    const std::size_t peak = heapPeak - before;
    if (outcome.exitStatus != 0 || !console.scriptDone() ||
        marks.size() != static_cast<std::size_t>(questions) + 2) {
        throw std::runtime_error("the scripted test did not run as planned");
    }
    std::vector<double> seconds;
    for (std::size_t q = 1; q + 1 < marks.size(); ++q) {
        seconds.push_back(std::chrono::duration<double>(marks[q] - marks[q - 1]).count());
    }
    const double total = std::chrono::duration<double>(marks.back() - marks.front()).count();
    return {summarise(std::move(seconds), total), peak};
}

// A whole test of `entries` entries in a directory of its own.
WholeTestFigures runWholeTest(int entries, TestHistory* history = nullptr) {
    const testing::TemporaryWorkingDirectory directory;
    const ScratchPlace scratch(privateScratchBase());
    writeBenchFile(entries);
    return runWholeTest(entries, entries, scratch, history);
}

// The draw as the original program makes it: a random line position of the whole file, drawn
// again for position 0, for the header and for an entry already in the asked list, which is
// read from its first line on every pass. Same file operations as the program uses.
class RereadingDraw {
public:
    // The program's own preparation: the asked list emptied and the entries counted.
    RereadingDraw(std::string testFileName, const ScratchPlace& scratch, std::uint32_t seed)
        : testFileName_(std::move(testFileName)),
          scratch_(scratch),
          entryCount_(EntryDraw(testFileName_, scratch_, seed).entryCount()),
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
            TextWriter askedList(askedListFileName, scratch_, TextWriter::Start::afterData);
            askedList.writeLine(number);
            askedList.close();
            askedCount_ += 1;
            return line;
        }
    }

private:
    float unitFloat() { return static_cast<float>(generator_() >> 8) * 0x1p-24f; }

    bool asked(const std::string& number) const {
        TextReader askedList(askedListFileName, scratch_);
        while (!askedList.atEnd()) {
            if (askedList.readLine() == number) {
                return true;
            }
        }
        return false;
    }

    std::string testFileName_;
    const ScratchPlace& scratch_;
    float entryCount_ = 0;
    float askedCount_ = 0;
    std::mt19937 generator_;
};

constexpr std::uint32_t drawSeed = 20240601;

// Every entry of the large file drawn by the draw that `makeDraw` prepares with the scratch place
// given, timed one by one, outside the program.
template <typename MakeDraw>
QuestionTimes timeDraws(const MakeDraw& makeDraw) {
    const testing::TemporaryWorkingDirectory directory;
    writeBenchFile(largeTest);
    const ScratchPlace scratch(privateScratchBase());
    auto draw = makeDraw(scratch);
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

// One run of a draw: the counting pass (the draw's preparation) and each question's draw.
struct RoundTimes {
    double counting = 0;  // seconds
    std::vector<double> draws;
    std::vector<std::string> lines;  // drawn, in order
};

template <typename MakeDraw>
RoundTimes timeRound(const MakeDraw& makeDraw, int questions) {
    RoundTimes round;
    // Room for every question first: a vector growing between two clock readings would be
    // counted as the question's time.
    round.draws.reserve(static_cast<std::size_t>(questions));
    round.lines.reserve(static_cast<std::size_t>(questions));
    const auto start = Clock::now();
    auto draw = makeDraw();
    round.counting = std::chrono::duration<double>(Clock::now() - start).count();
    for (int question = 0; question < questions && draw.askedCount() < draw.entryCount();
         ++question) {
        const auto before = Clock::now();
        round.lines.push_back(draw.drawEntry());
        round.draws.push_back(std::chrono::duration<double>(Clock::now() - before).count());
    }
    return round;
}

// What a question costs, without what a busy machine adds to it: the same draws (one seed)
// made in several rounds, and for each question the fastest of its rounds.
RoundTimes fastestOf(const std::vector<RoundTimes>& rounds) {
    RoundTimes fastest = rounds.front();
    for (const RoundTimes& round : rounds) {
        if (round.lines != fastest.lines) {
            throw std::runtime_error("rounds of one seed drew different entries");
        }
        fastest.counting = std::min(fastest.counting, round.counting);
        for (std::size_t q = 0; q < round.draws.size(); ++q) {
            fastest.draws[q] = std::min(fastest.draws[q], round.draws[q]);
        }
    }
    return fastest;
}

template <typename MakeDraw>
RoundTimes fastestOfRounds(const MakeDraw& makeDraw, int questions, int rounds) {
    std::vector<RoundTimes> times;
    for (int round = 0; round < rounds; ++round) {
        times.push_back(timeRound(makeDraw, questions));
    }
    return fastestOf(times);
}

double slowestOf(const std::vector<double>& seconds) {
    return *std::max_element(seconds.begin(), seconds.end());
}

double medianOf(std::vector<double> seconds) {
    std::sort(seconds.begin(), seconds.end());
    return seconds[seconds.size() / 2];
}

// ---- A file near the limit of what a test can hold.

constexpr int hugeTestQuestions = 200;
constexpr int onePassHugeTestQuestions = 10;
constexpr int rounds = 5;

// The yardstick of the counting pass: the file read with read(2) into a 1 MiB buffer, nothing
// looked at. The buffer begins on a cache line, as the reader's do: the kernel's copy into one
// that does not can be several times slower, which would flatter the pass.
double secondsOfPlainRead(const char* name) {
    constexpr std::size_t size = 1U << 20;
    const ReadBytes buffer = makeReadBytes(size);
    const auto start = Clock::now();
    const int descriptor = open(name, O_RDONLY | O_CLOEXEC);
    std::size_t bytes = 0;
    while (const ssize_t count = read(descriptor, buffer.get(), size)) {
        if (count < 0) {
            throw std::runtime_error("the plain read failed");
        }
        bytes += static_cast<std::size_t>(count);
    }
    close(descriptor);
    benchmark::DoNotOptimize(bytes);
    return std::chrono::duration<double>(Clock::now() - start).count();
}

struct HugeTestFigures {
    double plainRead = 0;  // seconds
    double firstQuestion = 0;
    double laterSlowest = 0;
    double laterMedian = 0;
    double onePassMedian = 0;
    std::size_t peakHeap = 0;  // through the program
};

HugeTestFigures runHugeTest() {
    const testing::TemporaryWorkingDirectory directory;
    const ScratchPlace scratch(privateScratchBase());
    writeHugeFile();
    HugeTestFigures figures;
    // Both the plain read and the counting pass find the file in the page cache: it was just
    // written, and each round reads it whole before the draw's round.
    std::vector<RoundTimes> draws;
    figures.plainRead = secondsOfPlainRead(hugeFileName);
    for (int round = 0; round < rounds; ++round) {
        figures.plainRead = std::min(figures.plainRead, secondsOfPlainRead(hugeFileName));
        draws.push_back(timeRound([&] { return EntryDraw(hugeFileName, scratch, drawSeed); },
                                  hugeTestQuestions));
    }
    const RoundTimes fastest = fastestOf(draws);
    figures.firstQuestion = fastest.counting + fastest.draws.front();
    const std::vector<double> later(fastest.draws.begin() + 1, fastest.draws.end());
    figures.laterSlowest = slowestOf(later);
    figures.laterMedian = medianOf(later);
    const RoundTimes onePass =
        timeRound([&] { return OnePassDraw(hugeFileName, scratch, drawSeed); },
                  onePassHugeTestQuestions);
    if (!std::equal(onePass.lines.begin(), onePass.lines.end(), fastest.lines.begin())) {
        throw std::runtime_error("the indexed and the one-pass draw drew different entries");
    }
    figures.onePassMedian = medianOf(onePass.draws);

    std::filesystem::rename(hugeFileName, benchFileName);
    figures.peakHeap = runWholeTest(hugeTest, hugeTestQuestions, scratch).peakHeap;
    return figures;
}

struct DrawComparison {
    double indexedSlowest = 0;  // seconds
    double indexedMedian = 0;
    double onePassSlowest = 0;
    double onePassMedian = 0;
};

// Every entry of the 4095-entry file, drawn by the indexed and by the one-pass draw from one
// seed: the same entries in the same order.
DrawComparison compareDraws() {
    const testing::TemporaryWorkingDirectory directory;
    const ScratchPlace scratch(privateScratchBase());
    writeBenchFile(largeTest);
    const RoundTimes indexed = fastestOfRounds(
        [&] { return EntryDraw(benchFileName, scratch, drawSeed); }, largeTest, rounds);
    const RoundTimes onePass = fastestOfRounds(
        [&] { return OnePassDraw(benchFileName, scratch, drawSeed); }, largeTest, rounds);
    if (indexed.lines != onePass.lines) {
        throw std::runtime_error("the indexed and the one-pass draw drew different entries");
    }
    return {slowestOf(indexed.draws), medianOf(indexed.draws), slowestOf(onePass.draws),
            medianOf(onePass.draws)};
}

// What the runs found, for the summary after the table.
std::optional<QuestionTimes> programTimes;
std::optional<QuestionTimes> drawTimes;
std::optional<QuestionTimes> rereadingTimes;
std::map<int, std::size_t> peakHeaps;
std::optional<DrawComparison> drawComparison;
std::optional<HugeTestFigures> hugeTestFigures;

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
        drawTimes = timeDraws([](const ScratchPlace& scratch) {
            return EntryDraw(benchFileName, scratch, drawSeed);
        });
    }
    report(state, *drawTimes);
}

void rereadingDrawAlone(benchmark::State& state) {
    for (auto _ : state) {
        rereadingTimes = timeDraws([](const ScratchPlace& scratch) {
            return RereadingDraw(benchFileName, scratch, drawSeed);
        });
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

void indexedVersusOnePassDraw(benchmark::State& state) {
    for (auto _ : state) {
        drawComparison = compareDraws();
    }
    state.counters["indexed_slowest_ms"] = drawComparison->indexedSlowest * 1e3;
    state.counters["indexed_median_ms"] = drawComparison->indexedMedian * 1e3;
    state.counters["one_pass_slowest_ms"] = drawComparison->onePassSlowest * 1e3;
    state.counters["one_pass_median_ms"] = drawComparison->onePassMedian * 1e3;
    state.counters["slowest_ratio"] = drawComparison->onePassSlowest / drawComparison->indexedSlowest;
}

void drawNearTheLimit(benchmark::State& state) {
    for (auto _ : state) {
        hugeTestFigures = runHugeTest();
    }
    const HugeTestFigures& figures = *hugeTestFigures;
    state.counters["plain_read_ms"] = figures.plainRead * 1e3;
    state.counters["first_question_ms"] = figures.firstQuestion * 1e3;
    state.counters["first_question_ratio"] = figures.firstQuestion / figures.plainRead;
    state.counters["later_slowest_ms"] = figures.laterSlowest * 1e3;
    state.counters["later_median_ms"] = figures.laterMedian * 1e3;
    state.counters["one_pass_median_ms"] = figures.onePassMedian * 1e3;
    state.counters["peak_heap_bytes"] = static_cast<double>(figures.peakHeap);
}

BENCHMARK(wholeTestThroughTheProgram)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(drawAlone)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(rereadingDrawAlone)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(peakHeapOfATest)->Arg(smallTest)->Arg(largeTest)->Iterations(1);
BENCHMARK(historyAppendCost)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(indexedVersusOnePassDraw)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(drawNearTheLimit)->Iterations(1)->Unit(benchmark::kSecond);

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
    if (drawComparison) {
        const DrawComparison& c = *drawComparison;
        std::printf("fastest of %d rounds per question: indexed draw slowest %.3f ms median %.3f "
                    "ms, one-pass draw slowest %.3f ms median %.3f ms: %.0fx\n",
                    rounds, c.indexedSlowest * 1e3, c.indexedMedian * 1e3, c.onePassSlowest * 1e3,
                    c.onePassMedian * 1e3, c.onePassSlowest / c.indexedSlowest);
    }
    if (hugeTestFigures && peakHeaps.contains(smallTest)) {
        const HugeTestFigures& h = *hugeTestFigures;
        std::printf("\n%d entries, %d questions:\n", hugeTest, hugeTestQuestions);
        std::printf("first question %.1f ms, plain read %.1f ms: %.2fx (target: at most 3x)\n",
                    h.firstQuestion * 1e3, h.plainRead * 1e3, h.firstQuestion / h.plainRead);
        std::printf("later questions slowest %.3f ms median %.3f ms (target: under 1 ms); "
                    "one-pass draw median %.1f ms\n",
                    h.laterSlowest * 1e3, h.laterMedian * 1e3, h.onePassMedian * 1e3);
        const auto small = static_cast<double>(peakHeaps[smallTest]);
        std::printf("peak heap %zu bytes, %.0f above %d entries (target: under 1 MiB)\n",
                    h.peakHeap, static_cast<double>(h.peakHeap) - small, smallTest);
    }
}

}  // namespace
}  // namespace wordlark

int main(int argc, char** argv) {
    return wordlark::runBenchmarksThenSummary(argc, argv, wordlark::printSummary);
}
