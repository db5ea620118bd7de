// readLine over a test file of 100,000 entry lines beside a plain buffered read of the same
// bytes (fread into a 64 KiB buffer, counting CR LF): the time of a pass of each and their
// ratio. Target: readLine within 3 times the plain read.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "files/text_file.hpp"
#include "tst/tst_format.hpp"
#include "support/working_directory.hpp"

namespace wordlark {
namespace {

constexpr int entryLines = 100000;
constexpr const char* fileName = "BENCH.TST";

// Entries of a usual size: about 20 characters of question and of answer.
void writeTestFile() {
    TextWriter file(fileName, TextWriter::Start::empty);
    file.writeLine("VOL Benchmark vocabulary");
    for (int ordinal = 1; ordinal <= entryLines; ++ordinal) {
        const std::string n = std::to_string(ordinal);
        file.writeLine(formatEntry(ordinal, "the question number " + n, "odpowiedz numer " + n));
    }
    file.close();
}

std::size_t linesRead() {
    TextReader file(fileName);
    std::size_t lines = 0;
    while (!file.atEnd()) {
        benchmark::DoNotOptimize(file.readLine());
        ++lines;
    }
    return lines;
}

std::size_t lineEndsCounted() {
    std::FILE* file = std::fopen(fileName, "rb");
    std::vector<char> buffer(64 * 1024);
    std::size_t lineEnds = 0;
    bool afterCarriageReturn = false;
    while (const std::size_t count = std::fread(buffer.data(), 1, buffer.size(), file)) {
        for (std::size_t i = 0; i < count; ++i) {
            lineEnds += afterCarriageReturn && buffer[i] == '\n';
            afterCarriageReturn = buffer[i] == '\r';
        }
    }
    std::fclose(file);
    return lineEnds;
}

template <typename Pass>
double secondsOf(Pass pass, std::size_t& result) {
    const auto start = std::chrono::steady_clock::now();
    result = pass();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void readLineVersusPlainRead(benchmark::State& state) {
    const testing::TemporaryWorkingDirectory directory;
    writeTestFile();
    const auto bytes = static_cast<double>(std::filesystem::file_size(fileName));
    double readLineSeconds = 0.0;
    double plainSeconds = 0.0;
    for (auto _ : state) {
        std::size_t lines = 0;
        std::size_t lineEnds = 0;
        readLineSeconds += secondsOf(linesRead, lines);
        plainSeconds += secondsOf(lineEndsCounted, lineEnds);
        if (lines != lineEnds || lines != entryLines + 1) {
            state.SkipWithError("the two passes disagree on the number of lines");
            break;
        }
    }
    const auto passes = static_cast<double>(state.iterations());
    state.counters["readLine_ms"] = readLineSeconds * 1000.0 / passes;
    state.counters["plain_read_ms"] = plainSeconds * 1000.0 / passes;
    state.counters["ratio"] = readLineSeconds / plainSeconds;
    state.counters["readLine_MB_per_s"] = bytes * passes / readLineSeconds / 1e6;
}

BENCHMARK(readLineVersusPlainRead)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace wordlark

BENCHMARK_MAIN();
