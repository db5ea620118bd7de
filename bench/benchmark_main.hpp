#pragma once
// The main of a benchmark whose figures are told again in a summary of its own once every
// benchmark has run.

#include <benchmark/benchmark.h>

namespace wordlark {

template <typename Summary>
int runBenchmarksThenSummary(int argc, char** argv, Summary printSummary) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printSummary();
    return 0;
}

}  // namespace wordlark
